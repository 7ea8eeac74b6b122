/*
 * Defines the animation state machines of the screens' UI as JSON text, parsed at run time into
 * controllers. Game code drives them through bool and trigger parameters, and some clips answer
 * with events that name a function to call back. Curves reach their targets by child path, or the
 * animator's own object when no path is given, so object names in the screen builders, event names
 * and parameter names must agree with the strings here; the compiler checks none of them.
 */
#include "content/screens/ScreenAnimators.h"

namespace content
{

// Fades and scales a popup in and out as IsShowing changes. The animated object needs a
// CanvasGroup and a child named "Frame", as the About popup has.
ControllerPtr PopupController()
{
    // Show takes 0.25 s and swells the frame from 0.7 to 1.05 before it settles at 1. Clearing
    // IsShowing leads to Hide even while Show is still playing. Hide has no way back to Hidden: it
    // rests on its last frame, at alpha 0, until IsShowing is set again. OnHideAnimEnded fires at
    // 0.2 s, the clip's full length, so moving the end of the fade means moving the event too.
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

// Shrinks a button while it is held and bounces it on a click. The curves have no path, so they
// write the scale of the object that carries the animator and override a scale set on it by hand.
ControllerPtr ButtonController()
{
    // Click starts at 0.92, where Pressed ends, so a press runs into the bounce without a jump. It
    // then swells to 1.1 and is back at 1 after 0.18 s, when OnClickAnimEnd fires. A press let go
    // without a click goes straight from Pressed to Normal.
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

// Slides the child "Cover" across the screen from left to right on the Start trigger: in, a short
// hold, and out on the other side.
ControllerPtr TransitionController()
{
    // Cover reaches x 0 at 0.45 s and Reveal leaves it 0.05 s after its own start, so the screen
    // stays hidden for about 0.1 s in the middle of a one-second run. The 2200 units clear a
    // 1920-wide canvas: at -2200 the cover's right side is at 960 - 2200 = -1240, and its edge
    // picture, reaching 154 units further, ends at -1086, left of the canvas side at -960.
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
      {"path": "Cover", "property": "anchoredPosition.x", "interpolation": "smooth", "keys": [[0, -2200], [0.45, 0], [0.5, 0]]}]},
    "Reveal": {"length": 0.5, "curves": [
      {"path": "Cover", "property": "active", "keys": [[0, true]]},
      {"path": "Cover", "property": "anchoredPosition.x", "interpolation": "smooth", "keys": [[0, 0], [0.05, 0], [0.5, 2200]]}]}
  }
})",
                                             "TransitionController");
}

// Runs the title between its tap-to-start prompt and its buttons. It expects children named Logo,
// TapText and Buttons, the last with a CanvasGroup.
ControllerPtr TitleController()
{
    // Idle is the default, so without FirstLoad the buttons show at once and the prompt is
    // skipped. Intro loops until Tap; Outro then fades the prompt out in 0.2 s while the buttons
    // fade in over 0.4 s, and ends in Idle. The looping curves start and end on the same value, so
    // the logo's swing and the prompt's pulse repeat without a jump.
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

// Fades the child "Image" out and in again so that its picture can be swapped unseen.
ControllerPtr BannerController()
{
    // The Change event fires at 0.3 s, where alpha is 0, and ResetTimer at 0.6 s, once the picture
    // is fully back. Keep the first event on the alpha's low point or the swap will show. The only
    // way into Change is from Idle, so a trigger during the fade cannot restart it halfway.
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

// Plays a short three-picture ring on the child "Marker", which is inactive between taps.
ControllerPtr TapEffectController()
{
    // canTransitionToSelf lets a second tap within the 0.3 s restart the ring from its first
    // picture. The sprite keys are written with the leading "art/" that the names given to
    // AddImage leave out.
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

// A single looping state that scales its own object between 1 and 1.05 every 2 s. Delay shifts
// where in the loop it starts, so that several pulses can run out of step.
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
