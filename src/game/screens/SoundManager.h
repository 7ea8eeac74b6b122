#pragma once
// The menu music and the interface sounds: one persistent object with a music source and an
// effects source. Music changes only through the screen navigation; effects are one-shots
// that overlap and never cut the music.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace game
{

class SoundManager : public engine::Component
{
  public:
    /// Index into the music clips.
    enum class BgmId
    {
        BGM_NONE = -1,
        BGM_TITLE = 0,
        BGM_COLLECTION = 1,
        BGM_LEVELSELECT = 2,
        BGM_ACTION = 3,
        BGM_RESULTS = 4,
    };

    /// p_engine's surviving instance, or nullptr (see Global::Instance).
    static SoundManager* Instance(const engine::Engine& p_engine);

    // Content.
    void SetSources(engine::AudioSource* p_bgmSource, engine::AudioSource* p_sfxSource);
    void SetBgms(std::vector<engine::AudioClipPtr> p_bgms) { m_bgms = std::move(p_bgms); }
    void SetTapSE(engine::AudioClipPtr p_clip) { m_tapSE = std::move(p_clip); }
    void SetBackSE(engine::AudioClipPtr p_clip) { m_backSE = std::move(p_clip); }
    engine::AudioSource* BgmSource() const { return m_bgmSource.Get(); }
    /// Other screens play their own clips here as one-shots.
    engine::AudioSource* SfxSource() const { return m_sfxSource.Get(); }

    BgmId CurrentBgm() const { return m_currentBgm; }
    /// The same piece again keeps playing from where it is; another one starts from its
    /// beginning. BGM_NONE stops the music. Throws std::out_of_range for an id without a clip.
    void PlayBgm(BgmId p_id);
    void StopBgm();
    void PlaySE(const engine::AudioClipPtr& p_clip);
    void PlayButtonSE() { PlaySE(m_tapSE); }
    void PlayBackSE() { PlaySE(m_backSE); }

    /// A later copy destroys its own object; the first is kept across loads. Registers the
    /// operations "PlayButtonSE", "PlayBackSE" and "PlaySE" (its string names the clip's
    /// resource path; a path without a sound throws engine::ResourceError).
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::AudioSource> m_bgmSource;
    engine::Ref<engine::AudioSource> m_sfxSource;
    std::vector<engine::AudioClipPtr> m_bgms;
    engine::AudioClipPtr m_tapSE;
    engine::AudioClipPtr m_backSE;
    BgmId m_currentBgm = BgmId::BGM_NONE;
};

} // namespace game
