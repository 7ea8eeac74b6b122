#pragma once
// Records runs in the window: from the frame after the action screen is built to the results,
// every frame's time and the input events the frame applied. A finished run is written to the
// file as it ends; a run cut short (restart, leaving, closing) only when no finished one was.
#include "app/Replay.h"

#include <filesystem>
#include <optional>

namespace engine
{
class Engine;
}

namespace app
{

class ReplayRecorder
{
public:
    ReplayRecorder(engine::Engine& p_engine, std::filesystem::path p_file);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Before each frame, with the time it will run.
    void BeforeFrame(double p_seconds);
    /// After each frame has run.
    void AfterFrame();

private:
    void Begin();
    void Finish(bool p_complete);

    engine::Engine& m_engine;
    std::filesystem::path m_file;
    std::optional<Replay> m_run;
    bool m_sceneLoaded = false;
    bool m_loading = true;
    bool m_wroteComplete = false;
    int m_listener = -1;
};

} // namespace app
