#include "content/action/LevelTemplates.h"

#include "content/kit/ContentData.h"
#include "content/kit/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/Floor.h"
#include "game/level/GoalPost.h"
#include "game/level/Level.h"
#include "game/level/PlatformRow.h"
#include "game/level/Pod.h"

#include <stdexcept>

namespace content
{

engine::PhysicsMaterial2D Slippery()
{
    engine::PhysicsMaterial2D material;
    material.friction = 0.0f;
    return material;
}

namespace
{
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The frame spans the floor top to just above the ceiling.
constexpr float FRAME_TOP = CEILING_Y + 0.5f;
constexpr float FRAME_HEIGHT = FRAME_TOP - FLOOR_TOP;
constexpr float FRAME_CENTRE_Y = (FRAME_TOP + FLOOR_TOP) / 2.0f;
constexpr float POD_TRIGGER_RADIUS = 0.4f;
constexpr float CELL = 1.5f;
constexpr float PLATFORM_SKIN = 0.01f;
constexpr float SURFACE_INSET = 0.1f;
// A line that meets a row's front just under its top (as a quick stroke often does) carries the
// runners up onto the row rather than holding the crowd against the block: the running surface
// starts with a lip that climbs from this far below the top, reaching out this far before the
// block's front. A line meeting the front up to about a third of a runner as drawn (0.5; its
// body is 0.8 tall) under the top takes the runners up; one lower meets the block's side.
constexpr float STEP_UP_HEIGHT = 0.55f;
constexpr float STEP_UP_REACH = 1.2f;
// The start sign (art 1.2 units square, its pivot in the middle) is drawn this tall.
constexpr float START_SIGN_SIZE = 2.4f;
// How far the level's bounds reach before the start and past the goal.
constexpr float RUN_OUT = 30.0f;

engine::SpriteRenderer& AddSprite(GameObject& p_object, const std::string& p_art, int p_order = 0)
{
    return AddSpriteRenderer(p_object, "level/" + p_art, "Level", p_order);
}

engine::SpriteRenderer& AddTiled(GameObject& p_object, const std::string& p_art, Vec2 p_size, int p_order = 0)
{
    auto& renderer = AddSprite(p_object, p_art, p_order);
    renderer.SetDrawMode(engine::SpriteDrawMode::Tiled);
    renderer.SetSize(p_size);
    return renderer;
}

// An invisible sprite p_x from its anchor: the level's bounds reach it, and with them the floor
// and the background stretched over the level, so that they fill even a 21:9 view at the
// level's start and with the camera settled on the goal.
void AddRunOut(GameObject& p_anchor, const std::string& p_name, float p_x)
{
    GameObject& runOut = AddChild(p_anchor, p_name, {p_x, FLOOR_TOP, 0.0f});
    AddSprite(runOut, "floor_fill").SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
}

// A frame: the start anchor with the left wall (the first grid column starts at its x) and the
// goal anchor with the goal post, which the builder moves to the level's end.
void BuildFrame(GameObject& p_level)
{
    GameObject& frame = AddChild(p_level, "Frame");
    GameObject& start = AddChild(frame, "StartAnchor");
    GameObject& wall = AddChild(start, "Wall", {-0.5f, FRAME_CENTRE_Y, 0.0f});
    // An obstacle: a runner that runs into it bumps (stops pushing) and slides away. It is not
    // drawn: a wide view sees past it, where a wall would stand alone in the scenery; the
    // start sign marks the spot instead.
    wall.SetTag("Collider");
    auto& wallBox = wall.AddComponent<engine::BoxCollider2D>();
    wallBox.SetSize({1.0f, FRAME_HEIGHT});
    wallBox.SetSharedMaterial(Slippery());
    GameObject& sign = AddChild(start, "StartSign", {-0.5f, FLOOR_TOP + 0.5f * START_SIGN_SIZE, 0.0f});
    sign.GetTransform().SetLocalScale({START_SIGN_SIZE / 1.2f, START_SIGN_SIZE / 1.2f, 1.0f});
    AddSprite(sign, "start_marker", 5);
    AddRunOut(start, "RunOutBefore", -RUN_OUT);

    GameObject& goal = AddChild(frame, "GoalAnchor");
    GameObject& pole = AddChild(goal, "Pole", {0.0f, FRAME_CENTRE_Y, 0.0f});
    AddTiled(pole, "goal_pole_tile", {1.0f, FRAME_HEIGHT}, 4);
    GameObject& arch = AddChild(goal, "Arch", {0.0f, FLOOR_TOP + 1.6f, 0.0f});
    AddSprite(arch, "goal_post", 6);
    // The goal counts every runner that crosses its x, at any height.
    GameObject& post = AddChild(goal, "GoalPost", {0.0f, FRAME_CENTRE_Y, 0.0f});
    auto& trigger = post.AddComponent<engine::BoxCollider2D>();
    trigger.SetSize({1.0f, FRAME_HEIGHT});
    trigger.SetIsTrigger(true);
    post.AddComponent<game::GoalPost>();
    AddRunOut(goal, "RunOutAfter", RUN_OUT);
}

// The floor: its own box is the death zone under the level; the solid child carries the lead.
void BuildWalls(GameObject& p_level)
{
    engine::Engine& engine = p_level.GetEngine();
    GameObject& walls = AddChild(p_level, "Walls");
    GameObject& floorObject = AddChild(walls, "Floor", {0.0f, game::Floor::DEATH_ZONE_Y, 0.0f});
    floorObject.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, game::Floor::HEIGHT});
    auto& floor = floorObject.AddComponent<game::Floor>();
    GameObject& solid = AddChild(floorObject, "SolidFloor", {0.0f, 1.0f, 0.0f});
    solid.SetTag("Floor");
    solid.SetLayer(NamedLayer(engine, "Floor"));
    solid.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, game::Floor::HEIGHT});
    floor.m_SolidFloor = solid.GetTransform();
}

void BuildLevel(GameObject& p_root)
{
    auto& level = p_root.AddComponent<game::Level>();
    BuildFrame(p_root);
    BuildWalls(p_root);
    GameObject& ceiling = AddChild(p_root, "Ceiling", {0.0f, CEILING_Y, 0.0f});
    // The level's top edge is deadly: a runner flung out of the top of the view is lost there
    // rather than sliding along out of sight.
    ceiling.SetTag("Start");
    auto& box = ceiling.AddComponent<engine::BoxCollider2D>();
    box.SetSize({1.0f, 1.0f});
    box.SetSharedMaterial(Slippery());
    level.m_Ceiling = &box;
    // A file without a start lets the lead start in the first column, feet just above the floor.
    level.StartPosition = {CELL, FLOOR_TOP + 0.5f, 0.0f};
}

engine::ParticleSystem& AddBurst(GameObject& p_parent, const std::string& p_name)
{
    GameObject& holder = AddChild(p_parent, p_name);
    auto& particles =
        holder.AddComponent<engine::ParticleSystem>(ParticlePreset(p_parent.GetEngine(), "Pod" + p_name));
    particles.SetSortingLayerName("Effects");
    return particles;
}

void BuildPod(GameObject& p_root)
{
    p_root.SetTag("Pod");
    AddSprite(p_root, "pod_idle", 10);
    auto& trigger = p_root.AddComponent<engine::CircleCollider2D>();
    trigger.SetRadius(POD_TRIGGER_RADIUS);
    trigger.SetIsTrigger(true);
    auto& animator = p_root.AddComponent<engine::Animator>();
    animator.SetController("Anim/LevelPod");
    auto& pod = p_root.AddComponent<game::Pod>();
    pod.SetAnimator(&animator);
    pod.SetParticles({AddBurst(p_root, "PopBurst"), AddBurst(p_root, "PopSparks")});
}

// A block of one grid cell. Only its top is ground (a surface like a drawn line that never
// fades): a runner touching a side is not grounded, and without friction nothing holds it
// there; it slides off and falls. Cells side by
// side join into one row (PlatformRow), so a row has no seams to catch on.
void BuildPlatform(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    AddSprite(p_root, "platform_single", 8);
    auto& body = p_root.AddComponent<engine::BoxCollider2D>();
    // A hair below the surface, so that a runner on top stands on the surface alone.
    body.SetSize({CELL, CELL - 2.0f * PLATFORM_SKIN});
    body.SetOffset({0.0f, -PLATFORM_SKIN});
    body.SetSharedMaterial(Slippery());

    GameObject& top = AddChild(p_root, "Surface");
    top.SetTag("Line");
    top.SetLayer(NamedLayer(engine, "Line"));
    auto& surface = top.AddComponent<engine::EdgeCollider2D>();
    // Along the top the surface stops short of the block's sides: a runner beside the block
    // touches only the slippery block. (An end of the surface level with a runner's side would
    // carry it there.) Only the front has the lip, which the row's head keeps (PlatformRow).
    surface.SetPoints({{-CELL * 0.5f - STEP_UP_REACH, CELL * 0.5f - STEP_UP_HEIGHT},
                       {-CELL * 0.5f + SURFACE_INSET, CELL * 0.5f},
                       {CELL * 0.5f - SURFACE_INSET, CELL * 0.5f}});
    surface.SetSharedMaterial(Slippery());
    // Solid from above only: a runner under the lip rises through it (and then onto it), where
    // a two-sided lip would hold it down against the line it runs on.
    surface.SetOneSided(true);

    auto& row = p_root.AddComponent<game::PlatformRow>();
    row.m_CellSize = CELL;
    row.m_Body = &body;
    row.m_Surface = &surface;
}

} // namespace

void RegisterLevelTemplates(engine::Engine& p_engine)
{
    engine::Resources& resources = p_engine.GetResources();
    resources.RegisterTemplate(LEVEL_TEMPLATE, BuildLevel);
    resources.RegisterTemplate(LEVEL_POD, BuildPod);
    resources.RegisterTemplate(LEVEL_PLATFORM, BuildPlatform);
}

} // namespace content
