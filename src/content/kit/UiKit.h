#pragma once
// The one kit every screen and piece of content is built with: art sprites by one path
// convention, named layers, and the UI's canvases, rects, images, texts and buttons placed in
// the 1920x1080 reference frame of the UI art. Every UI object it makes is on the "UI" layer.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/AnimButton.h"
#include "game/screens/BackButton.h"
#include "game/screens/ScreenButton.h"

#include <string>
#include <string_view>

namespace content
{

/// The art at "art/<p_path>": "ui/button_play", "level/ramp", "characters/tovia_icon". Every
/// sprite of content is named this way.
engine::SpritePtr ArtSprite(engine::Engine& p_engine, const std::string& p_path,
                            const engine::SpriteImport& p_import = {});
/// p_name in lower case, as the art's file names spell characters, backgrounds and landmarks.
std::string LowerName(std::string_view p_name);
/// The index of the layer the project settings name p_name; throws when none has that name.
int NamedLayer(engine::Engine& p_engine, const std::string& p_name);
/// A new object under p_parent (a piece of the world: no rect, the parent's default layer) at
/// p_localPosition.
engine::GameObject& AddChild(engine::GameObject& p_parent, const std::string& p_name,
                             engine::Vec3 p_localPosition = {});
/// A sprite renderer of the art at "art/<p_art>" on p_object, in the given sorting layer.
engine::SpriteRenderer& AddSpriteRenderer(engine::GameObject& p_object, const std::string& p_art,
                                          const std::string& p_sortingLayer, int p_sortingOrder = 0);

/// A root canvas (scaled from 1920x1080, matching the smaller side) in camera mode.
engine::GameObject& MakeCanvas(engine::Engine& p_engine, const std::string& p_name, int p_sortingOrder);
/// The scene's main camera, clearing to p_background.
engine::GameObject& MakeMainCamera(engine::Engine& p_engine, engine::Color p_background);

/// An empty rectangle: anchors at p_anchor, the given position, size and pivot.
engine::ui::RectTransform& AddRect(engine::Engine& p_engine, engine::Transform& p_parent,
                                   const std::string& p_name, engine::Vec2 p_position, engine::Vec2 p_size,
                                   engine::Vec2 p_anchor = {0.5f, 0.5f}, engine::Vec2 p_pivot = {0.5f, 0.5f});
/// A rectangle covering its parent.
engine::ui::RectTransform& AddStretched(engine::Engine& p_engine, engine::Transform& p_parent,
                                        const std::string& p_name);
/// Puts p_object (a template's root) on the UI layer with a rect covering its parent.
engine::ui::RectTransform& StretchRoot(engine::GameObject& p_object);
/// An image of the art at "art/<p_sprite>" (none when empty) that does not take the pointer, at
/// the native size of its sprite (p_size overrides when given).
engine::ui::Image& AddImage(engine::Engine& p_engine, engine::Transform& p_parent, const std::string& p_name,
                            const std::string& p_sprite, engine::Vec2 p_position,
                            engine::Vec2 p_anchor = {0.5f, 0.5f}, engine::Vec2 p_size = {},
                            engine::Vec2 p_pivot = {0.5f, 0.5f});
/// An image covering its parent.
engine::ui::Image& AddStretchedImage(engine::Engine& p_engine, engine::Transform& p_parent,
                                     const std::string& p_name, const std::string& p_sprite);
/// A plain button: its image at native size, taking the pointer.
engine::ui::Button& AddButton(engine::Engine& p_engine, engine::Transform& p_parent,
                              const std::string& p_name, const std::string& p_sprite,
                              engine::Vec2 p_position);
engine::ui::Text& AddText(engine::Engine& p_engine, engine::Transform& p_parent, const std::string& p_name,
                          const std::string& p_text, engine::Vec2 p_position, engine::Vec2 p_size,
                          float p_fontSize, engine::Color p_color, bool p_titleFont = false);
/// An animator of the controller at p_controller ("Anim/UiPopup") on p_object, running in
/// unscaled time as every UI animation does, so that it plays while a run is paused.
engine::Animator& AddUiAnimator(engine::GameObject& p_object, const std::string& p_controller);
/// An animated button with the button controller, its sprite at native size.
game::AnimButton& AddAnimButton(engine::Engine& p_engine, engine::Transform& p_parent,
                                const std::string& p_name, const std::string& p_sprite,
                                engine::Vec2 p_position, engine::Vec2 p_anchor = {0.5f, 0.5f});
/// An animated button that changes the screen to p_target.
game::ScreenButton& AddScreenButton(engine::Engine& p_engine, engine::Transform& p_parent,
                                    const std::string& p_name, const std::string& p_sprite,
                                    engine::Vec2 p_position, game::ScreenId p_target,
                                    engine::Vec2 p_anchor = {0.5f, 0.5f});
/// A screen's back button: an animated button with the back sound that changes the screen to
/// p_target on its click and on the back key, top left unless placed elsewhere.
game::BackButton& AddBackButton(engine::Engine& p_engine, engine::Transform& p_parent,
                                engine::Vec2 p_position, game::ScreenId p_target);
/// The frame of a screen's UI on p_canvas: a panel fitted to the display's safe area, the top
/// and bottom margin bars in p_barColor (their heights are the tuning settings), and between
/// them the area the screen's controls go in, which is returned.
engine::ui::RectTransform& AddScreenFrame(engine::Engine& p_engine, engine::Transform& p_canvas,
                                          engine::Color p_barColor);
/// The process's one UI event dispatcher, on its own object kept across scene loads; nothing
/// when one lives already. Every scene calls this, so whichever loads first makes it.
void AddEventSystem(engine::Engine& p_engine);
/// A full-screen dimmer that catches the pointer (behind popups).
engine::ui::Image& AddDimmer(engine::Engine& p_engine, engine::Transform& p_parent);

/// Chalkboard-friendly colours of the menus.
namespace palette
{
constexpr engine::Color INK{0.227f, 0.180f, 0.302f, 1.0f};   // #3a2e4d, the outline colour
constexpr engine::Color PAPER{1.0f, 0.980f, 0.949f, 1.0f};   // #fffaf2
constexpr engine::Color BOARD{0.153f, 0.263f, 0.224f, 1.0f}; // chalkboard green
} // namespace palette

} // namespace content

namespace content
{
/// Makes p_button's click call the named operation on p_target (while it exists).
void BindClick(engine::ui::Button& p_button, engine::GameObject& p_target, const std::string& p_operation,
               engine::OperationArgs p_args = {});
} // namespace content
