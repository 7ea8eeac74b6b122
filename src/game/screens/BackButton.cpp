#include "game/screens/BackButton.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/screens/ScreenManager.h"

namespace game
{

void BackButton::Start()
{
    if (auto* button = GetComponent<engine::ui::Button>())
        button->OnClick().AddListener(
            [self = engine::Ref<BackButton>(this)]
            {
                if (BackButton* live = self.Get())
                    live->Pressed(Press::Click);
            });
}

void BackButton::Update()
{
    // One change at a time: the key during a transition would start a second one.
    if (GetEngine().GetSubsystem<engine::Input>().BackKeyDown() &&
        !ScreenManager::ChangeUnderWay(GetEngine()))
        Pressed(Press::BackKey);
}

void BackButton::Pressed(Press p_press)
{
    // A copy: the hook may replace itself.
    CloseFirst closeFirst = m_closeFirst;
    if (closeFirst && closeFirst(p_press))
        return;
    Activate();
}

void BackButton::Activate()
{
    if (ScreenManager* screens = ScreenManager::Instance(GetEngine()))
        screens->LoadNextLevel(m_screenToLoad);
}

} // namespace game
