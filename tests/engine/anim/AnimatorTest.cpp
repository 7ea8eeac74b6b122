/*
 * Drives Animator components through a running Engine frame by frame and checks the states they
 * reach, the values their clips write and the events they call. A fixture test builds its popup
 * object with Make, sets parameters, advances time with Tick or Run, and then reads the animator,
 * the transforms and the EventCounter. Parameter changes show up in the state after a tick, so the
 * checks on transitions follow one. The fixture owns the engine, and the raw pointers beside it
 * refer to objects which that engine created. The last two tests need no engine: they call the
 * controller parser and the curve evaluation directly.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr double FRAME = 1.0 / 60.0;

// Counts the named operations the animation calls on its object.
class EventCounter : public Component
{
  public:
    // The callback captures name by value. It points at a string literal, so it stays valid long
    // after this loop has ended. The captured this ties the operations to this component, which
    // has to exist whenever one of them is called.
    void Awake() override
    {
        for (const char* name : {"OnHideAnimEnded", "OnBeat", "OnPopAnimEnd"})
            RegisterOperation(name,
                              [this, name](const OperationArgs& p_args)
                              {
                                  // The call is recorded before the hook runs, so an event whose
                                  // hook deactivates the object is still counted.
                                  calls.push_back(name);
                                  lastInt = p_args.intValue;
                                  // An empty std::function tests as false, so tests that set no
                                  // hook just count.
                                  if (onCall)
                                      onCall(name);
                              });
    }
    // Compares whole names, and counts from the creation of the component: the list is not cleared
    // between phases of a test, so expected numbers are running totals.
    int Count(const std::string& p_name) const
    {
        int n = 0;
        for (const auto& call : calls)
            n += call == p_name ? 1 : 0;
        return n;
    }
    std::vector<std::string> calls;
    int lastInt = 0;
    std::function<void(const std::string&)> onCall;
};

struct LogCapture
{
    // Collects warnings while it is in scope. The sink is shared by the whole process and captures
    // this, so the destructor has to take it out again: a later log line would otherwise write
    // into a destroyed vector.
    LogCapture()
    {
        Log::SetSink(
            [this](LogLevel p_level, const std::string& p_line)
            {
                if (p_level == LogLevel::Warning)
                    warnings.push_back(p_line);
            });
    }
    ~LogCapture() { Log::SetSink({}); }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int Matching(const std::string& p_part) const
    {
        int n = 0;
        for (const auto& line : warnings)
            n += line.find(p_part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> warnings;
};

class AnimatorTest : public ::testing::Test
{
  protected:
    AnimatorTest() : engine(std::make_unique<Resources>(CHALKDASH_FIXTURES))
    {
        engine.SetRethrowCallbackErrors(true);
    }

    // Builds the object under test and returns its animator. The canvas group, the counter and
    // both children are in place before the controller is set, so the clips have their targets
    // from the first frame. The fixture's pointers are overwritten here, so after a second call in
    // one test they would follow the newer object.
    Animator& Make(const std::string& p_controller)
    {
        object = &engine.CreateObject("Popup");
        object->AddComponent<ui::CanvasGroup>();
        counter = &object->AddComponent<EventCounter>();
        badge = &engine.CreateObject("Badge", &object->GetTransform());
        panel = &engine.CreateObject("Panel", &object->GetTransform());
        Animator& animator = object->AddComponent<Animator>();
        animator.SetController(p_controller);
        return animator;
    }
    // Advances by whole frames, rounding up: 0.5 s is 30 frames, 0.4 s is 24. The small tolerance
    // absorbs the error of adding FRAME repeatedly. Without it, a sum that lands just below
    // p_seconds would cost one extra frame and shift the event counts.
    void Run(double p_seconds)
    {
        for (double t = 0.0; t < p_seconds - 1e-9; t += FRAME)
            engine.Tick(FRAME);
    }

    Engine engine;
    GameObject* object = nullptr;
    GameObject* badge = nullptr;
    GameObject* panel = nullptr;
    EventCounter* counter = nullptr;
};

TEST_F(AnimatorTest, BoolDrivesShowAndHideBothWays)
{
    Animator& animator = Make("anim/popup");
    // One frame is needed before the panel is measured, since a new transform has not yet had the
    // Hidden state's scale of 0.6 written to it.
    engine.Tick(FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0.6f);

    animator.SetBool("IsShowing", true);
    engine.Tick(FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Show");
    // Thirty frames are enough for the show clip to finish, so the exact end values can be
    // compared and not some point between the keys.
    Run(0.5);
    EXPECT_EQ(animator.CurrentStateName(), "Show") << "the bool stays true, so the state stays";
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(object->GetComponent<ui::CanvasGroup>()->GetAlpha(), 1.0f);

    animator.SetBool("IsShowing", false);
    engine.Tick(FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Hide");
    Run(0.5);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0.6f);
    EXPECT_FLOAT_EQ(object->GetComponent<ui::CanvasGroup>()->GetAlpha(), 0.0f);

    animator.SetBool("IsShowing", true); // back again from the end of the hide clip
    engine.Tick(FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, EventAtClipEndFiresOncePerPass)
{
    Animator& animator = Make("anim/popup");
    animator.SetBool("IsShowing", true);
    Run(0.5);
    animator.SetBool("IsShowing", false);
    Run(1.0); // long past the end: the playhead rests on the event's time
    EXPECT_EQ(counter->Count("OnHideAnimEnded"), 1);

    // Going through Show and back to Hide starts the hide clip afresh, which arms its end event
    // again. The count is a running total, hence 2.
    animator.SetBool("IsShowing", true);
    Run(0.5);
    animator.SetBool("IsShowing", false);
    Run(1.0);
    EXPECT_EQ(counter->Count("OnHideAnimEnded"), 2);
}

TEST_F(AnimatorTest, LoopingEventFiresEveryLoopAndOneFrameMayCrossSeveral)
{
    Animator& animator = Make("anim/pulse");
    // The idle clip loops every 0.5 s with its event at 0.1 s, so 72 frames pass it in three
    // loops.
    Run(1.2); // events at 0.1, 0.6, 1.1
    EXPECT_EQ(counter->Count("OnBeat"), 3);
    EXPECT_EQ(counter->lastInt, 7);
    animator.SetFloat("Speed", 10.0f);
    // The playhead goes from about 1.2 to 2.2 s. Two more events lie in that span, so the total
    // rises from 3 to 5. An animator that fired at most one event per frame would stop at 4.
    engine.Tick(0.1); // 1.0 s of clip in one frame: 1.6 and 2.1
    EXPECT_EQ(counter->Count("OnBeat"), 5);
}

TEST_F(AnimatorTest, EventThatDeactivatesTheObjectStopsTheStepAndReenableRestarts)
{
    Animator& animator = Make("anim/popup");
    // The hook switches off the object while its own animator is still in the middle of a step, so
    // the animator has to cope with becoming inactive between firing an event and finishing the
    // frame.
    counter->onCall = [&](const std::string& p_name)
    {
        if (p_name == "OnHideAnimEnded")
            object->SetActive(false);
    };
    animator.SetBool("IsShowing", true);
    Run(0.5);
    animator.SetBool("IsShowing", false);
    Run(1.0);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(counter->Count("OnHideAnimEnded"), 1);

    // The state is read without a tick in between: the restart happens during activation, not on
    // the following frame.
    object->SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(), "Hidden") << "re-enabling starts the default state";
    EXPECT_FALSE(animator.GetBool("IsShowing")) << "parameters are kept";
    animator.SetBool("IsShowing", true);
    engine.Tick(FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, TriggerIsFollowedOnceAndConsumed)
{
    Animator& animator = Make("anim/pulse");
    // The first frame settles the animator in its default state, so the trigger is followed from
    // Idle.
    engine.Tick(FRAME);
    animator.SetTrigger("Clicked");
    engine.Tick(FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Pop");
    EXPECT_FALSE(badge->ActiveSelf()) << "the pop clip switches the badge off at its start";
    // The pop clip lasts 0.2 s of real time, so this reaches about its middle, after the clip has
    // switched the badge back on.
    Run(0.1);
    EXPECT_TRUE(badge->ActiveSelf());
    Run(0.2); // the pop clip (0.4 s at speed 2) ends; exit time takes it back to Idle
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(counter->Count("OnPopAnimEnd"), 1);
    // Sixty more frames give a leftover trigger plenty of chances to start Pop again. The length
    // of 0.5 s then confirms that the idle clip is current, since Pop would report 0.2 s.
    Run(1.0);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "the trigger was used up";
    EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.5f);
}

TEST_F(AnimatorTest, SpeedZeroHoldsTheClip)
{
    Animator& animator = Make("anim/pulse");
    // This comes to exactly 8 frames: 0.125 s is 7.5 frames and the added half makes it whole. The
    // playhead stands near 0.133 s, past the beat at 0.1 s and at a point where the scale is
    // clearly above 1, so a clip that slipped back to its start would be noticed.
    Run(0.125 + FRAME / 2);
    float held = object->GetTransform().LocalScale().x;
    EXPECT_GT(held, 1.05f);
    int beats = counter->Count("OnBeat");
    animator.SetSpeed(0.0f);
    // Set while frozen on purpose. The trigger has to survive two seconds at speed 0 without being
    // followed or dropped, because the first frame at speed 1 below must still take it to Pop.
    animator.SetTrigger("Clicked");
    Run(2.0);
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, held);
    EXPECT_EQ(counter->Count("OnBeat"), beats);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "no transition while frozen";
    animator.SetSpeed(1.0f);
    engine.Tick(FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Pop");
}

TEST_F(AnimatorTest, LengthOfTheCurrentStateFollowsItsSpeed)
{
    Animator& animator = Make("anim/pulse");
    // Read before any frame has run: setting the controller is enough to have a current state with
    // a length.
    EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.5f);
    animator.Play("Pop");
    engine.Tick(FRAME);
    EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.2f); // 0.4 s clip at speed 2
}

TEST_F(AnimatorTest, UnknownParameterAndEventNamesAreLoggedOnceAndIgnored)
{
    // Declared before Make so that warnings from setting the controller are caught as well. It
    // goes away at the end of the test body, before the fixture destroys its engine, so log lines
    // from that teardown no longer reach it.
    LogCapture log;
    Animator& animator = Make("anim/popup");
    animator.SetBool("NoSuchParameter", true);
    animator.SetBool("NoSuchParameter", true);
    // A third use of the unknown name, this time a read. It yields false and must not add a second
    // warning.
    EXPECT_FALSE(animator.GetBool("NoSuchParameter"));
    animator.SetInteger("IsShowing", 3); // wrong type
    animator.SetInteger("IsShowing", 3);
    EXPECT_EQ(log.Matching("NoSuchParameter"), 1);
    // Looks for words from the type warning and not for the parameter's name, so it counts that
    // kind of complaint alone.
    EXPECT_EQ(log.Matching("is a bool"), 1);

    // Nobody registered OnHideAnimEnded on this object: the event is reported once.
    GameObject& bare = engine.CreateObject("Bare");
    bare.AddComponent<ui::CanvasGroup>();
    Animator& other = bare.AddComponent<Animator>();
    other.SetController("anim/popup");
    // Two full passes reach the end of the hide clip twice, so the missing operation is met twice
    // while one line is expected.
    for (int pass = 0; pass < 2; ++pass)
    {
        other.SetBool("IsShowing", true);
        Run(0.4);
        other.SetBool("IsShowing", false);
        Run(0.4);
    }
    // The quotes are part of the search text, which limits the match to lines that quote this
    // exact operation name.
    EXPECT_EQ(log.Matching("\"OnHideAnimEnded\""), 1);
    EXPECT_EQ(other.CurrentStateName(), "Hide");
}

TEST_F(AnimatorTest, ControllersAreLoadedOncePerEngine)
{
    // The two animators sit on different objects of the same engine, and their controllers are
    // compared with each other, not by content.
    Animator& a = Make("anim/popup");
    GameObject& second = engine.CreateObject("Second");
    Animator& b = second.AddComponent<Animator>();
    b.SetController("anim/popup");
    EXPECT_EQ(a.GetController(), b.GetController());
}

TEST(AnimatorControllerTest, BadFilesAreRejectedWithTheirName)
{
    // Samples of what Parse must refuse: missing states, names that refer to nothing, duplicates,
    // and values out of range. An event at 0.3 s lies outside a clip of 0.2 s, and the mode "if"
    // does not suit an int parameter. Among the numbers, 3000000000 is above the largest 32-bit
    // int, 2147483647, 1.5 is not whole, and 1e39 is a valid double but exceeds the largest float,
    // about 3.4e38.
    const char* cases[] = {
        R"({"states": []})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "X", "mode": "if"}]}]})",
        R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "N", "mode": "if"}]}]})",
        R"({"states": [{"name": "A", "clip": "C"}], "clips": {"C": {"curves": [{"property": "colour.a", "keys": [[0, 1]]}]}}})",
        R"({"states": [{"name": "A", "clip": "C"}], "clips": {"C": {"length": 0.2, "events": [{"time": 0.3, "function": "F"}]}}})",
        R"({"states": [{"name": "A", "clip": "Missing"}]})",
        R"({"states": [{"name": "A", "speed": -1}]})",
        R"({"states": [{"name": "A"}, {"name": "A"}]})",
        R"(not json)",
        // Numbers that do not fit the type they are read into.
        R"({"parameters": [{"name": "N", "type": "int", "default": 1e30}], "states": [{"name": "A"}]})",
        R"({"parameters": [{"name": "N", "type": "int", "default": 3000000000}], "states": [{"name": "A"}]})",
        R"({"parameters": [{"name": "N", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
        R"({"parameters": [{"name": "F", "type": "float", "default": 1e300}], "states": [{"name": "A"}]})",
        R"({"states": [{"name": "A", "speed": 1e300}]})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": -1e300}]})",
        R"({"states": [{"name": "A", "clip": "C"}], "clips": {"C": {"length": 1e39}}})",
        R"({"states": [{"name": "A", "clip": "C"}], "clips": {"C": {"events": [{"time": 0, "function": "F", "int": 1e30}]}}})",
        R"({"states": [{"name": "A", "clip": "C"}], "clips": {"C": {"curves": [{"property": "colour.a", "keys": [[0, 1e39]]}]}}})",
    };
    for (const char* json : cases)
    {
        SCOPED_TRACE(json);
        // EXPECT_THROW would check the type but not the text, so the exception is caught by hand.
        // ADD_FAILURE does not end the test, so one accepted input does not hide the results of
        // the rest.
        try
        {
            AnimatorController::Parse(json, "bad.json");
            ADD_FAILURE() << "accepted";
        }
        catch (const ResourceError& error)
        {
            EXPECT_NE(std::string(error.what()).find("bad.json"), std::string::npos) << error.what();
        }
    }
}

TEST(AnimationCurveTest, InterpolationModes)
{
    struct Case
    {
        CurveInterpolation mode;
        float time;
        float expected;
    };
    // The keys used below are (0, 0), (1, 10) and (2, 10). Times outside them take the nearest end
    // value: -1 gives 0 and 9 gives 10. Constant holds the left key until the next one is reached,
    // so 0.99 is still 0 and 1.0 is 10. Smooth at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625
    // of the step, which is 1.5625. At 0.5 it agrees with Linear, so the quarter point is what
    // tells the two apart.
    const Case cases[] = {
        {CurveInterpolation::Linear, -1.0f, 0.0f},    {CurveInterpolation::Linear, 0.5f, 5.0f},
        {CurveInterpolation::Linear, 1.5f, 10.0f},    {CurveInterpolation::Linear, 9.0f, 10.0f},
        {CurveInterpolation::Constant, 0.99f, 0.0f},  {CurveInterpolation::Constant, 1.0f, 10.0f},
        {CurveInterpolation::Smooth, 0.25f, 1.5625f}, {CurveInterpolation::Smooth, 0.5f, 5.0f},
    };
    for (const Case& c : cases)
    {
        // The key at time 1 comes first, so Evaluate can give the expected values only if the
        // curve does not rely on the caller's order.
        AnimationCurve curve({{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 10.0f}}, c.mode); // unsorted on purpose
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.time;
    }
}

} // namespace
