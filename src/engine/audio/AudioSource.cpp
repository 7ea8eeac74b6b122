/*
 * Turns a component's play and stop requests into calls on the shared AudioSystem, keeping the
 * returned handles so that later volume changes and stops reach the right sounds. The main clip
 * has one handle; one-shots have a list, pruned whenever another is started.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine
{

AudioSystem& AudioSource::System() const
{
    return GetEngine().GetSubsystem<AudioSystem>();
}

void AudioSource::SetVolume(float p_volume)
{
    m_volume = std::clamp(p_volume, 0.0f, 1.0f);
    if (!m_main.IsValid() && m_oneShots.empty())
        return; // nothing started yet (the source may not even be on an object yet)
    AudioSystem& system = System();
    system.SetVolume(m_main, m_volume);
    for (const Shot& shot : m_oneShots)
        system.SetVolume(shot.sound, m_volume * shot.scale);
}

void AudioSource::Play()
{
    AudioSystem& system = System();
    system.Stop(m_main);
    // Cleared first, so a source without a clip ends up with no main sound.
    m_main = {};
    if (m_clip)
        m_main = system.Play(*m_clip, m_loop, m_volume);
}

void AudioSource::Stop()
{
    if (!m_main.IsValid() && m_oneShots.empty())
        return;
    AudioSystem& system = System();
    system.Stop(m_main);
    m_main = {};
    for (const Shot& shot : m_oneShots)
        system.Stop(shot.sound);
    // The two lists are parallel, one clip per shot at the same index, so they must be cleared
    // together.
    m_oneShots.clear();
    m_oneShotClips.clear();
}

bool AudioSource::IsPlaying() const
{
    return m_main.IsValid() && System().IsPlaying(m_main);
}

void AudioSource::PlayOneShot(const AudioClipPtr& p_clip, float p_volumeScale)
{
    if (!p_clip)
        return;
    AudioSystem& system = System();
    // Forget the shots that have finished, keeping the clips of those still sounding.
    std::vector<Shot> live;
    std::vector<AudioClipPtr> liveClips;
    for (size_t i = 0; i < m_oneShots.size(); ++i)
        if (system.IsPlaying(m_oneShots[i].sound))
        {
            live.push_back(m_oneShots[i]);
            liveClips.push_back(m_oneShotClips[i]);
        }
    m_oneShots = std::move(live);
    m_oneShotClips = std::move(liveClips);
    // The scale is stored apart from the volume so SetVolume can reapply it: a shot of scale 0.5
    // started at volume 1 plays at 0.5, and drops to 0.2 when the volume becomes 0.4.
    float scale = std::max(p_volumeScale, 0.0f);
    PlayingSound sound = system.Play(*p_clip, false, m_volume * scale);
    // Silent or dropped sounds give an invalid handle and are not recorded.
    if (sound.IsValid())
    {
        m_oneShots.push_back({sound, scale});
        m_oneShotClips.push_back(p_clip);
    }
}

void AudioSource::OnEnable()
{
    if (m_playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    // After OnDisable has already stopped everything, this returns early in Stop.
    Stop();
}

} // namespace engine
