/*
 * Adds a click listener that picks one sound in order of preference: own clip, back sound,
 * standard tap. The SoundManager is looked up at each play, and without one the button is silent.
 */
#include "game/screens/ButtonSE.h"

#include "engine/core/GameObject.h"
#include "game/screens/AnimButton.h"
#include "game/screens/SoundManager.h"

namespace game
{

void ButtonSE::Start()
{
    if (GetComponent<AnimButton>() != nullptr)
        return;
    if (auto* button = GetComponent<engine::ui::Button>())
        button->OnClick().AddListener(
            [self = engine::Ref<ButtonSE>(this)]
            {
                // The Ref is tested at click time, so the listener does not rely on this component
                // still being there.
                if (ButtonSE* live = self.Get())
                    live->PlaySE();
            });
}

void ButtonSE::PlaySE()
{
    SoundManager* sound = SoundManager::Instance(GetEngine());
    if (sound == nullptr)
        return;
    if (m_seClip)
        sound->PlaySE(m_seClip);
    else if (m_isBackButton)
        sound->PlayBackSE();
    else
        sound->PlayButtonSE();
}

} // namespace game
