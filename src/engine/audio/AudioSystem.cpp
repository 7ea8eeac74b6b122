/*
 * Plays clips through the process-wide mixer, short ones on channels and streamed ones as the
 * single music stream. Each start gets a fresh serial, stored for its channel or for the music and
 * returned in the PlayingSound handle. Later calls pass through Owns, so a handle whose channel
 * has been reused does nothing. The device is opened on first need, and without one the calls have
 * no audible effect. Volumes are stored before master scaling so they can be worked out again.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

namespace engine
{

namespace
{
constexpr int INITIAL_CHANNELS = 16;
constexpr int MAX_CHANNELS = 256;

// Which start of a sound each mixer channel belongs to. The mixer's channels are global to the
// process, so this table is too; everything runs on the main thread.
std::vector<std::uint64_t>& ChannelSerials()
{
    static std::vector<std::uint64_t> s_serials;
    return s_serials;
}

// Starts at 1, leaving 0 to mean that no sound owns the channel or the music.
std::uint64_t NextSerial()
{
    static std::uint64_t s_next = 1;
    return s_next++;
}
} // namespace

AudioSystem::AudioSystem(Engine& p_engine) : Subsystem(p_engine) {}

AudioSystem::~AudioSystem()
{
    if (m_open)
        Mix_HaltMusic();
    // The cached clips are released while the mixer is still open, because their destructors hand
    // chunks and music back to it.
    m_clips.clear();
    if (m_open)
    {
        for (const auto& [channel, volume] : m_channelVolume)
            Mix_HaltChannel(channel);
        if (m_leaveDevice)
        {
            // Nothing is left playing, so the mixer only mixes silence until the process ends;
            // the device goes with the process.
            return;
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Opens the device on the first call and remembers the outcome. A failure is final: later calls
// return false without trying again.
bool AudioSystem::HasDevice()
{
    if (m_tried)
        return m_open;
    m_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::WarningOnce("audio:init", "no audio (", SDL_GetError(), "); the game runs silent");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    {
        Log::WarningOnce("audio:open", "no audio device (", Mix_GetError(), "); the game runs silent");
        // Undoes the successful SDL_InitSubSystem above, as the destructor does so only when
        // m_open is set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // An argument of -1 only asks for the current count. The count is raised here but not lowered,
    // since shrinking it would stop sounds on the removed channels.
    if (Mix_AllocateChannels(-1) < INITIAL_CHANNELS)
        Mix_AllocateChannels(INITIAL_CHANNELS);
    m_open = true;
    return true;
}

// Returns the cached clip for a path or loads it. A failed load throws before anything is cached,
// so the next call looks for the file again.
AudioClipPtr AudioSystem::LoadClip(const std::string& p_path)
{
    if (auto it = m_clips.find(p_path); it != m_clips.end())
        return it->second;
    auto file = m_engine.GetResources().Find(p_path, SOUND_EXTENSIONS);
    if (!file)
        throw ResourceError("no sound at resource path \"" + p_path + "\" (looked for .ogg and .wav)");
    // Whether the clip is silent is settled here for good, so the device has to be tried before
    // the clip is made.
    AudioClipPtr clip = AudioClip::Load(*file, HasDevice());
    m_clips[p_path] = clip;
    return clip;
}

int AudioSystem::Mixed(float p_volume) const
{
    return static_cast<int>(std::lround(std::clamp(p_volume, 0.0f, 1.0f) * m_masterVolume * MIX_MAX_VOLUME));
}

PlayingSound AudioSystem::Play(const AudioClip& p_clip, bool p_loop, float p_volume)
{
    if (p_clip.IsSilent() || !HasDevice())
        return {};
    if (p_clip.IsStreamed())
        return PlayMusic(p_clip, p_loop, p_volume);
    Mix_Chunk* chunk = p_clip.Chunk();
    if (chunk == nullptr)
        return {};
    int channels = Mix_AllocateChannels(-1);
    int channel = -1;
    for (int i = 0; i < channels && channel < 0; ++i)
        if (Mix_Playing(i) == 0 && Mix_Paused(i) == 0)
            channel = i;
    if (channel < 0)
    {
        if (channels >= MAX_CHANNELS)
        {
            Log::WarningOnce("audio:channels", "all ", channels, " sound channels busy; a sound was dropped");
            return {};
        }
        Mix_AllocateChannels(std::min(channels * 2, MAX_CHANNELS));
        // With 16 channels all busy the count grows to 32, and the first new one has index 16, the
        // old count.
        channel = channels;
    }
    auto& serials = ChannelSerials();
    if (serials.size() <= static_cast<size_t>(channel))
        serials.resize(static_cast<size_t>(channel) + 1, 0);
    Mix_Volume(channel, Mixed(p_volume));
    // The last argument counts repeats after the first play: 0 plays once, -1 loops without end.
    if (Mix_PlayChannel(channel, chunk, p_loop ? -1 : 0) < 0)
    {
        Log::WarningOnce("audio:play:" + p_clip.Name(), "cannot play ", p_clip.Name(), ": ", Mix_GetError());
        return {};
    }
    // A sound started during a pause is held until SetPaused(false) resumes it.
    if (m_paused)
        Mix_Pause(channel);
    PlayingSound sound{channel, NextSerial()};
    // Overwrites the serial of the sound that used this channel before, which makes its handle
    // stale.
    serials[static_cast<size_t>(channel)] = sound.serial;
    m_channelVolume[channel] = p_volume;
    return sound;
}

PlayingSound AudioSystem::PlayMusic(const AudioClip& p_clip, bool p_loop, float p_volume)
{
    Mix_Music* music = p_clip.Music();
    if (music == nullptr)
        return {};
    // One stream at a time: a new one replaces what plays.
    Mix_VolumeMusic(Mixed(p_volume));
    // Unlike for channels, the count here is of whole plays, so once is 1 rather than 0.
    if (Mix_PlayMusic(music, p_loop ? -1 : 1) != 0)
    {
        Log::WarningOnce("audio:play:" + p_clip.Name(), "cannot play ", p_clip.Name(), ": ", Mix_GetError());
        return {};
    }
    if (m_paused)
        Mix_PauseMusic();
    m_musicSerial = NextSerial();
    m_musicVolume = p_volume;
    return {PlayingSound::MUSIC, m_musicSerial};
}

// Tells whether the handle's start is still the latest one on its channel. This stays true after a
// sound ends by itself, until the channel is reused, so IsPlaying asks the mixer as well.
bool AudioSystem::Owns(const PlayingSound& p_sound) const
{
    if (p_sound.channel == PlayingSound::MUSIC)
        return m_open && p_sound.serial != 0 && p_sound.serial == m_musicSerial;
    const auto& serials = ChannelSerials();
    return m_open && p_sound.channel >= 0 && static_cast<size_t>(p_sound.channel) < serials.size() &&
           serials[static_cast<size_t>(p_sound.channel)] == p_sound.serial;
}

bool AudioSystem::IsPlaying(const PlayingSound& p_sound) const
{
    if (p_sound.channel == PlayingSound::MUSIC)
        return Owns(p_sound) && Mix_PlayingMusic() != 0;
    return Owns(p_sound) && Mix_Playing(p_sound.channel) != 0;
}

void AudioSystem::Stop(const PlayingSound& p_sound)
{
    // Without this check an old handle would cut off whichever sound has since taken the channel.
    if (!Owns(p_sound))
        return;
    if (p_sound.channel == PlayingSound::MUSIC)
    {
        Mix_HaltMusic();
        m_musicSerial = 0;
    }
    else
        Mix_HaltChannel(p_sound.channel);
}

void AudioSystem::SetVolume(const PlayingSound& p_sound, float p_volume)
{
    if (!Owns(p_sound))
        return;
    if (p_sound.channel == PlayingSound::MUSIC)
    {
        m_musicVolume = p_volume;
        Mix_VolumeMusic(Mixed(p_volume));
        return;
    }
    // Kept without the master volume, so SetMasterVolume can scale it afresh. At volume 0.5 and
    // master 0.5 the mixer gets 0.25 of its 128, which is 32.
    m_channelVolume[p_sound.channel] = p_volume;
    Mix_Volume(p_sound.channel, Mixed(p_volume));
}

void AudioSystem::SetMasterVolume(float p_volume)
{
    // Stored even before a device is open; sounds started later pick it up through Mixed.
    m_masterVolume = std::clamp(p_volume, 0.0f, 1.0f);
    if (!m_open)
        return;
    for (const auto& [channel, volume] : m_channelVolume)
        Mix_Volume(channel, Mixed(volume));
    Mix_VolumeMusic(Mixed(m_musicVolume));
}

void AudioSystem::SetPaused(bool p_paused)
{
    // Kept without a device too, because Play and PlayMusic read it when they start a sound.
    m_paused = p_paused;
    if (!m_open)
        return;
    if (p_paused)
    {
        // Channel -1 stands for all channels; the music stream is separate and needs its own call.
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    else
    {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

} // namespace engine
