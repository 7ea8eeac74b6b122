/*
 * Checks the layer and sorting setup by its effect in small physics scenes. Each test applies the
 * project settings to a new engine before it makes any body, then drops circles on a box and looks
 * where they end after 100 steps of 0.02, two seconds in all. The expected heights follow from the
 * sizes: a box 1 high centred on 0 has its top at 0.5, and a circle of radius 0.3 resting on it
 * has its centre at 0.8.
 */
#include "content/ProjectSettings.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ProjectSettings, ReleasedRunnersFallThroughTheSolidFloorAndTheLeadStandsOnIt)
{
    Engine engine;
    content::ApplyProjectSettings(engine);
    EXPECT_EQ(engine.GetLayers().NameToLayer("Line"), content::LAYER_LINE);
    EXPECT_EQ(engine.GetLayers().NameToLayer("Stickmen"), content::LAYER_STICKMEN);

    GameObject& floor = engine.CreateObject("SolidFloor");
    floor.SetLayer(content::LAYER_FLOOR);
    floor.AddComponent<BoxCollider2D>().SetSize({20.0f, 1.0f});

    // Both bodies are the same but for the layer, so a different ending can come only from the
    // layer settings.
    auto drop = [&](const char* p_name, int p_layer) -> Transform&
    {
        GameObject& body = engine.CreateObject(p_name);
        body.SetLayer(p_layer);
        body.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
        body.AddComponent<Rigidbody2D>();
        body.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        return body.GetTransform();
    };
    Transform& lead = drop("Lead", content::LAYER_PLAYER_CHARACTER);
    Transform& released = drop("Released", content::LAYER_STICKMEN);
    for (int i = 0; i < 100; ++i)
        engine.Tick(0.02);
    EXPECT_NEAR(lead.Position().y, 0.8f, 0.05f) << "resting on the floor";
    // Far below the floor's underside at -0.5, so a body that merely sank in a little does not
    // count as fallen.
    EXPECT_LT(released.Position().y, -5.0f) << "fell through";
}

TEST(ProjectSettings, ReleasedRunnersPassThroughEachOtherAndAreDrawnAboveLines)
{
    Engine engine;
    content::ApplyProjectSettings(engine);
    GameObject& line = engine.CreateObject("Line");
    line.SetLayer(content::LAYER_LINE);
    line.AddComponent<BoxCollider2D>().SetSize({20.0f, 1.0f});
    // Two released runners, one dropped onto the other: the upper one must end on the line, not
    // on the lower runner's head.
    auto drop = [&](float p_y) -> Transform&
    {
        GameObject& body = engine.CreateObject("Released");
        body.SetLayer(content::LAYER_STICKMEN);
        body.GetTransform().SetPosition({0.0f, p_y, 0.0f});
        body.AddComponent<Rigidbody2D>();
        body.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        return body.GetTransform();
    };
    // Starts where it will rest, 0.5 plus 0.3, directly under the other one.
    Transform& lower = drop(0.8f);
    Transform& upper = drop(2.0f);
    for (int i = 0; i < 100; ++i)
        engine.Tick(0.02);
    EXPECT_NEAR(lower.Position().y, 0.8f, 0.05f);
    // If the two collided, the upper would stop at about 1.4, one diameter higher, well outside
    // the tolerance.
    EXPECT_NEAR(upper.Position().y, 0.8f, 0.05f) << "fell through the other runner onto the line";

    auto& render = engine.GetSubsystem<RenderSystem>();
    EXPECT_LT(render.SortingLayerValue("Line"), render.SortingLayerValue("Stickmen"));
}
