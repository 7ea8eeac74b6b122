#pragma once
// The HUD and results content: the run's star gauge ("Hud/Gauge") and the results window
// ("Hud/Results") with its reward and new-levels popups, built from the art in assets/art/ui.
#include "engine/render/Sprite.h"

#include <array>
#include <functional>
#include <string>

namespace engine
{
class Engine;
class GameObject;
} // namespace engine

namespace game
{
class Number;
} // namespace game

namespace content
{

inline constexpr const char* HUD_GAUGE_TEMPLATE = "Hud/Gauge";
inline constexpr const char* HUD_RESULTS_TEMPLATE = "Hud/Results";

/// Registers the HUD templates with the engine's resources.
void RegisterHudContent(engine::Engine& p_engine);

/// The ten digit sprites ("art/ui/digit_0" to "art/ui/digit_9"), indexed by the digit.
std::array<engine::SpritePtr, 10> LoadDigitSprites(engine::Engine& p_engine);

/// How a sprite-digit display is laid out.
struct NumberStyle
{
    int maxDigits = 3;
    int alignment = 2; // game::Number::Alignment: left 0, centre 1, right 2
    bool padZeroes = false;
    float digitHeight = 96.0f; // the digit art is 72 x 96; the width follows
    int spacing = 60;
};

/// A digit display named p_name under p_parent at p_position (anchored at the parent's centre).
game::Number& AddNumber(engine::GameObject& p_parent, const std::string& p_name, float p_x, float p_y,
                        const NumberStyle& p_style);

/// Adds listeners to the results window's retry and leave buttons, which already call the run
/// controller's Restart and ExitGame. p_results is the root made from "Hud/Results".
void BindResultsButtons(engine::GameObject& p_results, std::function<void()> p_retry,
                        std::function<void()> p_exit);

} // namespace content
