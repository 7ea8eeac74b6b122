#include "content/drawing/DrawingContent.h"

#include "content/kit/ContentData.h"
#include "content/kit/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/drawing/Line.h"
#include "game/drawing/WorldCanvas.h"

#include <stdexcept>
#include <string>

namespace content
{

namespace
{

using engine::Color;
using engine::GameObject;

constexpr float LINE_WIDTH = 0.3f;
const std::string TAP_MARKER_CONTROLLER = "Anim/DrawingTapMarker";

// Chalk: the colour fades in from the oldest (vanishing) end and carries a few paler streaks,
// as a stick drags unevenly over the board. The streaks stay dark enough to read on the pale
// skies and grounds, as the colour itself does.
engine::Gradient Chalk(Color p_colour)
{
    Color pale = Color::Lerp(p_colour, Color::White(), 0.1f);
    return engine::Gradient(
        {{pale, 0.0f}, {p_colour, 0.2f}, {pale, 0.45f}, {p_colour, 0.6f}, {pale, 0.85f}, {p_colour, 1.0f}},
        {{0.35f, 0.0f}, {0.9f, 0.15f}, {0.95f, 1.0f}});
}

engine::ParticleSystem& AddParticles(GameObject& p_object, const engine::ParticleSettings& p_settings,
                                     std::uint32_t p_seed)
{
    auto& particles = p_object.AddComponent<engine::ParticleSystem>(p_settings);
    particles.SetSortingLayerName("Effects");
    particles.SetRandomSeed(p_seed);
    return particles;
}

void BuildLine(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    int layer = NamedLayer(engine, "Line");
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

void BuildWorldCanvas(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    auto& canvas = p_root.AddComponent<game::WorldCanvas>();

    GameObject& marker = AddChild(p_root, "TapMarker");
    auto& ring = AddSpriteRenderer(marker, "ui/tap_effect_0", "Effects");
    ring.SetColor(Color::Hex(0xFFFFFF, 0.0f));
    auto& tap = marker.AddComponent<engine::Animator>();
    tap.SetController(TAP_MARKER_CONTROLLER);
    canvas.m_tapAnim = &tap;

    GameObject& in = AddChild(p_root, "InParticles");
    canvas.m_inParticleHolder = &in.GetTransform();

    // The pen follows the finger; its dust comes first, the tap puff second (both play for
    // every stroke), and the current colour's specks play beside them.
    GameObject& pen = AddChild(p_root, "Pen");
    canvas.m_particles.emplace_back(
        &AddParticles(AddChild(pen, "PenDust"), ParticlePreset(engine, "PenDust"), 11u));
    canvas.m_particles.emplace_back(
        &AddParticles(AddChild(in, "TapPuff"), ParticlePreset(engine, "TapPuff"), 12u));

    std::vector<Color> colours = ChalkColours();
    for (size_t i = 0; i < colours.size(); ++i)
    {
        std::string index = std::to_string(i);
        auto seed = static_cast<std::uint32_t>(20 + i);
        // The specks take the stroke's colour; the crumble a paler one.
        engine::ParticleSettings specks = ParticlePreset(engine, "ColourSpecks");
        specks.startColor = colours[i];
        engine::ParticleSettings crumble = ParticlePreset(engine, "CrumblePuff");
        crumble.startColor = Color::Lerp(colours[i], Color::White(), 0.3f);
        canvas.m_colorParticles.emplace_back(&AddParticles(AddChild(pen, "Colour" + index), specks, seed));
        GameObject& out = AddChild(p_root, "OutParticles" + index);
        AddParticles(AddChild(out, "Crumble"), crumble, seed + 10u);
        canvas.m_outParticleHolders.emplace_back(&out.GetTransform());
        canvas.m_colors.push_back(Chalk(colours[i]));
    }
    canvas.SetEnabled(false);
}

} // namespace

std::vector<Color> ChalkColours()
{
    // Deep enough to stand out (3:1 or more) from every pale daytime sky and every ground:
    // brick red, blue, violet and green.
    return {Color::Hex(0x962A08), Color::Hex(0x15469A), Color::Hex(0x5A2BB0), Color::Hex(0x0B5A36)};
}

// Goes through the same Chalk function as the canvas's own colours, so entry i matches the
// canvas's gradient i.
std::vector<engine::Gradient> ChalkGradients()
{
    std::vector<engine::Gradient> gradients;
    for (Color colour : ChalkColours())
        gradients.push_back(Chalk(colour));
    return gradients;
}

void RegisterDrawingContent(engine::Engine& p_engine)
{
    p_engine.GetResources().RegisterTemplate("Drawing/Line", BuildLine);
    p_engine.GetResources().RegisterTemplate("Drawing/WorldCanvas", BuildWorldCanvas);
}

} // namespace content
