// The run reaches the level's pieces only through the level that holds them: each piece talks to
// the run its own level was handed, never to another run alive in the same process, and a level
// handed none (or whose run is gone) leaves its pieces out of every run.
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/context/Run.h"
#include "game/level/GoalPost.h"
#include "game/level/Level.h"
#include "game/level/Pod.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using game::Run;

// A run that writes down what the pieces ask of it; it has no runners to release.
class JournalRun : public Run
{
  public:
    std::vector<std::string> calls;
    bool paused = false;

    GameState State() const override { return GameState::GAME_RUNNING; }
    bool IsPaused() const override { return paused; }
    bool IsOverlayEnabled() const override { return false; }
    void SetIsOverlayEnabled(bool) override { calls.push_back("overlay"); }
    bool IsLost() const override { return false; }
    game::StickmenHandler* Stickmen() const override { return nullptr; }
    game::Level* GetLevel() const override { return nullptr; }
    void onGoal(game::Stickman*) override { calls.push_back("goal"); }
    game::Stickman& SpawnStickman(engine::Vec2, engine::Vec2) override
    {
        calls.push_back("spawn");
        throw std::runtime_error("this run has no runners");
    }
    void PauseAll() override { calls.push_back("pause all"); }
    void UnPauseAll() override { calls.push_back("unpause all"); }
};

// A level root with a goal post and a pod under it (the pod one object further down, as the
// builder's objects are not always direct children).
struct SmallLevel
{
    game::Level* level = nullptr;
    game::GoalPost* goal = nullptr;
    game::Pod* pod = nullptr;

    SmallLevel(engine::Engine& p_engine, const std::string& p_name)
    {
        engine::GameObject& root = p_engine.CreateObject(p_name);
        level = &root.AddComponent<game::Level>();
        goal = &p_engine.CreateObject("GoalPost", &root.GetTransform()).AddComponent<game::GoalPost>();
        engine::GameObject& holder = p_engine.CreateObject("Holder", &root.GetTransform());
        engine::GameObject& podObject = p_engine.CreateObject("Pod", &holder.GetTransform());
        podObject.SetTag("Pod");
        pod = &podObject.AddComponent<game::Pod>();
    }
};

struct RunPieces : ::testing::Test
{
    engine::Engine engine;
    engine::Collider2D* runner = nullptr;

    void SetUp() override
    {
        engine.SetRethrowCallbackErrors(true);
        engine::GameObject& object = engine.CreateObject("runner");
        object.SetTag("Player");
        runner = &object.AddComponent<engine::CircleCollider2D>();
    }

    JournalRun& NewRun(const std::string& p_name)
    {
        return engine.CreateObject(p_name).AddComponent<JournalRun>();
    }
};
} // namespace

TEST_F(RunPieces, EachPieceTalksToTheRunItsOwnLevelWasHanded)
{
    JournalRun& first = NewRun("first run");
    JournalRun& second = NewRun("second run");
    SmallLevel one(engine, "level one");
    SmallLevel two(engine, "level two");
    // A piece switched off when the run is handed gets it all the same.
    one.pod->GetGameObject().SetActive(false);
    one.level->SetRun(&first);
    two.level->SetRun(&second);
    one.pod->GetGameObject().SetActive(true);

    two.goal->OnTriggerEnter2D(*runner);
    EXPECT_EQ(second.calls, std::vector<std::string>{"goal"});
    EXPECT_TRUE(first.calls.empty()) << "the newer run must not take the other level's goal";

    EXPECT_THROW(one.pod->OnTriggerEnter2D(*runner), std::runtime_error);
    EXPECT_EQ(first.calls, std::vector<std::string>{"spawn"})
        << "the pod under a child object asks its own run";
    EXPECT_EQ(second.calls.size(), 1u);

    // The pod reads the pause of its own run.
    second.paused = true;
    two.pod->OnTriggerEnter2D(*runner);
    EXPECT_EQ(second.calls.size(), 1u) << "a paused run releases no runner";
}

TEST_F(RunPieces, ALevelWithoutARunOrWhoseRunIsGoneKeepsItsPiecesOutOfEveryRun)
{
    JournalRun& bystander = NewRun("another run");
    JournalRun& handed = NewRun("handed run");
    SmallLevel none(engine, "no run");
    SmallLevel orphan(engine, "orphan");
    orphan.level->SetRun(&handed);
    engine.Destroy(handed.GetGameObject());
    engine.Tick(0.02);

    for (SmallLevel* level : {&none, &orphan})
    {
        level->goal->OnTriggerEnter2D(*runner);
        level->pod->OnTriggerEnter2D(*runner);
        EXPECT_THROW(level->pod->Spawn({0.0f, 1.0f}), std::logic_error) << "no run to release a runner into";
    }
    EXPECT_TRUE(bystander.calls.empty());

    // Handing null takes the run back.
    SmallLevel taken(engine, "taken");
    taken.level->SetRun(&bystander);
    taken.level->SetRun(nullptr);
    taken.goal->OnTriggerEnter2D(*runner);
    EXPECT_TRUE(bystander.calls.empty());
}
