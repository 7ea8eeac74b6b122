/*
 * Registers scenes as builder callbacks, requests loads and unloads, and ticks the engine to let
 * them take effect. Counter reports destruction through an int owned by the test, while Keeper
 * records the surviving instance in a static, which tests in one process share. The checks follow
 * which objects outlive a load, when listeners are called and which scene owns an object after
 * reparenting.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
class Counter : public Component
{
  public:
    // The int is held by reference, so it must live until the component has been destroyed.
    explicit Counter(int& p_destroyed) : m_destroyed(p_destroyed) {}
    void OnDestroy() override { ++m_destroyed; }

  private:
    int& m_destroyed;
};

// A persistent singleton in the style of the game's managers: a later copy removes itself.
class Keeper : public Component
{
  public:
    static inline Keeper* s_instance = nullptr;
    void Awake() override
    {
        if (s_instance != nullptr && s_instance != this)
        {
            // Destroy only marks the object, so the early return is what keeps this copy from
            // taking over s_instance and becoming persistent.
            GetEngine().Destroy(GetGameObject());
            return;
        }
        s_instance = this;
        GetEngine().DontDestroyOnLoad(GetGameObject());
    }
    void OnDestroy() override
    {
        // The rejected copy passes through here as well; without the comparison it would clear the
        // pointer to the keeper that survives.
        if (s_instance == this)
            s_instance = nullptr;
    }
};
} // namespace

TEST(Scenes, SingleLoadKeepsPersistentObjectsAndDropsTheRest)
{
    Engine engine;
    int destroyed = 0;
    engine.RegisterScene(0, "first",
                         [&](Engine& e, Scene&)
                         {
                             e.CreateObject("Keeper").AddComponent<Keeper>();
                             e.CreateObject("Scenery").AddComponent<Counter>(destroyed);
                         });
    engine.RegisterScene(1, "second",
                         [&](Engine& e, Scene&)
                         {
                             e.CreateObject("Keeper").AddComponent<Keeper>(); // the later copy
                             e.CreateObject("Other");
                         });
    std::vector<std::string> loaded;
    engine.AddSceneLoadedListener([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });

    engine.LoadScene(0);
    engine.Tick(0.01);
    Keeper* first = Keeper::s_instance;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(engine.Find("Scenery"), nullptr);

    engine.LoadScene(1);
    EXPECT_NE(engine.Find("Scenery"), nullptr) << "loads wait for the end of the frame";
    engine.Tick(0.01);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine.Find("Scenery"), nullptr);
    EXPECT_NE(engine.Find("Other"), nullptr);
    EXPECT_EQ(Keeper::s_instance, first) << "the first keeper survives, the copy removed itself";
    EXPECT_EQ(engine.ActiveScene().Name(), "second");
    int keepers = 0;
    // The count tells two failures apart: 0 would mean that the persistent keeper was lost or not
    // listed, 2 that the later copy stayed.
    for (Scene* scene : engine.LoadedScenes())
        for (GameObject* root : scene->RootObjects())
            keepers += root->GetName() == "Keeper";
    EXPECT_EQ(keepers, 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"first", "second"}));
}

TEST(Scenes, AdditiveLoadAndAsyncUnload)
{
    Engine engine;
    engine.RegisterScene(3, "action", [](Engine& e, Scene&) { e.CreateObject("Player"); });
    engine.RegisterScene(7, "debug", [](Engine& e, Scene&) { e.CreateObject("Panel"); });
    engine.LoadScene(3);
    engine.Tick(0.01);
    engine.LoadScene(7, LoadSceneMode::Additive);
    engine.Tick(0.01);
    EXPECT_NE(engine.Find("Player"), nullptr);
    EXPECT_NE(engine.Find("Panel"), nullptr);
    EXPECT_EQ(engine.ActiveScene().Index(), 3) << "an additive load leaves the active scene";

    auto operation = engine.UnloadSceneAsync(7);
    // The handle comes back before any unloading happens; isDone turns true in the tick that
    // removes the scene's objects.
    EXPECT_FALSE(operation->isDone);
    engine.Tick(0.01);
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(engine.Find("Panel"), nullptr);
    EXPECT_NE(engine.Find("Player"), nullptr);
}

TEST(Scenes, ListenerWithOwnerGoesAwayWithIt)
{
    Engine engine;
    engine.RegisterScene(0, "s", [](Engine&, Scene&) {});
    int calls = 0;
    GameObject& owner = engine.CreateObject("owner");
    // Passing the owner ties the listener to that object. The load removes the owner before
    // listeners are told, so the count stays 0.
    engine.AddSceneLoadedListener([&](Scene&, LoadSceneMode) { ++calls; }, &owner);
    engine.LoadScene(0); // the owner lives in the untitled scene, which this load removes
    engine.Tick(0.01);
    EXPECT_EQ(calls, 0);
}

TEST(Scenes, ReparentingAcrossScenesMovesOwnership)
{
    Engine engine;
    engine.RegisterScene(1, "s", [](Engine& e, Scene&) { e.CreateObject("Holder"); });
    engine.LoadScene(1);
    engine.Tick(0.01);
    GameObject& keeper = engine.CreateObject("Persistent");
    engine.DontDestroyOnLoad(keeper);
    GameObject& item = engine.CreateObject("Item");
    // Item starts out in scene 1 and moves to the persistent scene with its new parent, so loading
    // scene 1 again does not remove it.
    item.GetTransform().SetParent(&keeper.GetTransform());
    EXPECT_EQ(item.GetScene().Index(), Scene::PERSISTENT_INDEX);
    engine.LoadScene(1);
    engine.Tick(0.01);
    EXPECT_NE(engine.Find("Item"), nullptr);
}
