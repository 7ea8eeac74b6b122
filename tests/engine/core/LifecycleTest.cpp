/*
 * Drives an Engine frame by frame with Tick and compares the component callbacks it makes with
 * expected journals. Recorder and CoroutineRecorder append one line per callback to a vector owned
 * by the test. The step lengths matter: 0.02 of scaled time gives one fixed step, while a first
 * tick of 0.01 gives none. Creation, activation and Destroy act partly at once and partly in the
 * next Tick, so the position of each Tick between the checks is part of what is tested.
 */
#include "engine/core/Engine.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// Records every callback it receives into a shared journal.
class Recorder : public Component
{
  public:
    // Holds the journal by reference, so the vector must outlive the component. The name prefixes
    // each entry, which lets several recorders share one journal and still be told apart.
    Recorder(std::vector<std::string>& p_journal, std::string p_name)
        : m_journal(p_journal), m_name(std::move(p_name))
    {
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override
    {
        // The entry is written before the hook runs, so whatever the hook causes is journaled
        // after this component's own Update.
        Log("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

    // Empty unless a test sets it; it runs test code in the middle of the engine's update pass,
    // where creating and destroying objects is delicate.
    std::function<void(Recorder&)> onUpdate;

  private:
    // Joins name and callback with a dot, as in "a.Awake"; the expected journals and the Without
    // filters rely on this form.
    void Log(const char* p_what) { m_journal.push_back(m_name + "." + p_what); }
    std::vector<std::string>& m_journal;
    std::string m_name;
};

// Shows where a coroutine resumes relative to Update and LateUpdate. Its entries carry no name, so
// it suits a journal with a single component.
class CoroutineRecorder : public Component
{
  public:
    explicit CoroutineRecorder(std::vector<std::string>& p_journal) : m_journal(p_journal) {}
    // The expected journal has co:begin ahead of the first Update, so the coroutine body runs up
    // to its first wait before the update pass begins.
    void Start() override { StartCoroutine(Run()); }
    void Update() override { m_journal.push_back("Update"); }
    void LateUpdate() override { m_journal.push_back("LateUpdate"); }

  private:
    Coroutine Run()
    {
        m_journal.push_back("co:begin");
        // Suspends until the next frame, where the resumption comes after that frame's Update and
        // before its LateUpdate.
        co_await NextFrame{};
        m_journal.push_back("co:resumed");
    }
    std::vector<std::string>& m_journal;
};

// Keeps the order of the entries and drops those containing the text anywhere, not just at the
// start. A filter therefore has to be distinctive: "c." would also remove "vc.Awake".
std::vector<std::string> Without(const std::vector<std::string>& p_journal, const std::string& p_what)
{
    std::vector<std::string> result;
    for (const auto& line : p_journal)
        if (line.find(p_what) == std::string::npos)
            result.push_back(line);
    return result;
}
} // namespace

TEST(Lifecycle, CallbacksRunInEngineOrder)
{
    std::vector<std::string> journal; // outlives the engine, whose teardown still reports
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& object = engine.CreateObject("a");
    object.AddComponent<Recorder>(journal, "a");
    // On an active object AddComponent runs Awake and OnEnable before it returns, while Start
    // waits for the next tick.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    engine.Tick(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate",
                                                 "a.Update", "a.LateUpdate"}));
    journal.clear();
    engine.Destroy(object);
    EXPECT_TRUE(journal.empty()) << "Destroy only marks";
    engine.Tick(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
        << "a marked object gets no further callbacks and is removed after the step";
    EXPECT_EQ(engine.Find("a"), nullptr);
}

TEST(Lifecycle, CoroutinesRunBetweenUpdateAndLateUpdate)
{
    std::vector<std::string> journal;
    Engine engine;
    engine.CreateObject("c").AddComponent<CoroutineRecorder>(journal);
    engine.Tick(0.01); // no fixed step yet
    engine.Tick(0.01);
    // The first frame contributes co:begin, Update, LateUpdate; the second contributes Update,
    // co:resumed, LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"co:begin", "Update", "LateUpdate", "Update", "co:resumed",
                                                 "LateUpdate"}));
}

TEST(Lifecycle, ObjectsCreatedInsideUpdateStartNextFrameAndAreNotUpdatedTwice)
{
    std::vector<std::string> journal; // outlives the engine, whose teardown still reports
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    auto& spawner = engine.CreateObject("spawner").AddComponent<Recorder>(journal, "s");
    int spawned = 0;
    // The hook runs in every Update of the spawner, so the counter limits creation to the first
    // one. Without it the second tick would add the Awake and OnEnable of another child to the
    // journal.
    spawner.onUpdate = [&](Recorder& self)
    {
        if (spawned++ == 0)
            self.GetEngine().CreateObject("child").AddComponent<Recorder>(journal, "c");
    };
    engine.Tick(0.01);
    // The child wakes inside AddComponent, in the middle of the update pass, yet that same pass
    // neither starts nor updates it.
    EXPECT_EQ(Without(journal, "s."), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    engine.Tick(0.01);
    // Two ticks of 0.01 can add up to a fixed step, which is beside the point here, so the
    // FixedUpdate entries are filtered out.
    EXPECT_EQ(Without(Without(journal, "s."), "Fixed"),
              (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST(Lifecycle, DestroyInsideCallbackIsDeferredAndSafe)
{
    std::vector<std::string> journal; // outlives the engine, whose teardown still reports
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& victim = engine.CreateObject("victim");
    victim.AddComponent<Recorder>(journal, "v");
    GameObject& child = engine.CreateObject("child", &victim.GetTransform());
    child.AddComponent<Recorder>(journal, "vc");
    // The plain references victim and child dangle once the frame has removed the objects; a Ref
    // can still be asked afterwards.
    Ref<GameObject> victimRef(victim), childRef(child);

    auto& killer = engine.CreateObject("killer").AddComponent<Recorder>(journal, "k");
    killer.onUpdate = [&](Recorder& self)
    {
        // Get returns null once the object is gone, so the hook would do nothing in later frames.
        if (GameObject* target = victimRef.Get())
        {
            self.GetEngine().Destroy(*target);
            self.GetEngine().Destroy(*target); // twice is harmless
        }
    };
    engine.Tick(0.01); // victim updates before the killer runs in this frame
    EXPECT_FALSE(victimRef) << "removed at the end of the frame";
    EXPECT_FALSE(childRef) << "children go with their parent";
    auto tail = Without(journal, "k.");
    // Guards the end() - 4 below, which needs at least four entries.
    ASSERT_GE(tail.size(), 4u);
    // The parent comes before its child in each phase, and both objects are disabled before either
    // is destroyed.
    EXPECT_EQ(std::vector<std::string>(tail.end() - 4, tail.end()),
              (std::vector<std::string>{"v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}));
}

TEST(Lifecycle, ActivationRunsAwakeLateAndStopsCoroutines)
{
    std::vector<std::string> journal;
    Engine engine;
    GameObject& parent = engine.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = engine.CreateObject("child", &parent.GetTransform());
    // The child's own active flag is on; the inactive parent alone holds Awake back.
    child.AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal.empty()) << "no Awake while inactive in the hierarchy";
    engine.Tick(0.02);
    EXPECT_TRUE(journal.empty());
    // Activating the parent reaches down to the child, and its Awake and OnEnable have run by the
    // time SetActive returns. Start is left for the tick that follows.
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    engine.Tick(0.01);
    EXPECT_EQ(journal.front(), "c.Start");
    journal.clear();
    // Deactivation is just as immediate and disables without destroying, so OnDisable is the one
    // entry.
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
}

// Whether an object is active in its tree is kept between questions: every change above it
// (a flag anywhere up the tree, a new parent) must show at once.
TEST(Lifecycle, ActiveInHierarchyFollowsEveryChangeAboveIt)
{
    Engine engine;
    GameObject& top = engine.CreateObject("top");
    GameObject& middle = engine.CreateObject("middle", &top.GetTransform());
    GameObject& leaf = engine.CreateObject("leaf", &middle.GetTransform());
    GameObject& other = engine.CreateObject("other");
    GameObject& mover = engine.CreateObject("mover");
    // One row of the table: a change, and what leaf and mover must report after it. Rows build on
    // the state left by those before them, so inserting or reordering a row alters what the later
    // ones should expect.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool leafActive, moverActive;
    };
    // The middle rows show that each flag keeps its own value: after top off, middle off and top
    // on, the leaf is still inactive because middle's flag is false, and turning middle on
    // restores it.
    const Step steps[] = {
        {"as made", [] {}, true, true},
        {"top off", [&] { top.SetActive(false); }, false, true},
        {"middle off under an inactive top", [&] { middle.SetActive(false); }, false, true},
        {"top on, middle still off", [&] { top.SetActive(true); }, false, true},
        {"middle on", [&] { middle.SetActive(true); }, true, true},
        {"other off", [&] { other.SetActive(false); }, true, true},
        {"mover under the inactive other", [&] { mover.GetTransform().SetParent(&other.GetTransform()); },
         true, false},
        {"mover under the leaf", [&] { mover.GetTransform().SetParent(&leaf.GetTransform()); }, true, true},
        {"the leaf off", [&] { leaf.SetActive(false); }, false, false},
        {"the leaf on, mover to the top of the tree",
         [&]
         {
             leaf.SetActive(true);
             mover.GetTransform().SetParent(nullptr);
         },
         true, true},
    };
    for (const Step& step : steps)
    {
        step.change();
        EXPECT_EQ(leaf.ActiveInHierarchy(), step.leafActive) << step.what;
        EXPECT_EQ(mover.ActiveInHierarchy(), step.moverActive) << step.what;
        // All three objects are asked after every step, so an answer kept from one step would show
        // up as stale in the next. Middle sits directly below top, which makes its expected value
        // the AND of the two flags.
        EXPECT_EQ(middle.ActiveInHierarchy(), top.ActiveSelf() && middle.ActiveSelf()) << step.what;
    }
}

TEST(Lifecycle, WaitingComponentsStartInTheFrameAfterTheyBecomeReady)
{
    // Components wait for Start while inactive or disabled, however many frames go by, and
    // each starts once, in the first frame after whatever made it ready.
    std::vector<std::string> journal;
    Engine engine;
    GameObject& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    engine.CreateObject("inside", &hidden.GetTransform()).AddComponent<Recorder>(journal, "inside");
    GameObject& moved = engine.CreateObject("moved", &hidden.GetTransform());
    moved.AddComponent<Recorder>(journal, "moved");
    auto& disabled = engine.CreateObject("disabled").AddComponent<Recorder>(journal, "disabled");
    disabled.SetEnabled(false);
    // A Start that enables another waiting component: that one starts in the same frame.
    auto& late = engine.CreateObject("late").AddComponent<Recorder>(journal, "late");
    late.SetEnabled(false);
    struct Enabler : Component
    {
        // Has to be set before the tick that runs Start, which dereferences it.
        Component* target = nullptr;
        void Start() override { target->SetEnabled(true); }
    };
    // Returns the Start entries gathered since the previous call and empties the journal, so each
    // expectation covers just the ticks between two calls.
    auto starts = [&]
    {
        std::vector<std::string> started;
        for (const std::string& line : journal)
            if (line.ends_with(".Start"))
                started.push_back(line);
        journal.clear();
        return started;
    };
    for (int frame = 0; frame < 5; ++frame)
        engine.Tick(0.02);
    EXPECT_TRUE(starts().empty());

    // Leaving the inactive parent is enough to make this object ready; its own flag was never off.
    moved.GetTransform().SetParent(nullptr);
    engine.Tick(0.02);
    EXPECT_EQ(starts(), (std::vector<std::string>{"moved.Start"}));
    disabled.SetEnabled(true);
    // The second tick is there to catch a repeated Start, which would appear as a duplicate entry.
    engine.Tick(0.02);
    engine.Tick(0.02);
    EXPECT_EQ(starts(), (std::vector<std::string>{"disabled.Start"}));
    hidden.SetActive(true);
    engine.Tick(0.02);
    EXPECT_EQ(starts(), (std::vector<std::string>{"inside.Start"}));
    // AddComponent returns the new component, so the target is in place before the next tick calls
    // Start.
    engine.CreateObject("enabler").AddComponent<Enabler>().target = &late;
    engine.Tick(0.02);
    EXPECT_EQ(starts(), (std::vector<std::string>{"late.Start"}));
    engine.Tick(0.02);
    EXPECT_TRUE(starts().empty());
}

TEST(Lifecycle, DisabledComponentGetsAwakeButNoUpdates)
{
    std::vector<std::string> journal;
    Engine engine;
    GameObject& object = engine.CreateObject("o");
    // The callbacks held back during the builder run before Build returns. As the component is
    // disabled by then, OnEnable is not due, but Awake does not depend on the enabled flag.
    engine.Build("tree",
                 [&](GameObject& root)
                 {
                     auto& recorder = root.AddComponent<Recorder>(journal, "r");
                     recorder.SetEnabled(false);
                     EXPECT_TRUE(journal.empty()) << "inside a build, Awake waits for the builder to finish";
                 });
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
    // Longer than one fixed step, so a wrongly delivered FixedUpdate would show up too, not just
    // Update and LateUpdate.
    engine.Tick(0.03);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
    (void)object;
}

TEST(Lifecycle, RefReadsNullAfterDestroyAndThrowsOnUse)
{
    std::vector<std::string> recorderJournal;
    Engine engine;
    GameObject& object = engine.CreateObject("o");
    // The Ref points to the component, while it is the owning object that gets destroyed; the
    // component's Ref must turn null with it.
    Ref<Recorder> ref(object.AddComponent<Recorder>(recorderJournal, "r"));
    EXPECT_TRUE(ref);
    engine.Destroy(object);
    EXPECT_TRUE(ref) << "still there until the end of the step";
    engine.Tick(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    // Get and the bool test report a missing target quietly, whereas operator-> throws, so code
    // that may outlive its target has to test first.
    EXPECT_THROW(ref->IsEnabled(), MissingReferenceError);
}

TEST(Lifecycle, FixedStepsFollowScaledTimeAndAreClamped)
{
    std::vector<std::string> journal;
    Engine engine;
    engine.CreateObject("o").AddComponent<Recorder>(journal, "r");
    auto fixedCount = [&]
    { return std::count(journal.begin(), journal.end(), std::string("r.FixedUpdate")); };
    // Fifty ticks of 0.02 make one second and fifty fixed steps, one per tick.
    for (int i = 0; i < 50; ++i)
        engine.Tick(0.02);
    EXPECT_EQ(fixedCount(), 50);
    journal.clear();
    // At half speed a tick of 0.02 adds 0.01 of scaled time, so two ticks make one fixed step and
    // fifty ticks make 25.
    engine.GetTime().SetTimeScale(0.5f);
    for (int i = 0; i < 50; ++i)
        engine.Tick(0.02);
    EXPECT_EQ(fixedCount(), 25);
    journal.clear();
    engine.GetTime().SetTimeScale(1.0f);
    // Without the clamp 5.0 would call for 250 fixed steps; the five expected ones correspond to a
    // frame of about 0.1.
    engine.Tick(5.0); // a stalled frame counts as Time::MAXIMUM_DELTA
    EXPECT_EQ(fixedCount(), 5);
}

TEST(Lifecycle, TemplatesInstantiateWithAndWithoutWorldPlacement)
{
    Engine engine;
    // The builder fills in a root that already exists when it is called, and it runs again for
    // each Instantiate.
    engine.GetResources().RegisterTemplate("Props/Box",
                                           [](GameObject& root)
                                           {
                                               root.GetTransform().SetLocalPosition({1, 2, 0});
                                               engine::GameObject& lid =
                                                   root.GetEngine().CreateObject("Lid", &root.GetTransform());
                                               lid.GetTransform().SetLocalPosition({0, 1, 0});
                                           });
    GameObject& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});

    // Without the flag the template's position is local to the parent: (10,0,0) plus (1,2,0) gives
    // (11,2,0), and the lid adds (0,1,0) to reach (11,3,0).
    GameObject& local = engine.Instantiate("Props/Box", &parent.GetTransform());
    // The instance is named after the part of the template path behind the slash.
    EXPECT_EQ(local.GetName(), "Box");
    EXPECT_EQ(local.GetTransform().Position(), (Vec3{11, 2, 0}));
    ASSERT_NE(local.GetTransform().Find("Lid"), nullptr);
    EXPECT_EQ(local.GetTransform().Find("Lid")->Position(), (Vec3{11, 3, 0}));

    // With the flag the template's position is kept as the world position, so the local x becomes
    // 1 - 10 = -9.
    GameObject& world = engine.Instantiate("Props/Box", &parent.GetTransform(), true);
    EXPECT_EQ(world.GetTransform().Position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(world.GetTransform().LocalPosition(), (Vec3{-9, 2, 0}));

    EXPECT_THROW(engine.Instantiate("Props/Missing"), ResourceError);
}
