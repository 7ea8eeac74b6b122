#include "content/drawing/DrawingContent.h"

#include "engine/core/Engine.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "game/drawing/Line.h"

#include <stdexcept>

namespace content
{

namespace
{

using engine::Color;
using engine::GameObject;

constexpr float LINE_WIDTH = 0.18f;

// Chalk: the colour fades in from the oldest (vanishing) end and carries a few paler streaks,
// as a stick drags unevenly over the board.
engine::Gradient Chalk(Color p_colour)
{
    Color pale = Color::Lerp(p_colour, Color::White(), 0.45f);
    return engine::Gradient({{pale, 0.0f}, {p_colour, 0.2f}, {pale, 0.45f}, {p_colour, 0.6f}, {pale, 0.85f}, {p_colour, 1.0f}},
                            {{0.35f, 0.0f}, {0.9f, 0.15f}, {0.95f, 1.0f}});
}

void BuildLine(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    int layer = engine.GetLayers().NameToLayer("Line");
    if (layer < 0)
        throw std::runtime_error("layer \"Line\" is not defined in the project settings");
    p_root.SetTag("Line");
    p_root.SetLayer(layer);
    auto& renderer = p_root.AddComponent<engine::LineRenderer>();
    renderer.SetWidth(LINE_WIDTH);
    renderer.SetUseWorldSpace(true);
    renderer.SetSortingLayerName("Line");
    renderer.SetColorGradient(Chalk(Color::White()));
    p_root.AddComponent<engine::EdgeCollider2D>();
    p_root.AddComponent<game::Line>();
}

} // namespace

std::vector<engine::Gradient> ChalkGradients()
{
    return {Chalk(Color::Hex(0xFFFFFF)), Chalk(Color::Hex(0xFFE066)), Chalk(Color::Hex(0x7FD6FF)),
            Chalk(Color::Hex(0xFF9EC7))};
}

void RegisterDrawingContent(engine::Engine& p_engine)
{
    p_engine.GetResources().RegisterTemplate("Drawing/Line", BuildLine);
}

} // namespace content
