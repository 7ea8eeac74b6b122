/*
 * Forwards each input poll to Platform::DeliverResults inside the engine's guard, labelled
 * "platform results".
 */
#include "engine/platform/PlatformResults.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine
{

void PlatformResults::PollInput()
{
    m_engine.Guard("platform results", [] { Platform::DeliverResults(); });
}

} // namespace engine
