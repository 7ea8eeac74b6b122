// The level at run time: bounds, pod count, free space and the pods' own life.
#include "game/level/Level.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/level/Pod.h"
#include "game/level/Ramp.h"

#include <gtest/gtest.h>

using namespace game;

namespace
{
// One sprite shared by the tests. Its 100 by 100 pixels cover one unit each way, which is where
// the half-unit margins in the expected bounds come from.
engine::SpritePtr UnitSprite()
{
    static engine::SpritePtr sprite =
        engine::Sprite::Create(engine::Texture::FromImage(engine::Image(100, 100), "unit"));
    return sprite;
}
} // namespace

TEST(Level, BoundsCoverActiveSpritesAndTheRootForEverythingElse)
{
    engine::Engine engine;
    engine::GameObject& root = engine.CreateObject("Level");
    root.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    Level& level = root.AddComponent<Level>();
    // With no sprite below it, the level is a box of no size at the root's position, not at the
    // world origin.
    engine::Bounds empty = level.CalculateBounds();
    EXPECT_EQ(empty.center, (engine::Vec3{3.0f, 1.0f, 0.0f}));
    EXPECT_EQ(empty.Size(), (engine::Vec3{}));

    engine::GameObject& far = engine.CreateObject("Far", &root.GetTransform());
    far.GetTransform().SetPosition({10.0f, -2.0f, 0.0f});
    far.AddComponent<engine::SpriteRenderer>(UnitSprite());
    engine::GameObject& hidden = engine.CreateObject("Hidden", &root.GetTransform());
    hidden.GetTransform().SetPosition({-50.0f, 0.0f, 0.0f});
    hidden.AddComponent<engine::SpriteRenderer>(UnitSprite());
    // An inactive sprite must not stretch the box; if it counted, the left edge would lie beyond
    // -50.
    hidden.SetActive(false);
    engine::GameObject& bare = engine.CreateObject("Bare", &far.GetTransform());
    bare.GetTransform().SetPosition({40.0f, 40.0f, 0.0f}); // no renderer: counts as the root

    engine::Bounds bounds = level.CalculateBounds();
    // The far sprite covers x 9.5 to 10.5 and y -2.5 to -1.5. The root's point (3, 1) supplies the
    // other two edges, so the box runs from (3, -2.5) to (10.5, 1).
    EXPECT_FLOAT_EQ(bounds.Min().x, 3.0f);
    EXPECT_FLOAT_EQ(bounds.Max().x, 10.5f);
    EXPECT_FLOAT_EQ(bounds.Min().y, -2.5f);
    EXPECT_FLOAT_EQ(bounds.Max().y, 1.0f);

    // The first tick starts the level, which stores its bounds; moving the sprite afterwards must
    // not change what GetBounds returns.
    engine.Tick(0.02);
    far.GetTransform().SetPosition({30.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(level.GetBounds().Max().x, 10.5f) << "computed once at start";
    EXPECT_TRUE(level.IsSpaceEmpty({5.0f, 0.0f})) << "no ramp registered";
}

TEST(Level, PodCountIsTheTagOfDirectChildrenAndEnablePodsReachesTheirComponents)
{
    engine::Engine engine;
    engine::GameObject& root = engine.CreateObject("Level");
    Level& level = root.AddComponent<Level>();
    engine::GameObject& pod = engine.CreateObject("Pod", &root.GetTransform());
    pod.SetTag("Pod");
    Pod& component = pod.AddComponent<Pod>();
    // Has the tag but no Pod component: it counts as a pod, and EnablePods has to cope with
    // finding nothing to switch on it.
    engine.CreateObject("Tagged only", &root.GetTransform()).SetTag("Pod");
    engine::GameObject& nested = engine.CreateObject("Nested", &pod.GetTransform());
    nested.SetTag("Pod");
    Pod& deep = nested.AddComponent<Pod>();
    engine.CreateObject("Untagged", &root.GetTransform()).AddComponent<Pod>();
    // The two are "Pod" and "Tagged only". The nested pod is a grandchild, and the untagged object
    // has the component without the tag.
    EXPECT_EQ(level.GetPodCount(), 2);

    level.EnablePods(false);
    EXPECT_FALSE(component.IsEnabled());
    EXPECT_TRUE(deep.IsEnabled()) << "only direct children";
    level.EnablePods(true);
    EXPECT_TRUE(component.IsEnabled());
}

TEST(Pod, RemovesItselfTheFrameAfterItsPopAnimationEnded)
{
    engine::Engine engine;
    // The reference is tested as a bool below: true while the object lives, false once it has been
    // destroyed.
    engine::Ref<engine::GameObject> object(engine.CreateObject("Pod"));
    Pod& pod = object->AddComponent<Pod>();
    EXPECT_TRUE(pod.IsActive());
    // A tick alone must not remove a pod that has not popped.
    engine.Tick(0.02);
    EXPECT_TRUE(object);
    EXPECT_TRUE(object->InvokeOperation("OnPopAnimEnd")) << "the animation event reaches the pod by name";
    EXPECT_FALSE(pod.IsActive());
    // The event only marks the pod as inactive; the object itself goes during the next tick.
    engine.Tick(0.02);
    EXPECT_FALSE(object);
}

TEST(Level, SpaceIsTakenOnlyInsideARegisteredRamp)
{
    engine::Engine engine;
    Level& level = engine.CreateObject("Level").AddComponent<Level>();
    engine::GameObject& rampObject = engine.CreateObject("Ramp");
    // Centred on (4, 0) with size 2 by 1, the ramp covers x 3 to 5 and y -0.5 to 0.5, so (5, 0.5)
    // is its corner and x 5.1 lies just outside.
    rampObject.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    rampObject.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 1.0f});
    Ramp& ramp = rampObject.AddComponent<Ramp>();
    EXPECT_TRUE(level.IsSpaceEmpty({4.0f, 0.0f})) << "not registered yet";
    // No tick runs in this test, so the ramp has not started and is registered by hand.
    level.AddRamp(ramp);
    EXPECT_FALSE(level.IsSpaceEmpty({4.0f, 0.0f}));
    EXPECT_FALSE(level.IsSpaceEmpty({5.0f, 0.5f})) << "the edge belongs to the ramp";
    EXPECT_TRUE(level.IsSpaceEmpty({5.1f, 0.0f}));
}

TEST(Level, ARampAnywhereUnderTheLevelRegistersItselfAtItsStart)
{
    engine::Engine engine;
    engine::GameObject& root = engine.CreateObject("Level");
    Level& level = root.AddComponent<Level>();
    // The extra object in between makes the ramp a grandchild, so looking only at its direct
    // parent would not find the level.
    engine::GameObject& group = engine.CreateObject("Pieces", &root.GetTransform());
    engine::GameObject& rampObject = engine.CreateObject("Ramp", &group.GetTransform());
    rampObject.GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    rampObject.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 1.0f});
    rampObject.AddComponent<Ramp>();
    // A ramp outside any level has nowhere to register and is simply left alone.
    engine::GameObject& loose = engine.CreateObject("LooseRamp");
    loose.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    loose.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 1.0f});
    loose.AddComponent<Ramp>();
    EXPECT_TRUE(level.IsSpaceEmpty({4.0f, 0.0f})) << "not started yet";
    // Starting the components is what registers the ramp; before this tick the same point still
    // counted as empty.
    engine.Tick(0.02);
    EXPECT_FALSE(level.IsSpaceEmpty({4.0f, 0.0f}));
    // This is the centre of the loose ramp, so it would be taken if that ramp had found its way
    // into the level.
    EXPECT_TRUE(level.IsSpaceEmpty({10.0f, 0.0f}));
}
