#pragma once
// A headless world with the project's layers and the default tuning, plus builders for the
// surfaces and runners the runner tests need (a small runner of the same build as the
// content's runner template).
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/context/GameSettings.h"
#include "game/runners/Stickman.h"

#include <string>
#include <vector>

namespace runners_test
{
using namespace engine;
using game::Stickman;

/// p_engine's runner tuning at the game's defaults (an engine's settings are zero until loaded).
inline void UseDefaultTuning(engine::Engine& p_engine)
{
    using game::GameSettings;
    GameSettings& settings = GameSettings::Instance(p_engine);
    settings.m_Acceleration = GameSettings::default_Acceleration;
    settings.m_MaxVelociy = GameSettings::default_MaxVelociy;
    settings.m_MaxVelocityOnFloor = GameSettings::default_MaxVelocityOnFloor;
    settings.m_GravityRate = GameSettings::default_GravityRate;
    settings.m_LineLifetime = GameSettings::default_LineLifetime;
    settings.m_LineDistanceTreshold = GameSettings::default_LineDistanceTreshold;
    settings.m_RampForce = GameSettings::default_RampForce;
}

class RunnerWorld
{
  public:
    static constexpr float FOOT_RADIUS = 0.2f;

    RunnerWorld()
    {
        UseDefaultTuning(engine);
        engine.SetRethrowCallbackErrors(true);
        Layers& layers = engine.GetLayers();
        layers.Define(8, "Line");
        layers.Define(9, "Floor");
        layers.Define(10, "PlayerCharacter");
        layers.Define(11, "Stickmen");
        // Released runners are not carried by the solid floor.
        Physics().SetLayerCollision(11, 9, false);
    }

    Physics2D& Physics() { return engine.GetSubsystem<Physics2D>(); }

    void Step(int p_steps = 1)
    {
        for (int i = 0; i < p_steps; ++i)
            engine.Tick(Time::FIXED_STEP);
    }

    GameObject& Line(const std::vector<Vec2>& p_points)
    {
        GameObject& object = engine.CreateObject("line");
        object.SetTag("Line");
        object.SetLayer(8);
        object.AddComponent<EdgeCollider2D>().SetPoints(p_points);
        return object;
    }

    GameObject& Box(const std::string& p_tag, int p_layer, Vec2 p_centre, Vec2 p_size)
    {
        GameObject& object = engine.CreateObject(p_tag);
        object.SetTag(p_tag);
        object.SetLayer(p_layer);
        object.GetTransform().SetPosition(p_centre);
        object.AddComponent<BoxCollider2D>().SetSize(p_size);
        return object;
    }

    /// A solid floor whose top is at p_top.
    GameObject& SolidFloor(float p_top, float p_left = -50.0f, float p_right = 50.0f)
    {
        return Box("Floor", 9, {(p_left + p_right) * 0.5f, p_top - 1.0f}, {p_right - p_left, 2.0f});
    }

    /// A runner whose feet are at p_feet: capsule 0.5 x 0.8, foot circle at its bottom, the
    /// 0.8 unit run frame, mass 1, upright.
    Stickman& Runner(Vec2 p_feet, int p_layer = 10, Transform* p_parent = nullptr)
    {
        GameObject& object = engine.CreateObject("runner", p_parent);
        object.SetTag("Player");
        object.SetLayer(p_layer);
        object.GetTransform().SetPosition(Vec3{p_feet.x, p_feet.y + 0.4f, 0.0f});
        auto& body = object.AddComponent<Rigidbody2D>();
        body.SetMass(1.0f);
        body.SetFreezeRotation(true);
        body.SetGravityScale(game::GameSettings::Instance(engine).m_GravityRate);
        object.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 0.8f});
        object.AddComponent<SpriteRenderer>(
            engine.GetSubsystem<RenderSystem>().LoadSprite("art/runners/tovia_run_0"));
        GameObject& bottom = engine.CreateObject("Bottom", &object.GetTransform());
        bottom.SetLayer(p_layer);
        bottom.GetTransform().SetLocalPosition({0.0f, -0.4f + FOOT_RADIUS, 0.0f});
        bottom.AddComponent<CircleCollider2D>().SetRadius(FOOT_RADIUS);
        auto& stickman = object.AddComponent<Stickman>();
        stickman.m_Bottom = &bottom.GetTransform();
        return stickman;
    }

    /// Steps until p_done holds (at most p_limit steps); returns the steps taken or -1.
    template <typename F> int StepUntil(F&& p_done, int p_limit = 500)
    {
        for (int i = 1; i <= p_limit; ++i)
        {
            Step();
            if (p_done())
                return i;
        }
        return -1;
    }

    engine::Engine engine;
};

inline Rigidbody2D& BodyOf(Stickman& p_runner)
{
    return *p_runner.GetComponent<Rigidbody2D>();
}

} // namespace runners_test
