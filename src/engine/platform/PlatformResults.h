#pragma once
// Brings the system services' late outcomes (a URL that could not be opened, and what waits on
// it) to the main thread: at the start of every frame, before input is handled.
#include "engine/core/Subsystem.h"

namespace engine
{

class PlatformResults final : public Subsystem
{
  public:
    using Subsystem::Subsystem;
    /// Platform::DeliverResults, guarded like every engine callback.
    void PollInput() override;
};

} // namespace engine
