#pragma once
// Checks what a player sees of a screen's UI: every control (buttons, digit displays, labels,
// gauge ticks and markers, the briefing card) lies whole on the screen, no two overlap, and
// nothing but a full-screen dimmer covers one. Objects scrolled inside a clipped view are left
// out (a map scrolls under what floats over it); the clipped view itself counts as an area that
// the controls of its own canvas must stay off. On a panel with an inner border (a dashed rim,
// a picture's window), every image and text it holds is drawn inside that border unless it is
// named as overhanging.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine
{
class Engine;
class GameObject;
} // namespace engine

namespace content
{

struct LayoutItem
{
    engine::GameObject* object = nullptr;
    std::string path;  ///< names from the canvas down: "Canvas/Buttons/Play"
    engine::Rect rect; ///< on screen, in pixels, origin bottom-left
    int order = 0;     ///< drawing order over all canvases (later is on top)
    int canvas = 0;    ///< index of the root canvas in drawing order
    bool area = false; ///< a clipped view, not a control
};

/// The controls and clipped views on screen now, in drawing order.
std::vector<LayoutItem> CollectLayoutItems(engine::Engine& p_engine);

/// One line per fault found on screen now; empty when the screen is sound.
std::vector<std::string> FindLayoutFaults(engine::Engine& p_engine);

} // namespace content
