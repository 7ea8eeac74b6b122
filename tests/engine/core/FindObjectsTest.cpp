#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
class Named : public Component
{
  public:
    explicit Named(std::string p_name) : name(std::move(p_name)) {}
    std::string name;
};
class Special : public Named
{
  public:
    using Named::Named;
};
class Other : public Component
{
};

template <typename T> std::vector<std::string> Names(const Engine& p_engine)
{
    std::vector<std::string> names;
    for (T* found : p_engine.FindObjectsOfType<T>())
        names.push_back(found->name);
    return names;
}
using Names_ = std::vector<std::string>;
} // namespace

// The engine keeps the components of each type it was asked for; the answers must stay those
// of a walk over every component: creation order, derived types, no destroyed or inactive ones.
TEST(FindObjectsOfType, KeepsUpWithCreationDestructionAndActivation)
{
    Engine engine;
    engine.CreateObject("a").AddComponent<Named>("a");
    GameObject& b = engine.CreateObject("b");
    b.AddComponent<Special>("b");
    b.AddComponent<Other>();
    // Asked for once before more are made: later ones join the kept lists.
    EXPECT_EQ(Names<Named>(engine), (Names_{"a", "b"}));
    EXPECT_EQ(Names<Special>(engine), (Names_{"b"}));
    GameObject& c = engine.CreateObject("c");
    c.AddComponent<Named>("c");
    GameObject& d = engine.CreateObject("d", &c.GetTransform());
    d.AddComponent<Special>("d");
    EXPECT_EQ(Names<Named>(engine), (Names_{"a", "b", "c", "d"}));
    EXPECT_EQ(Names<Special>(engine), (Names_{"b", "d"}));
    EXPECT_EQ(engine.FindObjectsOfType<Other>().size(), 1u);

    // Inactive objects (and their children) are left out, and come back.
    c.SetActive(false);
    EXPECT_EQ(Names<Named>(engine), (Names_{"a", "b"}));
    c.SetActive(true);
    EXPECT_EQ(Names<Special>(engine), (Names_{"b", "d"}));

    // Destroyed after the frame; the lists go on in order, and take newcomers after it.
    engine.Destroy(b);
    engine.Tick(0.01);
    EXPECT_EQ(Names<Named>(engine), (Names_{"a", "c", "d"}));
    EXPECT_EQ(Names<Special>(engine), (Names_{"d"}));
    EXPECT_TRUE(engine.FindObjectsOfType<Other>().empty());
    engine.CreateObject("e").AddComponent<Special>("e");
    // A component destroyed on its own, its object staying: gone as soon as it is marked.
    GameObject& f = engine.CreateObject("f");
    Component& lone = f.AddComponent<Named>("f");
    engine.Destroy(lone);
    EXPECT_EQ(Names<Named>(engine), (Names_{"a", "c", "d", "e"}));
    engine.Tick(0.01);
    EXPECT_EQ(Names<Named>(engine), (Names_{"a", "c", "d", "e"}));
    EXPECT_EQ(Names<Special>(engine), (Names_{"d", "e"}));
}

TEST(FindObjectsOfType, FirstAskedAfterScenesChanged)
{
    Engine engine;
    engine.RegisterScene(0, "first", [](Engine& e, Scene&) { e.CreateObject("x").AddComponent<Named>("x"); });
    engine.RegisterScene(1, "second",
                         [](Engine& e, Scene&) { e.CreateObject("y").AddComponent<Special>("y"); });
    engine.LoadScene(0);
    engine.Tick(0.01);
    EXPECT_EQ(Names<Named>(engine), (Names_{"x"}));
    engine.LoadScene(1);
    engine.Tick(0.01);
    // Named was kept through the unload; Special is asked for the first time only now.
    EXPECT_EQ(Names<Named>(engine), (Names_{"y"}));
    EXPECT_EQ(Names<Special>(engine), (Names_{"y"}));
}
