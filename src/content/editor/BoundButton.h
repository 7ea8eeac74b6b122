#pragma once
// The editor screens' buttons: a round animated button of the UI art, at a size of its own,
// whose click calls a named operation of the screen's controller.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/screens/AnimButton.h"

#include <string>

namespace engine
{
class Engine;
class GameObject;
class Transform;
} // namespace engine

namespace content
{

/// p_sprite under "ui/"; p_scale of its native size (the button's animation owns its scale).
game::AnimButton& BoundButton(engine::Engine& p_engine, engine::Transform& p_parent,
                              engine::GameObject& p_target, const std::string& p_name,
                              const std::string& p_sprite, engine::Vec2 p_position, engine::Vec2 p_anchor,
                              const std::string& p_operation, engine::OperationArgs p_args = {},
                              float p_scale = 1.0f);

} // namespace content
