#pragma once
// The options of chalkdash sim, read from its command line and checked together.
#include "app/FrameTimes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app
{

inline constexpr int SIM_SCREEN_WIDTH = 1280;
inline constexpr int SIM_SCREEN_HEIGHT = 720;
inline constexpr double SIM_DEFAULT_MAX_SECONDS = 180.0;

struct SimOptions
{
    std::optional<std::string> level;
    std::optional<std::filesystem::path> levelFile;
    std::optional<std::string> character;
    std::optional<std::filesystem::path> strokes;
    bool autoplay = false;
    /// The first-attempt player instead of the automatic player, and its seed.
    bool rough = false;
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> replay;
    double maxSeconds = SIM_DEFAULT_MAX_SECONDS;
    std::vector<double> screenshotsAt;
    std::optional<std::filesystem::path> out;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> writeStrokes;
    // Steady 60 frames a second, or a loaded machine's uneven times.
    app::FrameTimes frameTimes;
    // The screen the run is seen on (screenshots, the automatic player's view).
    int width = SIM_SCREEN_WIDTH;
    int height = SIM_SCREEN_HEIGHT;
    bool sized = false;
    /// The run's fast-forward, pressed as soon as the run starts: frames run that many at a
    /// time between the frames that are drawn.
    int speed = 1;
};

/// The options in p_args; throws CommandError (with the usage) for a wrong or clashing one.
SimOptions ParseSimOptions(const std::vector<std::string>& p_args);
/// Every file the run writes, checked before it starts; throws CommandError.
void CheckSimOutputs(const SimOptions& p_options);

} // namespace app
