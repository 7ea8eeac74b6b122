/*
 * Plays one piece of music at a time and any number of one-shot effects, each through its own
 * source. m_currentBgm ties the music calls together: PlayBgm compares against it to let a running
 * piece go on, and StopBgm resets it. Content reaches the effects through the operations
 * registered in Awake.
 */
#include "game/screens/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Owned.h"

#include <stdexcept>
#include <string>

namespace game
{

SoundManager* SoundManager::Instance(const engine::Engine& p_engine)
{
    return engine::SoleInstance<SoundManager>::Of(p_engine);
}

void SoundManager::SetSources(engine::AudioSource* p_bgmSource, engine::AudioSource* p_sfxSource)
{
    m_bgmSource = p_bgmSource;
    m_sfxSource = p_sfxSource;
}

void SoundManager::Awake()
{
    if (!GetEngine().GetSubsystem<engine::SoleInstance<SoundManager>>().Claim(*this))
    {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    if (GetTransform().Parent() == nullptr)
        GetEngine().DontDestroyOnLoad(GetGameObject());
    RegisterOperation("PlayButtonSE", [this](const engine::OperationArgs&) { PlayButtonSE(); });
    RegisterOperation("PlayBackSE", [this](const engine::OperationArgs&) { PlayBackSE(); });
    // Content names the clip by its resource path ("audio/se/popup_open"); loaded once.
    RegisterOperation(
        "PlaySE", [this](const engine::OperationArgs& p_args)
        { PlaySE(GetEngine().GetSubsystem<engine::AudioSystem>().LoadClip(p_args.stringValue)); });
}

void SoundManager::OnDestroy()
{
    GetEngine().GetSubsystem<engine::SoleInstance<SoundManager>>().Release(*this);
}

void SoundManager::PlayBgm(BgmId p_id)
{
    if (p_id == m_currentBgm)
        return;
    // Handled before the range check, which would throw for its value of -1.
    if (p_id == BgmId::BGM_NONE)
    {
        StopBgm();
        return;
    }
    int index = static_cast<int>(p_id);
    // The clip list must reach up to the highest id in use: with four clips, BGM_ACTION (3) plays
    // and BGM_RESULTS (4) throws, leaving the current music as it was.
    if (index < 0 || index >= static_cast<int>(m_bgms.size()))
        throw std::out_of_range("SoundManager: no music clip for BgmId " + std::to_string(index));
    if (engine::AudioSource* source = m_bgmSource.Get())
    {
        source->SetClip(m_bgms[static_cast<size_t>(index)]);
        source->Play();
    }
    m_currentBgm = p_id;
}

void SoundManager::StopBgm()
{
    if (engine::AudioSource* source = m_bgmSource.Get())
        source->Stop();
    // Without this reset, PlayBgm would take the stopped piece for a running one and not start it
    // again.
    m_currentBgm = BgmId::BGM_NONE;
}

void SoundManager::PlaySE(const engine::AudioClipPtr& p_clip)
{
    engine::AudioSource* source = m_sfxSource.Get();
    // An effect whose clip was not set is simply silent.
    if (source != nullptr && p_clip)
        source->PlayOneShot(p_clip);
}

} // namespace game
