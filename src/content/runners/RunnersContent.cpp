#include "content/runners/RunnersContent.h"

#include "content/kit/ContentData.h"
#include "content/kit/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameTypes.h"
#include "game/hud/UiParticleGraphic.h"
#include "game/level/BombEffect.h"
#include "game/level/Distraction.h"
#include "game/level/IdolBomb.h"
#include "game/level/Ramp.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenLineup.h"

#include <stdexcept>
#include <string>

namespace content
{

namespace
{

using engine::GameObject;
using engine::Vec2;

// The run frames are 0.8 units square with the feet on the bottom edge. Drawn at 2.8 times that
// size, the smallest figure is still 32 pixels tall at 1280x720 (23.3 pixels a unit in the
// action view), so a runner reads at phone size.
constexpr float FIGURE_SCALE = 2.85f;
// The body is round, a capsule as tall as it is wide, centred on the pivot: the runner is tilted
// along its path every frame, and a round body turns without sweeping into what it touches (a
// long one swung its ends into platform corners and stopped dead). The feet are its bottom; the
// figure stands on them, its frame's centre 0.4 above the pivot.
constexpr Vec2 CAPSULE_SIZE{0.8f, 0.8f};
constexpr float FEET_Y = -CAPSULE_SIZE.y * 0.5f;
constexpr float FIGURE_Y = FEET_Y + 0.4f * FIGURE_SCALE;
constexpr float FOOT_RADIUS = 0.3f;
// Mass 1 makes the design's numbers read directly as speeds: a push of 2.25 adds 2.25 units/s
// and a pod's launch force of 400 for one 0.02 s step adds 8 units/s (a visible hop).
constexpr float RUNNER_MASS = 1.0f;
constexpr float RUNNER_GRAVITY_SCALE = 2.0f;
// Low friction so a landing keeps most of its forward speed and keeps running.
constexpr float RUNNER_FRICTION = 0.05f;
// Released runners share one near-white frame set, tinted here.
constexpr engine::Color RELEASED_TINT = engine::Color::Hex(0xFFE9A8);

void BuildRunner(GameObject& p_root, const std::string& p_frames, const std::string& p_controller,
                 const std::string& p_layer, bool p_released)
{
    engine::Engine& engine = p_root.GetEngine();
    int layer = NamedLayer(engine, p_layer);
    p_root.SetTag("Player");
    p_root.SetLayer(layer);

    engine::PhysicsMaterial2D material;
    material.friction = RUNNER_FRICTION;

    auto& body = p_root.AddComponent<engine::Rigidbody2D>();
    body.SetMass(RUNNER_MASS);
    body.SetGravityScale(RUNNER_GRAVITY_SCALE);
    body.SetFreezeRotation(true); // the tilt is set every frame from the velocity
    // Drawn between its last two steps: frames (60 a second) and steps (50) do not line up.
    body.SetInterpolation(engine::RigidbodyInterpolation2D::Interpolate);
    auto& capsule = p_root.AddComponent<engine::CapsuleCollider2D>();
    capsule.SetSize(CAPSULE_SIZE);
    capsule.SetSharedMaterial(material);

    // The figure on a child of its own, scaled up: the crowd resets the root's scale.
    GameObject& figure = AddChild(p_root, "Figure", {0.0f, FIGURE_Y, 0.0f});
    figure.SetLayer(layer);
    figure.GetTransform().SetLocalScale({FIGURE_SCALE, FIGURE_SCALE, 1.0f});
    auto& renderer = AddSpriteRenderer(figure, "runners/" + p_frames + "_idle", "Stickmen");
    if (p_released)
        renderer.SetColor(RELEASED_TINT);
    figure.AddComponent<engine::Animator>().SetController(p_controller);

    GameObject& bottom = AddChild(p_root, "Bottom", {0.0f, FEET_Y + FOOT_RADIUS, 0.0f});
    bottom.SetLayer(layer);
    auto& foot = bottom.AddComponent<engine::CircleCollider2D>();
    foot.SetRadius(FOOT_RADIUS);
    foot.SetSharedMaterial(material);

    auto& stickman = p_root.AddComponent<game::Stickman>();
    stickman.m_Bottom = &bottom.GetTransform();
    // The lead carries the line-up: released runners that drop back to its rear edge are drawn
    // up behind it, so the crowd the camera follows stays together.
    if (!p_released)
        p_root.AddComponent<game::StickmenLineup>();
}

void BuildDistraction(GameObject& p_root, const std::string& p_name)
{
    AddSpriteRenderer(p_root, "distractions/" + p_name, "Level");
    auto& trigger = p_root.AddComponent<engine::CircleCollider2D>();
    trigger.SetRadius(0.6f);
    trigger.SetIsTrigger(true);
    p_root.AddComponent<game::Distraction>();
}

void BuildRamp(GameObject& p_root)
{
    AddSpriteRenderer(p_root, "level/ramp", "Level");
    auto& trigger = p_root.AddComponent<engine::BoxCollider2D>();
    trigger.SetSize({1.5f, 0.6f});
    trigger.SetIsTrigger(true);
    p_root.AddComponent<game::Ramp>();
}

// The bomb: a lit fuse flickering on the level grid; the first runner to touch it sets it off.
constexpr float BOMB_TRIGGER_RADIUS = 0.45f;

void BuildBomb(GameObject& p_root)
{
    AddSpriteRenderer(p_root, "level/bomb_0", "Level", 10);
    auto& trigger = p_root.AddComponent<engine::CircleCollider2D>();
    trigger.SetRadius(BOMB_TRIGGER_RADIUS);
    trigger.SetIsTrigger(true);
    p_root.AddComponent<engine::Animator>().SetController("Anim/IdolBomb");
    p_root.AddComponent<game::IdolBomb>().m_effectTemplate = "Level/BombEffect";
}

// The overlay, in 1920x1080 reference units on the screen's canvas: a dimmer, the picture that
// swells, trembles and bursts, a white flash, sparkles while it swells and the burst itself.
constexpr Vec2 PICTURE_SIZE{700.0f, 700.0f};

engine::ui::Image& UiImage(GameObject& p_parent, const std::string& p_name, Vec2 p_size, bool p_stretch,
                           engine::Color p_colour)
{
    engine::Engine& engine = p_parent.GetEngine();
    engine::ui::Image& image =
        p_stretch ? AddStretchedImage(engine, p_parent.GetTransform(), p_name, "")
                  : AddImage(engine, p_parent.GetTransform(), p_name, "", {0.0f, 0.0f}, {0.5f, 0.5f}, p_size);
    image.SetColor(p_colour);
    return image;
}

engine::ParticleSystem& UiParticles(GameObject& p_parent, const std::string& p_name,
                                    const engine::ParticleSettings& p_settings, std::uint32_t p_seed)
{
    GameObject& child =
        AddRect(p_parent.GetEngine(), p_parent.GetTransform(), p_name, {0.0f, 0.0f}, PICTURE_SIZE)
            .GetGameObject();
    auto& particles = child.AddComponent<engine::ParticleSystem>(p_settings);
    particles.SetRandomSeed(p_seed);
    child.AddComponent<game::UiParticleGraphic>();
    return particles;
}

void BuildBombEffect(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    StretchRoot(p_root);

    // The dimmer's colour as a plain rectangle (its animation only sets the alpha): a stretched
    // 64 px sprite would add nothing but texture sampling over the whole screen.
    engine::ui::Image& dim = UiImage(p_root, "Dim", {0.0f, 0.0f}, true, engine::Color::Hex(0x3A2E4D, 0.0f));
    dim.SetRaycastTarget(true);

    auto& idleParticles = UiParticles(p_root, "IdleParticles", ParticlePreset(engine, "BombIdle"), 31u);

    engine::ui::Image& picture = UiImage(p_root, "Picture", PICTURE_SIZE, false, engine::Color::White());
    picture.SetPreserveAspect(true);

    UiImage(p_root, "Flash", {0.0f, 0.0f}, true, engine::Color::Hex(0xFFFDF0, 0.0f));

    auto& burstDust = UiParticles(p_root, "BurstDust", ParticlePreset(engine, "BombDust"), 32u);
    auto& burstSparks = UiParticles(p_root, "BurstSparks", ParticlePreset(engine, "BombSparks"), 33u);
    burstSparks.SetSprite(ArtSprite(engine, "ui/star_small_full"));

    auto& effect = p_root.AddComponent<game::BombEffect>();
    effect.m_bombImage = &picture;
    effect.m_idleParticles = &idleParticles;
    effect.m_burstParticles = {&burstDust, &burstSparks};
    effect.SetInputBlocker(&dim);
    p_root.AddComponent<engine::Animator>().SetController("Anim/BombEffect");
}

} // namespace

void RegisterRunnersContent(engine::Engine& p_engine)
{
    engine::Resources& resources = p_engine.GetResources();
    for (int id = 0; id < game::CHARACTER_COUNT; ++id)
    {
        std::string name(game::CharacterName(static_cast<game::CharacterId>(id)));
        std::string lower = LowerName(name);
        resources.RegisterTemplate(
            "Runners/" + name, [lower, name](GameObject& p_root)
            { BuildRunner(p_root, lower, "Anim/Runner" + name, "PlayerCharacter", false); });
        resources.RegisterTemplate("Distractions/" + name,
                                   [lower](GameObject& p_root) { BuildDistraction(p_root, lower); });
    }
    resources.RegisterTemplate("Runners/Released", [](GameObject& p_root)
                               { BuildRunner(p_root, "released", "Anim/RunnerReleased", "Stickmen", true); });
    resources.RegisterTemplate("Level/Ramp", BuildRamp);
    resources.RegisterTemplate("Level/Bomb", BuildBomb);
    resources.RegisterTemplate("Level/BombEffect", BuildBombEffect);
}

} // namespace content
