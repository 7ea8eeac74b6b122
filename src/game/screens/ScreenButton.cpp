/*
 * Wires the object's button to a screen change: the click listener runs Activate, which reads
 * m_screenToLoad at that moment, so an override made after Start still counts.
 */
#include "game/screens/ScreenButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screens/ScreenManager.h"

namespace game
{

void ScreenButton::Start()
{
    auto* button = GetComponent<engine::ui::Button>();
    if (button == nullptr)
        button = &GetGameObject().AddComponent<engine::ui::Button>();
    button->OnClick().AddListener(
        [self = engine::Ref<ScreenButton>(this)]
        {
            // Get gives null once this component is gone, and the click then does nothing.
            if (ScreenButton* live = self.Get())
                live->Activate();
        });
}

void ScreenButton::Activate()
{
    if (m_screenToLoad == ScreenId::SCREEN_NONE)
        return;
    if (ScreenManager* screens = ScreenManager::Instance(GetEngine()))
        screens->LoadNextLevel(m_screenToLoad);
}

} // namespace game
