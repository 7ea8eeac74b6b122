/*
 * Assembles world objects and UI pieces from engine components, the larger builders resting on the
 * smaller. Stretched rects, images and texts all start from AddRect, images become buttons, and
 * AddAnimButton is the base of the screen and back buttons. Builders return a reference to what
 * they made, so a caller goes on adjusting it or adds more components through its object. Nothing
 * is stored here: objects go into the engine passed in or reached through the parent. MakeCanvas
 * looks up the main camera as it runs, so that camera should be made first.
 */
#include "content/kit/UiKit.h"

#include "content/kit/BetweenMargins.h"
#include "content/kit/Fonts.h"
#include "content/kit/ScreenAnimators.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/scenery/Margins.h"
#include "game/scenery/ResolutionAdapter.h"
#include "game/screens/ButtonSE.h"

#include <cctype>
#include <stdexcept>

namespace content
{

using namespace engine;

SpritePtr ArtSprite(Engine& p_engine, const std::string& p_path, const SpriteImport& p_import)
{
    // The "art/" prefix is joined on here, so callers pass the path without it: "level/ramp" loads
    // "art/level/ramp".
    return p_engine.GetSubsystem<RenderSystem>().LoadSprite("art/" + p_path, p_import);
}

std::string LowerName(std::string_view p_name)
{
    std::string lower(p_name);
    // tolower is undefined for negative values, which a signed char gives for bytes above 127;
    // hence the cast to unsigned char first.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

int NamedLayer(Engine& p_engine, const std::string& p_name)
{
    int layer = p_engine.GetLayers().NameToLayer(p_name);
    // A negative index means the name was not found. Throwing here stops a misspelt layer while
    // the object is being built, before the index can reach SetLayer.
    if (layer < 0)
        throw std::runtime_error("layer \"" + p_name + "\" is not defined in the project settings");
    return layer;
}

GameObject& AddChild(GameObject& p_parent, const std::string& p_name, Vec3 p_localPosition)
{
    GameObject& child = p_parent.GetEngine().CreateObject(p_name, &p_parent.GetTransform());
    // The offset is measured from the parent and follows its scale and rotation. A runner's
    // "Figure" gets y = -0.4 + 0.4 * 2.85 = 0.74 above the root's pivot.
    child.GetTransform().SetLocalPosition(p_localPosition);
    return child;
}

SpriteRenderer& AddSpriteRenderer(GameObject& p_object, const std::string& p_art,
                                  const std::string& p_sortingLayer, int p_sortingOrder)
{
    auto& renderer = p_object.AddComponent<SpriteRenderer>(ArtSprite(p_object.GetEngine(), p_art));
    renderer.SetSortingLayerName(p_sortingLayer);
    renderer.SetSortingOrder(p_sortingOrder);
    return renderer;
}

GameObject& MakeCanvas(Engine& p_engine, const std::string& p_name, int p_sortingOrder)
{
    GameObject& object = p_engine.CreateObject(p_name);
    object.SetLayer(Layers::UI);
    object.AddComponent<ui::RectTransform>();
    auto& canvas = object.AddComponent<ui::Canvas>();
    canvas.SetRenderMode(ui::CanvasRenderMode::ScreenSpaceCamera);
    // The smaller of the two ratios sets the scale: 2400x1080 gives min(1.25, 1) = 1, so the
    // canvas is 2400 units wide and a 1920 layout has 240 to spare on each side.
    canvas.SetScreenMatch(ui::CanvasScreenMatch::Expand); // the 1920x1080 layouts fit every shape
    canvas.SetSortingOrder(p_sortingOrder);
    // Looked up once, at this call; a main camera made later is not picked up by this code.
    canvas.SetWorldCamera(Camera::Main(p_engine));
    return object;
}

GameObject& MakeMainCamera(Engine& p_engine, Color p_background)
{
    GameObject& object = p_engine.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = object.AddComponent<Camera>();
    camera.SetBackgroundColor(p_background);
    return object;
}

ui::RectTransform& AddRect(Engine& p_engine, Transform& p_parent, const std::string& p_name, Vec2 p_position,
                           Vec2 p_size, Vec2 p_anchor, Vec2 p_pivot)
{
    GameObject& object = p_engine.CreateObject(p_name, &p_parent);
    object.SetLayer(Layers::UI);
    auto& rect = object.AddComponent<ui::RectTransform>();
    // Both anchors share one point, so the size delta below is the full size and the position is
    // the pivot's offset from that point. Callers that spread the anchors afterwards change what
    // both values mean.
    rect.SetAnchors(p_anchor, p_anchor);
    rect.SetPivot(p_pivot);
    rect.SetSizeDelta(p_size);
    rect.SetAnchoredPosition(p_position);
    return rect;
}

ui::RectTransform& AddStretched(Engine& p_engine, Transform& p_parent, const std::string& p_name)
{
    ui::RectTransform& rect = AddRect(p_engine, p_parent, p_name, {}, {});
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors at opposite corners the size delta is added to the parent's size, so zero
    // means exactly as large as the parent, also after it resizes.
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

ui::RectTransform& StretchRoot(GameObject& p_object)
{
    p_object.SetLayer(Layers::UI);
    // An object that already has a rect keeps it and is not given a second one. Such a rect may
    // carry an old offset, so the position is cleared below too.
    auto* rect = p_object.GetComponent<ui::RectTransform>();
    if (rect == nullptr)
        rect = &p_object.AddComponent<ui::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return *rect;
}

ui::Image& AddImage(Engine& p_engine, Transform& p_parent, const std::string& p_name,
                    const std::string& p_sprite, Vec2 p_position, Vec2 p_anchor, Vec2 p_size, Vec2 p_pivot)
{
    ui::RectTransform& rect = AddRect(p_engine, p_parent, p_name, p_position, p_size, p_anchor, p_pivot);
    auto& image = rect.GetGameObject().AddComponent<ui::Image>(
        p_sprite.empty() ? nullptr : ArtSprite(p_engine, p_sprite));
    // Only the width decides: a size of {0, 50} still becomes the native size. Without a sprite
    // there is no native size to take, so the rect keeps p_size, even when that is zero.
    if (!p_sprite.empty() && p_size.x <= 0.0f)
        image.SetNativeSize();
    // Off by default so that decoration lying over a control does not take its clicks; the button
    // builders switch it back on.
    image.SetRaycastTarget(false);
    return image;
}

ui::Image& AddStretchedImage(Engine& p_engine, Transform& p_parent, const std::string& p_name,
                             const std::string& p_sprite)
{
    ui::RectTransform& rect = AddStretched(p_engine, p_parent, p_name);
    auto& image = rect.GetGameObject().AddComponent<ui::Image>(
        p_sprite.empty() ? nullptr : ArtSprite(p_engine, p_sprite));
    image.SetRaycastTarget(false);
    return image;
}

ui::Button& AddButton(Engine& p_engine, Transform& p_parent, const std::string& p_name,
                      const std::string& p_sprite, Vec2 p_position)
{
    ui::Image& image = AddImage(p_engine, p_parent, p_name, p_sprite, p_position);
    // AddImage has just switched this off, and the button is clicked through its image.
    image.SetRaycastTarget(true);
    return image.GetGameObject().AddComponent<ui::Button>();
}

ui::Text& AddText(Engine& p_engine, Transform& p_parent, const std::string& p_name, const std::string& p_text,
                  Vec2 p_position, Vec2 p_size, float p_fontSize, Color p_color, bool p_titleFont)
{
    ui::RectTransform& rect = AddRect(p_engine, p_parent, p_name, p_position, p_size);
    auto& text = rect.GetGameObject().AddComponent<ui::Text>();
    text.SetFont(p_titleFont ? TitleFont() : TextFont());
    text.SetFontSize(p_fontSize);
    text.SetColor(p_color);
    text.SetText(p_text);
    text.SetAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle);
    // A label laid over a button must let the pointer through to it.
    text.SetRaycastTarget(false);
    return text;
}

Animator& AddUiAnimator(GameObject& p_object, const std::string& p_controller)
{
    auto& animator = p_object.AddComponent<Animator>();
    animator.SetController(p_controller);
    animator.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    return animator;
}

game::AnimButton& AddAnimButton(Engine& p_engine, Transform& p_parent, const std::string& p_name,
                                const std::string& p_sprite, Vec2 p_position, Vec2 p_anchor)
{
    ui::Image& image = AddImage(p_engine, p_parent, p_name, p_sprite, p_position, p_anchor);
    image.SetRaycastTarget(true);
    GameObject& object = image.GetGameObject();
    // The animator sits on the button's own object, so the pressed scale applies to its children
    // as well: a button 200 units wide shrinks to 184.
    AddUiAnimator(object, BUTTON_CONTROLLER);
    auto& button = object.AddComponent<game::AnimButton>();
    button.SetTransition(ui::SelectableTransition::None); // the animation is the pressed look
    return button;
}

game::ScreenButton& AddScreenButton(Engine& p_engine, Transform& p_parent, const std::string& p_name,
                                    const std::string& p_sprite, Vec2 p_position, game::ScreenId p_target,
                                    Vec2 p_anchor)
{
    game::AnimButton& button = AddAnimButton(p_engine, p_parent, p_name, p_sprite, p_position, p_anchor);
    // Both components share one object, so the AnimButton can still be reached through the
    // returned button's object.
    return button.GetGameObject().AddComponent<game::ScreenButton>(p_target);
}

game::BackButton& AddBackButton(Engine& p_engine, Transform& p_parent, Vec2 p_position,
                                game::ScreenId p_target)
{
    // Positions count from the parent's top left corner with y upwards: {120, -100} puts the
    // button's centre 120 units in and 100 down.
    game::AnimButton& button =
        AddAnimButton(p_engine, p_parent, "Back", "ui/button_back", p_position, {0.0f, 1.0f});
    button.GetGameObject().AddComponent<game::ButtonSE>().SetIsBackButton(true);
    return button.GetGameObject().AddComponent<game::BackButton>(p_target);
}

ui::RectTransform& AddScreenFrame(Engine& p_engine, Transform& p_canvas, Color p_barColor)
{
    ui::RectTransform& safe = AddStretched(p_engine, p_canvas, "SafeArea");
    safe.GetGameObject().AddComponent<game::ResolutionAdapter>();
    // p_edge is both the anchor and the pivot height, 1 for the top and 0 for the bottom, so a bar
    // given a height grows inwards from its own edge.
    auto bar = [&](const char* p_name, float p_edge) -> ui::Image&
    {
        ui::Image& image =
            AddImage(p_engine, safe.GetTransform(), p_name, "ui/margin_bar", {}, {0.5f, p_edge});
        ui::RectTransform& rect = image.GetRectTransform();
        rect.SetAnchors({0.0f, p_edge}, {1.0f, p_edge});
        rect.SetPivot({0.5f, p_edge});
        // Replaces the native size AddImage has set: zero width beyond the anchors spans the safe
        // area, and the height stays zero until it is set elsewhere.
        rect.SetSizeDelta({0.0f, 0.0f});
        image.SetColor(p_barColor);
        return image;
    };
    ui::Image& top = bar("MarginTop", 1.0f);
    ui::Image& bottom = bar("MarginBottom", 0.0f);
    auto& margins = safe.GetGameObject().AddComponent<game::Margins>();
    margins.SetMarginTop(&top);
    margins.SetMarginBottom(&bottom);
    ui::RectTransform& area = AddStretched(p_engine, safe.GetTransform(), "Area");
    // The bars have to exist by now, as their rects are handed over. They are siblings of the area
    // under the same safe area panel.
    area.GetGameObject().AddComponent<BetweenMargins>().SetBars(&top.GetRectTransform(),
                                                                &bottom.GetRectTransform());
    return area;
}

void AddEventSystem(Engine& p_engine)
{
    if (ui::EventSystem::Current(p_engine) != nullptr)
        return;
    GameObject& object = p_engine.CreateObject("EventSystem");
    object.AddComponent<ui::EventSystem>();
    p_engine.DontDestroyOnLoad(object);
}

ui::Image& AddDimmer(Engine& p_engine, Transform& p_parent)
{
    ui::RectTransform& rect = AddStretched(p_engine, p_parent, "Dim");
    // A plain colour: a stretched sprite this large would be rasterised for nothing.
    auto& image = rect.GetGameObject().AddComponent<ui::Image>();
    // An alpha of 0.55 leaves 45% of what lies behind: with plain alpha blending, white's red
    // channel becomes 0.10 * 0.55 + 0.45 = 0.505.
    image.SetColor({0.10f, 0.08f, 0.16f, 0.55f});
    // Keeps clicks from reaching the controls behind the popup.
    image.SetRaycastTarget(true);
    return image;
}

} // namespace content

namespace content
{
void BindClick(engine::ui::Button& p_button, engine::GameObject& p_target, const std::string& p_operation,
               engine::OperationArgs p_args)
{
    // The listener outlives this call, so it holds its own copies of the name and arguments, and a
    // Ref in place of a plain pointer to the target. Binding the same button again adds another
    // listener.
    p_button.OnClick().AddListener(
        [target = engine::Ref<engine::GameObject>(p_target), p_operation, p_args]
        {
            // Resolved at each click, so once the target has been destroyed the click does
            // nothing. The operation's name is not checked before this point.
            if (engine::GameObject* live = target.Get())
                live->InvokeOperation(p_operation, p_args);
        });
}
} // namespace content
