#include "content/runners/RunnersContent.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/GameTypes.h"
#include "game/runners/Distraction.h"
#include "game/runners/Ramp.h"
#include "game/runners/Stickman.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace content
{

namespace
{

using engine::GameObject;
using engine::Vec2;

// The run frames are 0.8 units square with the feet on the bottom edge, 0.4 below the pivot.
constexpr Vec2 CAPSULE_SIZE{0.5f, 0.8f};
constexpr float FOOT_RADIUS = 0.2f;
constexpr float FEET_Y = -0.4f;
// Mass 1 makes the design's numbers read directly as speeds: a push of 2.25 adds 2.25 units/s
// and a pod's launch force of 400 for one 0.02 s step adds 8 units/s (a visible hop).
constexpr float RUNNER_MASS = 1.0f;
constexpr float RUNNER_GRAVITY_SCALE = 2.0f;
// Low friction so a landing keeps most of its forward speed and keeps running.
constexpr float RUNNER_FRICTION = 0.05f;
// Released runners share one near-white frame set, tinted here.
constexpr engine::Color RELEASED_TINT = engine::Color::Hex(0xFFE9A8);

int LayerNamed(engine::Engine& p_engine, const std::string& p_name)
{
    int layer = p_engine.GetLayers().NameToLayer(p_name);
    if (layer < 0)
        throw std::runtime_error("layer \"" + p_name + "\" is not defined in the project settings");
    return layer;
}

std::string Lower(std::string_view p_name)
{
    std::string result(p_name);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

void BuildRunner(GameObject& p_root, const std::string& p_frames, const std::string& p_controller,
                 const std::string& p_layer, bool p_released)
{
    engine::Engine& engine = p_root.GetEngine();
    int layer = LayerNamed(engine, p_layer);
    p_root.SetTag("Player");
    p_root.SetLayer(layer);

    engine::PhysicsMaterial2D material;
    material.friction = RUNNER_FRICTION;

    auto& body = p_root.AddComponent<engine::Rigidbody2D>();
    body.SetMass(RUNNER_MASS);
    body.SetGravityScale(RUNNER_GRAVITY_SCALE);
    body.SetFreezeRotation(true); // the tilt is set every frame from the velocity
    auto& capsule = p_root.AddComponent<engine::CapsuleCollider2D>();
    capsule.SetSize(CAPSULE_SIZE);
    capsule.SetSharedMaterial(material);

    auto& renderer = p_root.AddComponent<engine::SpriteRenderer>(
        engine.GetSubsystem<engine::RenderSystem>().LoadSprite("art/runners/" + p_frames + "_idle"));
    renderer.SetSortingLayerName("Stickmen");
    if (p_released)
        renderer.SetColor(RELEASED_TINT);
    p_root.AddComponent<engine::Animator>().SetController(p_controller);

    GameObject& bottom = engine.CreateObject("Bottom", &p_root.GetTransform());
    bottom.SetLayer(layer);
    bottom.GetTransform().SetLocalPosition({0.0f, FEET_Y + FOOT_RADIUS, 0.0f});
    auto& foot = bottom.AddComponent<engine::CircleCollider2D>();
    foot.SetRadius(FOOT_RADIUS);
    foot.SetSharedMaterial(material);

    auto& stickman = p_root.AddComponent<game::Stickman>();
    stickman.m_Bottom = &bottom.GetTransform();
}

void BuildDistraction(GameObject& p_root, const std::string& p_name)
{
    engine::Engine& engine = p_root.GetEngine();
    auto& renderer = p_root.AddComponent<engine::SpriteRenderer>(
        engine.GetSubsystem<engine::RenderSystem>().LoadSprite("art/distractions/" + p_name));
    renderer.SetSortingLayerName("Level");
    auto& trigger = p_root.AddComponent<engine::CircleCollider2D>();
    trigger.SetRadius(0.6f);
    trigger.SetIsTrigger(true);
    p_root.AddComponent<game::Distraction>();
}

void BuildRamp(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    auto& renderer = p_root.AddComponent<engine::SpriteRenderer>(
        engine.GetSubsystem<engine::RenderSystem>().LoadSprite("art/level/ramp"));
    renderer.SetSortingLayerName("Level");
    auto& trigger = p_root.AddComponent<engine::BoxCollider2D>();
    trigger.SetSize({1.5f, 0.6f});
    trigger.SetIsTrigger(true);
    p_root.AddComponent<game::Ramp>();
}

} // namespace

void RegisterRunnersContent(engine::Engine& p_engine)
{
    engine::Resources& resources = p_engine.GetResources();
    for (int id = 0; id < game::CHARACTER_COUNT; ++id)
    {
        std::string name(game::CharacterName(static_cast<game::CharacterId>(id)));
        std::string lower = Lower(name);
        resources.RegisterTemplate("Runners/" + name, [lower, name](GameObject& p_root) {
            BuildRunner(p_root, lower, "Anim/Runner" + name, "PlayerCharacter", false);
        });
        resources.RegisterTemplate("Distractions/" + name,
                                   [lower](GameObject& p_root) { BuildDistraction(p_root, lower); });
    }
    resources.RegisterTemplate("Runners/Released", [](GameObject& p_root) {
        BuildRunner(p_root, "released", "Anim/RunnerReleased", "Stickmen", true);
    });
    resources.RegisterTemplate("Level/Ramp", BuildRamp);
}

} // namespace content
