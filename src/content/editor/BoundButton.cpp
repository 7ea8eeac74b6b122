/*
 * Makes a button from a sprite under "ui/", resizes it when asked, and ties its click to a named
 * operation on a target object.
 */
#include "content/editor/BoundButton.h"

#include "content/kit/UiKit.h"
#include "engine/ui/RectTransform.h"

namespace content
{

game::AnimButton& BoundButton(engine::Engine& p_engine, engine::Transform& p_parent,
                              engine::GameObject& p_target, const std::string& p_name,
                              const std::string& p_sprite, engine::Vec2 p_position, engine::Vec2 p_anchor,
                              const std::string& p_operation, engine::OperationArgs p_args, float p_scale)
{
    game::AnimButton& button =
        AddAnimButton(p_engine, p_parent, p_name, "ui/" + p_sprite, p_position, p_anchor);
    // The factor goes into the rect's size: 160 by 160 at 0.75 becomes 120 by 120, and at 1 the
    // size stays untouched.
    if (auto* rect = button.GetGameObject().GetComponent<engine::ui::RectTransform>();
        rect != nullptr && p_scale != 1.0f)
        rect->SetSizeDelta(rect->SizeDelta() * p_scale);
    BindClick(button, p_target, p_operation, std::move(p_args));
    return button;
}

} // namespace content
