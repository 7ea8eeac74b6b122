#pragma once
// The animator controllers of the menu screens: files in assets/Anim, loaded once and shared
// through the animation system (Animator::SetController with the path). UI animators run in
// unscaled time so that they play while a run is paused.

namespace content
{

/// Popups: bool "IsShowing". Fades the popup's canvas group and scales its child "Frame";
/// the hide clip ends with the event OnHideAnimEnded.
inline constexpr const char* POPUP_CONTROLLER = "Anim/UiPopup";
/// Animated buttons: bool "IsPressed" (scale 0.92), trigger "Clicked" (a pop that ends with
/// OnClickAnimEnd).
inline constexpr const char* BUTTON_CONTROLLER = "Anim/UiButton";
/// The screen transition: trigger "Start" slides the child "Cover" in over 0.5 s and out again,
/// from and to 3800 units off centre: past the widest canvas (3.5:1 at the 1080 reference height).
inline constexpr const char* TRANSITION_CONTROLLER = "Anim/ScreenTransition";
/// The title: triggers "FirstLoad" (intro: "Buttons" hidden, "TapText" pulsing) and "Tap".
inline constexpr const char* TITLE_CONTROLLER = "Anim/Title";
/// The banner: trigger "Change" fades the child "Image" out, calls Change, fades it in and
/// calls ResetTimer.
inline constexpr const char* BANNER_CONTROLLER = "Anim/TitleBanner";
/// The tap marker: trigger "Start" plays the three frames on the child "Marker".
inline constexpr const char* TAP_EFFECT_CONTROLLER = "Anim/TapEffect";
/// A gentle endless pulse of the object's scale; float "Delay" offsets its start.
inline constexpr const char* PULSE_CONTROLLER = "Anim/UiPulse";
/// Level buttons: bool "IsSelected" lifts the button (scale 1.12, a slow bob) and shows its
/// child "Pointer", a bouncing arrow asking for the second tap.
inline constexpr const char* LEVEL_BUTTON_CONTROLLER = "Anim/LevelButton";
/// The new-badge: an endless pulse whose start is offset by float "StartTime"; bool
/// "IsSelected" calms it while its button is highlighted.
inline constexpr const char* NEW_BADGE_CONTROLLER = "Anim/LevelNewBadge";
/// Map edge arrows, one file a direction ("Anim/MapArrowLeft", ...Right, ...Up, ...Down): bool
/// "IsActive" shows the child "Image" nudging 14 units outwards and back; float "CycleOffset"
/// offsets the start of that loop.
inline constexpr const char* EDGE_ARROW_CONTROLLER_PREFIX = "Anim/MapArrow";
/// The briefing card: bool "IsShowing" with int "Side" (-1 left, +1 right) slides "Area/Card"
/// in from that side; closing slides it out and ends with the event HideCanvas.
inline constexpr const char* BRIEFING_CONTROLLER = "Anim/Briefing";
/// The gallery's full image: the child "Frame" pops in when the object is switched on.
inline constexpr const char* FULL_SCREEN_CONTROLLER = "Anim/GalleryFullScreen";

} // namespace content
