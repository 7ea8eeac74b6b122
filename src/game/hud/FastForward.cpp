/*
 * Steps the engine's speed and keeps the button's picture in line with it. The speed itself lives
 * in the engine's Time, so the key, the button and switching on or off all go through SetSpeed.
 */
#include "game/hud/FastForward.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace game
{

void FastForward::SetLooks(engine::ui::Image& p_image, std::array<engine::SpritePtr, 3> p_looks)
{
    m_image = p_image;
    m_looks = std::move(p_looks);
    SetSpeed(Speed());
}

int FastForward::Speed() const
{
    return GetEngine().GetTime().Speed();
}

void FastForward::Cycle()
{
    if (!IsActiveAndEnabled())
        return;
    // With a maximum of 3, speed 1 gives 2, 2 gives 3, and 3 % 3 + 1 is back to 1.
    SetSpeed(Speed() % engine::Time::MAXIMUM_SPEED + 1);
}

void FastForward::OnEnable()
{
    SetSpeed(1);
}

void FastForward::OnDisable()
{
    SetSpeed(1);
}

void FastForward::Update()
{
    if (GetEngine().GetSubsystem<engine::Input>().GetKeyDown(engine::KeyCode::F))
        Cycle();
}

void FastForward::SetSpeed(int p_speed)
{
    GetEngine().GetTime().SetSpeed(p_speed);
    // Read back from the engine so the picture follows the speed in force, not the request; speed
    // 1 uses look 0.
    int shown = GetEngine().GetTime().Speed();
    if (engine::ui::Image* image = m_image.Get(); image != nullptr && m_looks[static_cast<size_t>(shown - 1)])
        image->SetSprite(m_looks[static_cast<size_t>(shown - 1)]);
}

} // namespace game
