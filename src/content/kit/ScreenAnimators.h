#pragma once
// The animator controllers of the menu screens, built once per call from inline data. UI
// animators run in unscaled time so that they play while a run is paused.
#include "engine/anim/AnimatorController.h"

#include <memory>

namespace content
{

using ControllerPtr = std::shared_ptr<const engine::AnimatorController>;

/// Popups: bool "IsShowing". Fades the popup's canvas group and scales its child "Frame";
/// the hide clip ends with the event OnHideAnimEnded.
ControllerPtr PopupController();
/// Animated buttons: bool "IsPressed" (scale 0.92), trigger "Clicked" (a pop that ends with
/// OnClickAnimEnd).
ControllerPtr ButtonController();
/// The screen transition: trigger "Start" slides the child "Cover" in over 0.5 s and out again,
/// from and to 3800 units off centre: past the widest canvas (3.5:1 at the 1080 reference height).
ControllerPtr TransitionController();
/// The title: triggers "FirstLoad" (intro: "Buttons" hidden, "TapText" pulsing) and "Tap".
ControllerPtr TitleController();
/// The banner: trigger "Change" fades the child "Image" out, calls Change, fades it in and
/// calls ResetTimer.
ControllerPtr BannerController();
/// The tap marker: trigger "Start" plays the three frames on the child "Marker".
ControllerPtr TapEffectController();
/// A gentle endless pulse of the object's scale; float "Delay" offsets its start.
ControllerPtr PulseController();
/// Level buttons: bool "IsSelected" lifts the button (scale 1.12, a slow bob) and shows its
/// child "Pointer", a bouncing arrow asking for the second tap.
ControllerPtr LevelButtonController();
/// The new-badge: an endless pulse whose start is offset by float "StartTime"; bool
/// "IsSelected" calms it while its button is highlighted.
ControllerPtr NewBadgeController();
/// Map edge arrows: bool "IsActive" shows the child "Image" nudging by (p_nudgeX, p_nudgeY)
/// and back; float "CycleOffset" offsets the start of that loop.
ControllerPtr EdgeArrowController(float p_nudgeX, float p_nudgeY);
/// The briefing card: bool "IsShowing" with int "Side" (-1 left, +1 right) slides "Area/Card"
/// in from that side; closing slides it out and ends with the event HideCanvas.
ControllerPtr BriefingController();
/// The gallery's full image: the child "Frame" pops in when the object is switched on.
ControllerPtr FullScreenController();

} // namespace content
