/*
 * Checks which character a bomb's overlay shows and what happens when runners touch the bomb. The
 * choice has two steps: a seed becomes a roll from 0 to 10, and the roll becomes one of the
 * characters other than the current one. The last test follows the whole course: entry into the
 * trigger, one overlay under the canvas, the explosion event that removes the bomb, and the end of
 * the animation that removes the overlay.
 */
#include "game/level/IdolBomb.h"

#include "game/level/BombEffect.h"
#include "game/runners/RunnerWorld.h"

#include <gtest/gtest.h>
#include <set>

using namespace runners_test;
using game::CharacterId;
using game::IdolBomb;

TEST(IdolBomb, TheOverlayNeverShowsTheCurrentCharacter)
{
    struct Case
    {
        CharacterId current;
        int lowest;
        // The ids run from 0 to 11. Tovia is 0 and Quesse is 11, so leaving them out moves the
        // lowest or highest pick; Fio lies between, so both ends stay.
        int highest;
    } cases[] = {{CharacterId::Tovia, 1, 11}, {CharacterId::Quesse, 0, 10}, {CharacterId::Fio, 0, 11}};
    for (const Case& c : cases)
    {
        std::set<int> picks;
        for (int roll = 0; roll <= 10; ++roll)
            picks.insert(static_cast<int>(IdolBomb::PickOther(c.current, roll)));
        // Eleven rolls with eleven different picks: each other character has exactly one roll.
        EXPECT_EQ(picks.size(), 11u);
        EXPECT_EQ(picks.count(static_cast<int>(c.current)), 0u);
        EXPECT_EQ(*picks.begin(), c.lowest);
        EXPECT_EQ(*picks.rbegin(), c.highest);
    }
}

TEST(IdolBomb, ThePictureRepeatsWithTheRunAndSpreadsEvenlyOverTheOthers)
{
    // Each roll as often as the others over many seeds.
    int counts[11] = {};
    // 11000 seeds over 11 rolls should give about 1000 each. The seeds are fixed, so the counts
    // are the same in every test run.
    for (std::uint64_t seed = 0; seed < 11000; ++seed)
        ++counts[IdolBomb::Roll(seed)];
    for (int roll = 0; roll < 11; ++roll)
        EXPECT_NEAR(counts[roll], 1000, 120) << "roll " << roll;

    // A bomb started on the same frame at the same place picks the same picture; the frames a
    // run starts on and the places of its bombs vary it.
    auto pick = [](int p_frames, Vec2 p_at)
    {
        // A new world for each call, so an equal pick can come only from the frame count and the
        // position.
        RunnerWorld world;
        world.Step(p_frames);
        GameObject& object = world.engine.CreateObject("bomb");
        object.GetTransform().SetPosition(p_at);
        auto& bomb = object.AddComponent<IdolBomb>();
        // The character is chosen when the bomb starts, so it can be read only after this step.
        world.Step();
        return bomb.IdolCharacter();
    };
    std::set<CharacterId> seen;
    for (int frames = 0; frames < 4; ++frames)
        for (float x : {3.0f, 10.5f, 42.0f})
        {
            CharacterId first = pick(frames, {x, 1.5f});
            EXPECT_EQ(pick(frames, {x, 1.5f}), first) << frames << " frames, x " << x;
            seen.insert(first);
        }
    EXPECT_GE(seen.size(), 4u);
}

TEST(IdolBomb, TwoRunnersInOneStepStartOneOverlayAndTheExplosionRemovesTheBomb)
{
    RunnerWorld world;
    world.Physics().SetGravity({0.0f, 0.0f});
    // Registered before any collision, because the bomb creates its overlay from this template.
    world.engine.GetResources().RegisterTemplate("Level/BombEffect", [](GameObject& p_root)
                                                 { p_root.AddComponent<game::BombEffect>(); });
    GameObject& canvas = world.engine.CreateObject("Canvas");
    // A Ref becomes false once its object is destroyed, which is how the removal is checked below.
    Ref<GameObject> bombObject(world.engine.CreateObject("bomb"));
    auto& trigger = bombObject->AddComponent<CircleCollider2D>();
    trigger.SetRadius(0.5f);
    trigger.SetIsTrigger(true);
    auto& bomb = bombObject->AddComponent<IdolBomb>();
    world.Runner({-3.0f, -0.4f});
    world.Runner({3.0f, -0.4f}, 11);
    world.Step();
    EXPECT_NE(bomb.IdolCharacter(), CharacterId::Tovia);

    // Both runners are moved before a single step, so both enter the trigger in that same step.
    for (Transform* runner : {&world.engine.FindObjectsOfType<Stickman>()[0]->GetTransform(),
                              &world.engine.FindObjectsOfType<Stickman>()[1]->GetTransform()})
        runner->SetPosition(Vec3{0.0f, 0.0f, 0.0f});
    world.Step();
    EXPECT_TRUE(bomb.IsCollided());
    ASSERT_EQ(canvas.GetTransform().ChildCount(), 1u) << "one overlay";
    auto* effect = canvas.GetTransform().GetChild(0).GetGameObject().GetComponent<game::BombEffect>();
    ASSERT_NE(effect, nullptr);
    // Fires the animation's event by hand. The bomb goes with the next step, while the overlay
    // stays until its animation ends.
    EXPECT_TRUE(canvas.GetTransform().GetChild(0).GetGameObject().InvokeOperation("OnExplodeEvent"));
    world.Step();
    EXPECT_FALSE(bombObject);
    effect->OnAnimationEnd();
    world.Step();
    EXPECT_EQ(canvas.GetTransform().ChildCount(), 0u);
}
