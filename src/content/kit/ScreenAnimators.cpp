/*
 * Builds the animator controllers for the screens and their widgets, each parsed from a JSON text
 * held in its function. A text can list parameters to be set from outside, states, transitions
 * that read those parameters or an exit time, and clips that key properties of the animated object
 * or of a child found by path. The objects therefore need children with the names used here, and
 * event functions must match their receivers. Where one clip follows another their boundary values
 * often agree, so change both together.
 */
#include "content/kit/ScreenAnimators.h"

#include <string>

namespace content
{

// IsShowing alone drives the popup, and Show and Hide can each interrupt the other. No transition
// leads back to Hidden, which is just the starting state: a closed popup stays in Hide, whose last
// keys leave alpha at 0, until IsShowing turns true again.
ControllerPtr PopupController()
{
    // Show swells Frame from 0.7 to 1.05 at 0.17 s and settles at 1 at 0.25 s. OnHideAnimEnded
    // sits on Hide's last key, where alpha reaches 0, so move the event if that clip's length
    // changes.
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "IsShowing", "type": "bool"}],
  "defaultState": "Hidden",
  "states": [
    {"name": "Hidden", "clip": "Hidden"},
    {"name": "Show", "clip": "Show"},
    {"name": "Shown", "clip": "Shown"},
    {"name": "Hide", "clip": "Hide"}
  ],
  "transitions": [
    {"from": "Hidden", "to": "Show", "conditions": [{"parameter": "IsShowing", "mode": "if"}]},
    {"from": "Show", "to": "Hide", "conditions": [{"parameter": "IsShowing", "mode": "ifNot"}]},
    {"from": "Show", "to": "Shown", "exitTime": 1.0},
    {"from": "Shown", "to": "Hide", "conditions": [{"parameter": "IsShowing", "mode": "ifNot"}]},
    {"from": "Hide", "to": "Show", "conditions": [{"parameter": "IsShowing", "mode": "if"}]}
  ],
  "clips": {
    "Hidden": {"length": 0.01, "curves": [
      {"property": "canvasGroup.alpha", "keys": [[0, 0]]},
      {"path": "Frame", "property": "localScale", "keys": [[0, [0.7, 0.7]]]}]},
    "Show": {"length": 0.25, "curves": [
      {"property": "canvasGroup.alpha", "keys": [[0, 0], [0.15, 1]]},
      {"path": "Frame", "property": "localScale", "interpolation": "smooth",
       "keys": [[0, [0.7, 0.7]], [0.17, [1.05, 1.05]], [0.25, [1, 1]]]}]},
    "Shown": {"length": 0.01, "curves": [
      {"property": "canvasGroup.alpha", "keys": [[0, 1]]},
      {"path": "Frame", "property": "localScale", "keys": [[0, [1, 1]]]}]},
    "Hide": {"length": 0.2, "curves": [
      {"property": "canvasGroup.alpha", "keys": [[0, 1], [0.2, 0]]},
      {"path": "Frame", "property": "localScale", "interpolation": "smooth",
       "keys": [[0, [1, 1]], [0.2, [0.8, 0.8]]]}],
     "events": [{"time": 0.2, "function": "OnHideAnimEnded"}]}
  }
})",
                                             "PopupController");
}

// IsPressed holds the button in Pressed, while the Clicked trigger plays Click from any state.
// Click leaves by exit time alone, so clearing IsPressed does not cut it short.
ControllerPtr ButtonController()
{
    // Click starts at 0.92, the scale Pressed ends on, so a held button carries on without a jump:
    // up to 1.1 at 0.09 s and back to 1 at 0.18 s, where OnClickAnimEnd fires.
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "IsPressed", "type": "bool"}, {"name": "Clicked", "type": "trigger"}],
  "defaultState": "Normal",
  "states": [
    {"name": "Normal", "clip": "Normal"},
    {"name": "Pressed", "clip": "Pressed"},
    {"name": "Click", "clip": "Click"}
  ],
  "transitions": [
    {"from": "Any", "to": "Click", "conditions": [{"parameter": "Clicked", "mode": "if"}]},
    {"from": "Normal", "to": "Pressed", "conditions": [{"parameter": "IsPressed", "mode": "if"}]},
    {"from": "Pressed", "to": "Normal", "conditions": [{"parameter": "IsPressed", "mode": "ifNot"}]},
    {"from": "Click", "to": "Normal", "exitTime": 1.0}
  ],
  "clips": {
    "Normal": {"length": 0.01, "curves": [{"property": "localScale", "keys": [[0, [1, 1]]]}]},
    "Pressed": {"length": 0.06, "curves": [{"property": "localScale", "keys": [[0, [1, 1]], [0.06, [0.92, 0.92]]]}]},
    "Click": {"length": 0.18, "curves": [
      {"property": "localScale", "interpolation": "smooth",
       "keys": [[0, [0.92, 0.92]], [0.09, [1.1, 1.1]], [0.18, [1, 1]]]}],
     "events": [{"time": 0.18, "function": "OnClickAnimEnd"}]}
  }
})",
                                             "ButtonController");
}

// One Start trigger runs the whole wipe: the panel slides in from the left, out to the right, and
// Idle switches it off, the later steps following by exit time. "Cover" names both a state and the
// child object.
ControllerPtr TransitionController()
{
    // The panel rests at x 0 from 0.45 s of Cover to 0.05 s of Reveal, about 0.1 s for a change
    // behind it. The clips raise no event for that moment, so these keys alone set it.
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "Start", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Cover", "clip": "Cover"},
    {"name": "Reveal", "clip": "Reveal"}
  ],
  "transitions": [
    {"from": "Any", "to": "Cover", "conditions": [{"parameter": "Start", "mode": "if"}]},
    {"from": "Cover", "to": "Reveal", "exitTime": 1.0},
    {"from": "Reveal", "to": "Idle", "exitTime": 1.0}
  ],
  "clips": {
    "Idle": {"length": 0.01, "curves": [{"path": "Cover", "property": "active", "keys": [[0, false]]}]},
    "Cover": {"length": 0.5, "curves": [
      {"path": "Cover", "property": "active", "keys": [[0, true]]},
      {"path": "Cover", "property": "anchoredPosition.x", "interpolation": "smooth", "keys": [[0, -3800], [0.45, 0], [0.5, 0]]}]},
    "Reveal": {"length": 0.5, "curves": [
      {"path": "Cover", "property": "active", "keys": [[0, true]]},
      {"path": "Cover", "property": "anchoredPosition.x", "interpolation": "smooth", "keys": [[0, 0], [0.05, 0], [0.5, 3800]]}]}
  }
})",
                                             "TransitionController");
}

// Without FirstLoad the title stays in Idle with its buttons up. FirstLoad leads to Intro, which
// hides them and pulses TapText until Tap starts Outro, which swaps the text for the buttons.
ControllerPtr TitleController()
{
    // Outro leaves TapText at scale 1.4 and alpha 0; Intro keys both from its first frame, so a
    // later Intro starts from 1 again. The looping clips begin and end on equal keys, such as the
    // Logo's -1.5 at 0 and 3 s, so the repeat does not jump.
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "FirstLoad", "type": "trigger"}, {"name": "Tap", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle", "loop": true},
    {"name": "Intro", "clip": "Intro", "loop": true},
    {"name": "Outro", "clip": "Outro"}
  ],
  "transitions": [
    {"from": "Idle", "to": "Intro", "conditions": [{"parameter": "FirstLoad", "mode": "if"}]},
    {"from": "Intro", "to": "Outro", "conditions": [{"parameter": "Tap", "mode": "if"}]},
    {"from": "Outro", "to": "Idle", "exitTime": 1.0}
  ],
  "clips": {
    "Idle": {"length": 3.0, "curves": [
      {"path": "Buttons", "property": "active", "keys": [[0, true]]},
      {"path": "Buttons", "property": "canvasGroup.alpha", "keys": [[0, 1]]},
      {"path": "TapText", "property": "active", "keys": [[0, false]]},
      {"path": "Logo", "property": "localRotation", "interpolation": "smooth", "keys": [[0, -1.5], [1.5, 1.5], [3.0, -1.5]]}]},
    "Intro": {"length": 1.6, "curves": [
      {"path": "Buttons", "property": "active", "keys": [[0, false]]},
      {"path": "TapText", "property": "active", "keys": [[0, true]]},
      {"path": "TapText", "property": "localScale", "interpolation": "smooth",
       "keys": [[0, [1, 1]], [0.8, [1.08, 1.08]], [1.6, [1, 1]]]},
      {"path": "TapText", "property": "color.a", "interpolation": "smooth", "keys": [[0, 1], [0.8, 0.55], [1.6, 1]]}]},
    "Outro": {"length": 0.4, "curves": [
      {"path": "TapText", "property": "active", "keys": [[0, true], [0.2, false]]},
      {"path": "TapText", "property": "localScale", "keys": [[0, [1, 1]], [0.2, [1.4, 1.4]]]},
      {"path": "TapText", "property": "color.a", "keys": [[0, 1], [0.2, 0]]},
      {"path": "Buttons", "property": "active", "keys": [[0, true]]},
      {"path": "Buttons", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.4, 1]]}]}
  }
})",
                                             "TitleController");
}

// Change is a trigger, a state and an event function here, three separate uses of one name.
ControllerPtr BannerController()
{
    // The Change event is keyed to 0.3 s, the instant alpha reaches 0, so that the picture can be
    // replaced while invisible; moving one without the other would show the swap.
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "Change", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Change", "clip": "Change"}],
  "transitions": [
    {"from": "Idle", "to": "Change", "conditions": [{"parameter": "Change", "mode": "if"}]},
    {"from": "Change", "to": "Idle", "exitTime": 1.0}
  ],
  "clips": {
    "Idle": {"length": 0.01, "curves": [{"path": "Image", "property": "color.a", "keys": [[0, 1]]}]},
    "Change": {"length": 0.6, "curves": [
      {"path": "Image", "property": "color.a", "keys": [[0, 1], [0.3, 0], [0.6, 1]]}],
     "events": [{"time": 0.3, "function": "Change"}, {"time": 0.6, "function": "ResetTimer"}]}
  }
})",
                                             "BannerController");
}

// canTransitionToSelf lets a new Start cut into Play and run it again, so a quick second tap need
// not wait for the first effect to finish.
ControllerPtr TapEffectController()
{
    // The sprite keys hold resource paths, so renaming the art means editing them. Alpha is still
    // 0.9 when the third sprite appears at 0.2 s, then drops to 0 by 0.3 s.
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "Start", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Play", "clip": "Play"}],
  "transitions": [
    {"from": "Any", "to": "Play", "conditions": [{"parameter": "Start", "mode": "if"}], "canTransitionToSelf": true},
    {"from": "Play", "to": "Idle", "exitTime": 1.0}
  ],
  "clips": {
    "Idle": {"length": 0.01, "curves": [{"path": "Marker", "property": "active", "keys": [[0, false]]}]},
    "Play": {"length": 0.3, "curves": [
      {"path": "Marker", "property": "active", "keys": [[0, true]]},
      {"path": "Marker", "property": "sprite",
       "keys": [[0, "art/ui/tap_effect_0"], [0.1, "art/ui/tap_effect_1"], [0.2, "art/ui/tap_effect_2"]]},
      {"path": "Marker", "property": "localScale", "keys": [[0, [0.6, 0.6]], [0.3, [1.1, 1.1]]]},
      {"path": "Marker", "property": "color.a", "keys": [[0, 1], [0.2, 0.9], [0.3, 0]]}]}
  }
})",
                                             "TapEffectController");
}

// A single looping state with no transitions. Delay feeds the cycle offset, so objects given
// different values can pulse out of step. The scale is 1 at both ends of the loop, which keeps the
// repeat smooth.
ControllerPtr PulseController()
{
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "Delay", "type": "float"}],
  "states": [{"name": "Pulse", "clip": "Pulse", "loop": true, "cycleOffsetParameter": "Delay"}],
  "clips": {
    "Pulse": {"length": 2.0, "curves": [
      {"property": "localScale", "interpolation": "smooth", "keys": [[0, [1, 1]], [1.0, [1.05, 1.05]], [2.0, [1, 1]]]}]}
  }
})",
                                             "PulseController");
}

} // namespace content

namespace content
{

// Lift and Drop can each turn into the other midway, so a quickly moved selection need not wait
// for either clip; left alone, they pass to Selected and Normal by exit time.
ControllerPtr LevelButtonController()
{
    // Scale is handed on between clips: Lift overshoots to 1.2 and ends at 1.12, Selected swings
    // between 1.12 and 1.16, and Drop starts from 1.12. Pointer likewise sits at y 130 in Lift,
    // where the Selected loop begins its rise to 150.
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "IsSelected", "type": "bool"}],
  "defaultState": "Normal",
  "states": [
    {"name": "Normal", "clip": "Normal"},
    {"name": "Lift", "clip": "Lift"},
    {"name": "Selected", "clip": "Selected", "loop": true},
    {"name": "Drop", "clip": "Drop"}
  ],
  "transitions": [
    {"from": "Normal", "to": "Lift", "conditions": [{"parameter": "IsSelected", "mode": "if"}]},
    {"from": "Lift", "to": "Selected", "exitTime": 1.0},
    {"from": "Lift", "to": "Drop", "conditions": [{"parameter": "IsSelected", "mode": "ifNot"}]},
    {"from": "Selected", "to": "Drop", "conditions": [{"parameter": "IsSelected", "mode": "ifNot"}]},
    {"from": "Drop", "to": "Normal", "exitTime": 1.0},
    {"from": "Drop", "to": "Lift", "conditions": [{"parameter": "IsSelected", "mode": "if"}]}
  ],
  "clips": {
    "Normal": {"length": 0.01, "curves": [
      {"property": "localScale", "keys": [[0, [1, 1]]]},
      {"path": "Pointer", "property": "active", "keys": [[0, false]]}]},
    "Lift": {"length": 0.2, "curves": [
      {"property": "localScale", "interpolation": "smooth", "keys": [[0, [1, 1]], [0.12, [1.2, 1.2]], [0.2, [1.12, 1.12]]]},
      {"path": "Pointer", "property": "active", "keys": [[0, true]]},
      {"path": "Pointer", "property": "anchoredPosition.y", "keys": [[0, 130]]}]},
    "Selected": {"length": 1.0, "curves": [
      {"property": "localScale", "interpolation": "smooth", "keys": [[0, [1.12, 1.12]], [0.5, [1.16, 1.16]], [1.0, [1.12, 1.12]]]},
      {"path": "Pointer", "property": "active", "keys": [[0, true]]},
      {"path": "Pointer", "property": "anchoredPosition.y", "interpolation": "smooth", "keys": [[0, 130], [0.5, 150], [1.0, 130]]}]},
    "Drop": {"length": 0.15, "curves": [
      {"property": "localScale", "interpolation": "smooth", "keys": [[0, [1.12, 1.12]], [0.15, [1, 1]]]},
      {"path": "Pointer", "property": "active", "keys": [[0, false]]}]}
  }
})",
                                             "LevelButtonController");
}

// StartTime offsets the Pulse loop so that several badges need not beat in step. Calm is not a
// loop: it shrinks the badge to 0.9 in 0.2 s and lasts until IsSelected is cleared.
ControllerPtr NewBadgeController()
{
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "StartTime", "type": "float"}, {"name": "IsSelected", "type": "bool"}],
  "defaultState": "Pulse",
  "states": [
    {"name": "Pulse", "clip": "Pulse", "loop": true, "cycleOffsetParameter": "StartTime"},
    {"name": "Calm", "clip": "Calm"}
  ],
  "transitions": [
    {"from": "Pulse", "to": "Calm", "conditions": [{"parameter": "IsSelected", "mode": "if"}]},
    {"from": "Calm", "to": "Pulse", "conditions": [{"parameter": "IsSelected", "mode": "ifNot"}]}
  ],
  "clips": {
    "Pulse": {"length": 1.2, "curves": [
      {"property": "localScale", "interpolation": "smooth", "keys": [[0, [1, 1]], [0.6, [1.15, 1.15]], [1.2, [1, 1]]]},
      {"property": "localRotation", "interpolation": "smooth", "keys": [[0, -8], [0.6, -4], [1.2, -8]]}]},
    "Calm": {"length": 0.2, "curves": [
      {"property": "localScale", "keys": [[0, [1, 1]], [0.2, [0.9, 0.9]]]},
      {"property": "localRotation", "keys": [[0, -8]]}]}
  }
})",
                                             "NewBadgeController");
}

// The nudge is the offset Image reaches at 0.5 s before returning to its anchor at 1 s. Both
// values must be finite, since infinity or NaN would be written as words that JSON does not allow.
ControllerPtr EdgeArrowController(float p_nudgeX, float p_nudgeY)
{
    std::string json = R"({
  "parameters": [{"name": "IsActive", "type": "bool"}, {"name": "CycleOffset", "type": "float"}],
  "defaultState": "Off",
  "states": [
    {"name": "Off", "clip": "Off"},
    {"name": "On", "clip": "On", "loop": true, "cycleOffsetParameter": "CycleOffset"}
  ],
  "transitions": [
    {"from": "Off", "to": "On", "conditions": [{"parameter": "IsActive", "mode": "if"}]},
    {"from": "On", "to": "Off", "conditions": [{"parameter": "IsActive", "mode": "ifNot"}]}
  ],
  "clips": {
    "Off": {"length": 0.01, "curves": [{"path": "Image", "property": "active", "keys": [[0, false]]}]},
    "On": {"length": 1.0, "curves": [
      {"path": "Image", "property": "active", "keys": [[0, true]]},
      {"path": "Image", "property": "anchoredPosition", "interpolation": "smooth", "keys": [[0, [0, 0]], [0.5, [NX, NY]], [1.0, [0, 0]]]},
      {"path": "Image", "property": "color.a", "interpolation": "smooth", "keys": [[0, 1], [0.5, 0.6], [1.0, 1]]}]}
  }
})";
    // Replaces the first match only, so a key must not turn up earlier in the text. If it is
    // absent, find gives npos and replace throws std::out_of_range. Nudges of 20 and 0 end up as
    // [20.000000, 0.000000].
    auto put = [&json](const std::string& p_key, float p_value) {
        json.replace(json.find(p_key), p_key.size(), std::to_string(p_value));
    };
    put("NX", p_nudgeX);
    put("NY", p_nudgeY);
    return engine::AnimatorController::Parse(json, "EdgeArrowController");
}

// The sign of Side picks the edge: below 0 is left, above 0 is right. At 0 neither condition
// holds, so IsShowing alone cannot bring a hidden card in. A change of sign while showing goes
// straight to the other Show clip, with no Hide between.
ControllerPtr BriefingController()
{
    // ShowLeft runs x from -1550 past its resting place to -500 and back to -520; ShowRight
    // mirrors it with positive values. Each Hide starts from that resting place and raises
    // HideCanvas at 0.22 s, once the card is back at its outer position.
    return engine::AnimatorController::Parse(R"({
  "parameters": [{"name": "IsShowing", "type": "bool"}, {"name": "Side", "type": "int"}],
  "defaultState": "Hidden",
  "states": [
    {"name": "Hidden", "clip": "Hidden"},
    {"name": "ShowLeft", "clip": "ShowLeft"},
    {"name": "ShowRight", "clip": "ShowRight"},
    {"name": "HideLeft", "clip": "HideLeft"},
    {"name": "HideRight", "clip": "HideRight"}
  ],
  "transitions": [
    {"from": "Hidden", "to": "ShowLeft", "conditions": [{"parameter": "IsShowing", "mode": "if"}, {"parameter": "Side", "mode": "less", "threshold": 0}]},
    {"from": "Hidden", "to": "ShowRight", "conditions": [{"parameter": "IsShowing", "mode": "if"}, {"parameter": "Side", "mode": "greater", "threshold": 0}]},
    {"from": "ShowLeft", "to": "HideLeft", "conditions": [{"parameter": "IsShowing", "mode": "ifNot"}]},
    {"from": "ShowLeft", "to": "ShowRight", "conditions": [{"parameter": "Side", "mode": "greater", "threshold": 0}]},
    {"from": "ShowRight", "to": "HideRight", "conditions": [{"parameter": "IsShowing", "mode": "ifNot"}]},
    {"from": "ShowRight", "to": "ShowLeft", "conditions": [{"parameter": "Side", "mode": "less", "threshold": 0}]},
    {"from": "HideLeft", "to": "ShowLeft", "conditions": [{"parameter": "IsShowing", "mode": "if"}, {"parameter": "Side", "mode": "less", "threshold": 0}]},
    {"from": "HideLeft", "to": "ShowRight", "conditions": [{"parameter": "IsShowing", "mode": "if"}, {"parameter": "Side", "mode": "greater", "threshold": 0}]},
    {"from": "HideRight", "to": "ShowLeft", "conditions": [{"parameter": "IsShowing", "mode": "if"}, {"parameter": "Side", "mode": "less", "threshold": 0}]},
    {"from": "HideRight", "to": "ShowRight", "conditions": [{"parameter": "IsShowing", "mode": "if"}, {"parameter": "Side", "mode": "greater", "threshold": 0}]},
    {"from": "HideLeft", "to": "Hidden", "exitTime": 1.0},
    {"from": "HideRight", "to": "Hidden", "exitTime": 1.0}
  ],
  "clips": {
    "Hidden": {"length": 0.01, "curves": [{"path": "Area/Card", "property": "anchoredPosition.x", "keys": [[0, -1550]]}]},
    "ShowLeft": {"length": 0.3, "curves": [
      {"path": "Area/Card", "property": "anchoredPosition.x", "interpolation": "smooth", "keys": [[0, -1550], [0.22, -500], [0.3, -520]]},
      {"path": "Area/Card", "property": "localRotation", "interpolation": "smooth", "keys": [[0, 8], [0.22, -2], [0.3, -1.5]]}]},
    "ShowRight": {"length": 0.3, "curves": [
      {"path": "Area/Card", "property": "anchoredPosition.x", "interpolation": "smooth", "keys": [[0, 1550], [0.22, 500], [0.3, 520]]},
      {"path": "Area/Card", "property": "localRotation", "interpolation": "smooth", "keys": [[0, -8], [0.22, 2], [0.3, 1.5]]}]},
    "HideLeft": {"length": 0.22, "curves": [
      {"path": "Area/Card", "property": "anchoredPosition.x", "interpolation": "smooth", "keys": [[0, -520], [0.22, -1550]]}],
     "events": [{"time": 0.22, "function": "HideCanvas"}]},
    "HideRight": {"length": 0.22, "curves": [
      {"path": "Area/Card", "property": "anchoredPosition.x", "interpolation": "smooth", "keys": [[0, 520], [0.22, 1550]]}],
     "events": [{"time": 0.22, "function": "HideCanvas"}]}
  }
})",
                                             "BriefingController");
}

// Open is the sole state and there are no parameters, so this controller has no closing animation
// to trigger. Alpha is full at 0.15 s, before Frame peaks at 1.03 and settles at 1.
ControllerPtr FullScreenController()
{
    return engine::AnimatorController::Parse(R"({
  "states": [{"name": "Open", "clip": "Open"}],
  "clips": {
    "Open": {"length": 0.25, "curves": [
      {"property": "canvasGroup.alpha", "keys": [[0, 0], [0.15, 1]]},
      {"path": "Frame", "property": "localScale", "interpolation": "smooth",
       "keys": [[0, [0.8, 0.8]], [0.18, [1.03, 1.03]], [0.25, [1, 1]]]}]}
  }
})",
                                             "FullScreenController");
}

} // namespace content
