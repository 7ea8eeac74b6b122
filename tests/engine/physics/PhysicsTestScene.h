/*
 * Sets up objects with colliders, runs the simulation in fixed steps and records contact callbacks
 * as text. A test creates objects through the builders, adds a ContactLog to those it watches,
 * calls Step and reads the log. The builders return references to objects created by the engine,
 * so these must not be used after the engine or the object is gone.
 */
#pragma once
// Small builders and a callback recorder shared by the physics tests.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace physics_test
{
using namespace engine;

// Writes "trigger+other", "trigger-other", "hit+other", "hit-other" for every event it gets.
class ContactLog : public Component
{
  public:
    void OnTriggerEnter2D(Collider2D& p_other) override
    {
        Write("trigger+", p_other);
        // The entry is written before the hook runs, so an exit caused by the hook cannot be
        // logged ahead of its enter.
        if (onTriggerEnter)
            onTriggerEnter(p_other);
    }
    void OnTriggerExit2D(Collider2D& p_other) override { Write("trigger-", p_other); }
    void OnCollisionEnter2D(Collision2D& p_collision) override
    {
        Write("hit+", p_collision.GetCollider());
        // Overwritten by each collision enter, so it holds the latest one only; contacts is empty
        // until the first.
        lastEnter = {p_collision.Contacts(), p_collision.RelativeVelocity()};
        if (onCollisionEnter)
            onCollisionEnter(p_collision);
    }
    void OnCollisionExit2D(Collision2D& p_collision) override { Write("hit-", p_collision.GetCollider()); }

    int Count(const std::string& p_entry) const
    {
        // Matches the whole entry: "trigger+runner" does not count "trigger+runnerFeet".
        return static_cast<int>(std::count(entries.begin(), entries.end(), p_entry));
    }

    struct EnterData
    {
        std::vector<ContactPoint2D> contacts;
        Vec2 relativeVelocity;
    };
    std::vector<std::string> entries;
    EnterData lastEnter;
    std::function<void(Collider2D&)> onTriggerEnter;
    std::function<void(Collision2D&)> onCollisionEnter;

  private:
    void Write(const char* p_kind, Collider2D& p_other)
    {
        entries.push_back(p_kind + p_other.GetGameObject().GetName());
    }
};

inline void Step(Engine& p_engine, int p_steps = 1)
{
    // One fixed step per Tick, so results depend on the number of steps and not on real time.
    for (int i = 0; i < p_steps; ++i)
        p_engine.Tick(Time::FIXED_STEP);
}

inline GameObject& StaticBox(Engine& p_engine, const std::string& p_name, Vec2 p_position, Vec2 p_size,
                             bool p_trigger = false)
{
    // No Rigidbody2D is added, which is what makes the box static.
    GameObject& object = p_engine.CreateObject(p_name);
    object.GetTransform().SetPosition(p_position);
    auto& box = object.AddComponent<BoxCollider2D>();
    box.SetSize(p_size);
    box.SetIsTrigger(p_trigger);
    return object;
}

inline GameObject& Ball(Engine& p_engine, const std::string& p_name, Vec2 p_position, float p_radius = 0.5f)
{
    GameObject& object = p_engine.CreateObject(p_name);
    object.GetTransform().SetPosition(p_position);
    object.AddComponent<Rigidbody2D>();
    object.AddComponent<CircleCollider2D>().SetRadius(p_radius);
    return object;
}

inline GameObject& Edge(Engine& p_engine, const std::string& p_name, const std::vector<Vec2>& p_points)
{
    GameObject& object = p_engine.CreateObject(p_name);
    // The object's position is left alone, so tests can treat the points as world coordinates.
    object.AddComponent<EdgeCollider2D>().SetPoints(p_points);
    return object;
}

inline Rigidbody2D& BodyOf(GameObject& p_object)
{
    // The object must have a Rigidbody2D, because the pointer is dereferenced without a check.
    return *p_object.GetComponent<Rigidbody2D>();
}

inline Vec2 PositionOf(GameObject& p_object)
{
    return p_object.GetTransform().Position().XY();
}

} // namespace physics_test
