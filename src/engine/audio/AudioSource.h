#pragma once
// Plays a clip from its object: Play restarts the clip from the start, PlayOneShot layers extra
// sounds over it. Disabling or destroying the source stops its sounds.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine
{

class AudioSource final : public Component
{
  public:
    const AudioClipPtr& Clip() const { return m_clip; }
    /// Takes effect at the next Play.
    void SetClip(AudioClipPtr p_clip) { m_clip = std::move(p_clip); }
    bool Loop() const { return m_loop; }
    void SetLoop(bool p_loop) { m_loop = p_loop; }
    /// 0..1; changes the sounds already playing too.
    float Volume() const { return m_volume; }
    void SetVolume(float p_volume);
    /// Play when the component is enabled (default off).
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool p_play) { m_playOnAwake = p_play; }

    /// Plays the clip from its start (stopping the previous play of the clip, not one-shots).
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// The clip (not a one-shot) is playing. Always false without an audio device.
    bool IsPlaying() const;
    /// Plays p_clip once at Volume() x p_volumeScale, overlapping whatever plays already.
    void PlayOneShot(const AudioClipPtr& p_clip, float p_volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioSystem& System() const;

    AudioClipPtr m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_playOnAwake = false;
    PlayingSound m_main;
    struct Shot
    {
        PlayingSound sound;
        float scale;
    };
    std::vector<Shot> m_oneShots;
    std::vector<AudioClipPtr> m_oneShotClips; // kept alive while they may be playing
};

} // namespace engine
