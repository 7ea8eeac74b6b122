#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

// A registered collider's shapes changing in place: rebuilt, trimmed, extended, replaced, or
// given a new material.

namespace engine
{

void Physics2D::RebuildCollider(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    // Newest first: Box2D keeps a body's fixtures newest first and walks the list to find the
    // one going, so oldest first would walk all of them for each.
    for (auto it = state.fixtures.rbegin(); it != state.fixtures.rend(); ++it)
        m_impl->fixtures.DestroyFixture(*it);
    state.fixtures.clear();
    m_impl->fixtures.CreateAllFixtures(p_collider);
    if (state.rigidbody != nullptr)
        ApplyMass(*state.rigidbody);
}

void Physics2D::RemoveShapes(Collider2D& p_collider, size_t p_front, size_t p_back)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    for (; p_front > 0 && !state.fixtures.empty(); --p_front)
    {
        m_impl->fixtures.DestroyFixture(state.fixtures.front());
        state.fixtures.pop_front();
    }
    for (; p_back > 0 && !state.fixtures.empty(); --p_back)
    {
        m_impl->fixtures.DestroyFixture(state.fixtures.back());
        state.fixtures.pop_back();
    }
    if (state.rigidbody != nullptr)
        ApplyMass(*state.rigidbody);
}

void Physics2D::AppendShapes(Collider2D& p_collider, const std::vector<ColliderShape>& p_shapes)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    for (const ColliderShape& shape : p_shapes)
        state.fixtures.push_back(m_impl->fixtures.CreateFixture(p_collider, state, shape));
    if (state.rigidbody != nullptr)
        ApplyMass(*state.rigidbody);
}

void Physics2D::ReplaceShapes(Collider2D& p_collider, size_t p_first,
                              const std::vector<ColliderShape>& p_shapes)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    bool massChanged = false;
    for (size_t i = 0; i < p_shapes.size() && p_first + i < state.fixtures.size(); ++i)
    {
        b2Fixture*& fixture = state.fixtures[p_first + i];
        const ColliderShape& shape = p_shapes[i];
        // Only the neighbouring points changed: the edge keeps its place in the broad phase and
        // its contacts (ghost vertices play no part in bounds or proxies).
        if (fixture != nullptr && shape.kind == ColliderShape::Kind::SmoothSegment &&
            fixture->GetType() == b2Shape::e_edge)
        {
            b2EdgeShape edge;
            auto* current = static_cast<b2EdgeShape*>(fixture->GetShape());
            if (FixtureBuilder::SmoothEdge(p_collider, state.toBody, shape, edge) && current->m_oneSided &&
                current->m_vertex1 == edge.m_vertex1 && current->m_vertex2 == edge.m_vertex2)
            {
                current->m_vertex0 = edge.m_vertex0;
                current->m_vertex3 = edge.m_vertex3;
                continue;
            }
        }
        m_impl->fixtures.DestroyFixture(fixture);
        fixture = m_impl->fixtures.CreateFixture(p_collider, state, shape);
        massChanged = true;
    }
    if (massChanged && state.rigidbody != nullptr)
        ApplyMass(*state.rigidbody);
}

void Physics2D::UpdateMaterial(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    for (size_t i = 0; i < state.fixtures.size(); ++i)
    {
        b2Fixture* fixture = state.fixtures[i];
        if (fixture == nullptr)
            continue;
        fixture->SetFriction(p_collider.Friction());
        fixture->SetRestitution(p_collider.Bounciness());
    }
    // Contacts mix their material when they begin; ongoing ones take the new values now.
    for (b2ContactEdge* edge = state.body->GetContactList(); edge != nullptr; edge = edge->next)
    {
        Collider2D* a = ColliderOf(edge->contact->GetFixtureA());
        Collider2D* b = ColliderOf(edge->contact->GetFixtureB());
        if (a == &p_collider || b == &p_collider)
        {
            edge->contact->ResetFriction();
            edge->contact->ResetRestitution();
        }
    }
    // Density: fixtures keep their share (capsule circles carry half).
    {
        std::vector<ColliderShape>& shapes = m_impl->fixtures.scratch;
        shapes.clear();
        BuildShapesOf(p_collider, shapes);
        bool changed = false;
        for (size_t i = 0; i < state.fixtures.size() && i < shapes.size(); ++i)
        {
            b2Fixture* fixture = state.fixtures[i];
            if (fixture == nullptr)
                continue;
            float density = p_collider.Density() * shapes[i].densityScale;
            density = std::isfinite(density) && density > 0.0f ? density : 0.0f;
            if (fixture->GetDensity() != density)
            {
                fixture->SetDensity(density);
                changed = true;
            }
        }
        if (changed && state.body->GetType() == b2_dynamicBody)
        {
            state.body->ResetMassData();
            if (state.rigidbody != nullptr)
                ApplyMass(*state.rigidbody);
        }
    }
}

} // namespace engine
