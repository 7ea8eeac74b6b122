#pragma once
// Records runs in the window: from the first frame of the action screen to the results,
// every frame's time and the input events the frame applied. A finished run is written to the
// file as it ends; a run cut short (restart, leaving, closing) only when no finished one was.
#include "app/Replay.h"
#include "app/SimTrace.h"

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
    /// With p_traceFile, the trace of the run written is kept beside it, in the form of sim --trace.
    ReplayRecorder(engine::Engine& p_engine, std::filesystem::path p_file,
                   std::optional<std::filesystem::path> p_traceFile = std::nullopt);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Before each frame, with the time it will run; a run begins with the first frame after its
    /// screen was loaded.
    void BeforeFrame(double p_seconds);
    /// After each frame has run.
    void AfterFrame();

  private:
    void Begin();
    std::pair<int, int> ScreenSize() const;
    void Finish(bool p_complete);

    engine::Engine& m_engine;
    std::filesystem::path m_file;
    std::optional<std::filesystem::path> m_traceFile;
    std::optional<Replay> m_run;
    std::optional<SimTrace> m_trace;
    /// Pause and focus changes since the last frame: they belong to the next one.
    std::vector<std::pair<engine::Engine::ApplicationEvent, bool>> m_application;
    std::pair<int, int> m_screen; // the screen size the run's last frame had
    double m_runSeconds = 0.0;    // the recorded frame times added up, as the sim adds them
    bool m_sceneLoaded = false;
    engine::Time::Clock m_loadClock;
    bool m_loading = true;
    bool m_wroteComplete = false;
    int m_listener = -1;
};

} // namespace app
