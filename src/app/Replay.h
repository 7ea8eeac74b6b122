#pragma once
// A recorded run: which level entry (and which version of its file), the screen it was played
// on, the tuning in force, the clock at the action screen's start, and every frame's time and
// input events. Played back headless it gives the same run, frame for frame.
#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "game/run/GameManager.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app
{

struct ReplayFrame
{
    double seconds = 0.0;
    std::vector<engine::InputEvent> events;
    /// The hash of the frame's trace lines (SimTrace) as recorded: where the runners were.
    std::uint64_t traceHash = 0;
    /// The window's pause and focus changes before the frame, in order (losing focus pauses a run).
    std::vector<std::pair<engine::Engine::ApplicationEvent, bool>> application;
    /// The screen's new size in pixels, when it changed before the frame (a resize, F11).
    std::optional<std::pair<int, int>> screen;

    /// Sends the application events to p_engine, sizes its screen (without a window) and queues
    /// the input events, for the frame to run.
    void Apply(engine::Engine& p_engine) const;
};

struct Replay
{
    /// 2: every frame holds the hash of its trace (and the window's pause and focus changes), and
    /// a run starts with its screen's first frame.
    static constexpr int FORMAT = 2;

    /// The level entry as the command line names it, "Tovia:0".
    std::string level;
    /// The level file's resource path and the hash of its text when it was recorded.
    std::string levelFile;
    std::string levelHash;
    int screenWidth = 1280;
    int screenHeight = 720;
    /// The tuning settings as the run read them (key-value store keys).
    std::vector<std::pair<std::string, float>> tuning;
    engine::Time::Clock clock;
    /// Frames at the start during which the screen change was still in progress, and where its
    /// cover (which takes the taps it lies over) was when the screen was built.
    long loadingFrames = 0;
    std::string transitionState;
    float transitionTime = 0.0f;
    /// The progress the run played on, as the save file holds it (empty: none recorded), so that
    /// a replay ends with the save the window ended with.
    std::vector<std::uint8_t> save;
    std::vector<ReplayFrame> frames;
    /// The outcome the window showed: state name, score and stars (empty state: none).
    std::string resultState;
    int resultScore = 0;
    int resultStars = 0;

    /// 64-bit FNV-1a of p_text.
    static std::uint64_t Hash(std::string_view p_text);
    /// A hash as 16 hexadecimal digits.
    static std::string HashText(std::uint64_t p_hash);
    /// A short hash of a level file's text (64-bit FNV-1a, hexadecimal).
    static std::string HashLevel(const std::string& p_text) { return HashText(Hash(p_text)); }
    /// The tuning settings in force in p_engine, as recorded.
    static std::vector<std::pair<std::string, float>> CurrentTuning(engine::Engine& p_engine);

    std::string ToJson() const;
    /// Throws CommandError naming p_source and the fault.
    static Replay FromJson(const std::string& p_text, const std::string& p_source);
    /// Writes through a temporary file, so a crash never leaves half a replay.
    void Save(const std::filesystem::path& p_file) const;
    static Replay Load(const std::filesystem::path& p_file);
    /// Throws CommandError when p_levelText is another version of the level than the recorded one.
    void CheckLevel(const std::string& p_levelText) const;
    /// Puts the screen just built inside the screen change the recording began in.
    void StartScreenChange(const engine::Engine& p_engine) const;
    /// Writes the recorded tuning into the key-value store of p_storage's data directory, and the
    /// recorded progress into its save file, for the run to read.
    void ApplySettings(const engine::Storage& p_storage) const;
};

} // namespace app
