#pragma once
// Sound output on SDL2_mixer: opens the device on first use, loads clips by resource path
// ("audio/pop" -> assets/audio/pop.ogg or .wav) and plays them on mixer channels for audio
// sources; long clips (music) play as the mixer's one music stream. Without a device everything still works
// and stays silent.
#include "engine/audio/AudioClip.h"
#include "engine/core/Subsystem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine
{

/// A sound started on a channel; it stays valid (and harmless) after the sound ends.
struct PlayingSound
{
    /// The channel of a streamed clip (the mixer's music).
    static constexpr int MUSIC = -2;
    int channel = -1;
    std::uint64_t serial = 0; // 0: nothing was started

    bool IsValid() const { return serial != 0; }
};

class AudioSystem final : public Subsystem
{
  public:
    static inline const std::vector<std::string> SOUND_EXTENSIONS{".ogg", ".wav"};

    explicit AudioSystem(Engine& p_engine);
    ~AudioSystem() override;

    /// Opens the device on first call; false when there is none (then everything is silent).
    bool HasDevice();
    /// Opens no device from now on: everything is silent, as without one (a device already
    /// open stays open). For headless runs, which nobody hears.
    void RunSilent() { m_tried = true; }
    /// The clip at p_path, loaded once. Throws ResourceError when there is no such sound.
    AudioClipPtr LoadClip(const std::string& p_path);

    /// Starts p_clip on a free channel. A silent clip or no device gives an invalid sound.
    PlayingSound Play(const AudioClip& p_clip, bool p_loop, float p_volume);
    bool IsPlaying(const PlayingSound& p_sound) const;
    void Stop(const PlayingSound& p_sound);
    void SetVolume(const PlayingSound& p_sound, float p_volume);

    /// 0..1, multiplies every sound.
    float MasterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float p_volume);
    /// Pauses every channel (the window does this while minimised).
    void SetPaused(bool p_paused);
    bool IsPaused() const { return m_paused; }
    /// The process ends right after this subsystem: on destruction every sound is stopped and
    /// freed, but the device is left open for the system to take back at exit. Closing it
    /// waits two of its buffers (about 50 ms) for them to drain, after the last frame is gone.
    void LeaveDeviceAtExit() { m_leaveDevice = true; }

  private:
    PlayingSound PlayMusic(const AudioClip& p_clip, bool p_loop, float p_volume);
    bool Owns(const PlayingSound& p_sound) const;
    int Mixed(float p_volume) const;

    bool m_tried = false;
    bool m_open = false;
    bool m_paused = false;
    bool m_leaveDevice = false;
    float m_masterVolume = 1.0f;
    std::map<std::string, AudioClipPtr> m_clips;
    std::map<int, float> m_channelVolume; // the source volume of each channel we started
    std::uint64_t m_musicSerial = 0;      // the start of the streamed clip playing, 0 for none
    float m_musicVolume = 1.0f;
};

} // namespace engine
