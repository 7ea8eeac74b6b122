#pragma once
// Gives a button its sound: its own clip, else the back sound or the standard tap sound.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game
{

class ButtonSE : public engine::Component
{
  public:
    // Content.
    void SetClip(engine::AudioClipPtr p_clip) { m_seClip = std::move(p_clip); }
    void SetIsBackButton(bool p_isBack) { m_isBackButton = p_isBack; }
    bool IsBackButton() const { return m_isBackButton; }

    void PlaySE();
    /// Plays on the button's click, unless an AnimButton on the object plays it itself.
    void Start() override;

  private:
    engine::AudioClipPtr m_seClip;
    bool m_isBackButton = false;
};

} // namespace game
