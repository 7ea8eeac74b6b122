#pragma once
// A sound (OGG or WAV). Clips are shared, immutable assets; without an audio device a clip
// still exists but plays silently. Nothing is decoded at load: a short clip is decoded when it
// first plays, a long one (music) is streamed from its file while it plays.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine
{

class AudioClip
{
  public:
    /// Files larger than this are streamed rather than decoded into memory.
    static constexpr std::uintmax_t STREAM_BYTES = 256 * 1024;

    /// A clip of p_file. p_audible false (no device) makes a silent clip. Throws ResourceError
    /// when the file is missing or is neither OGG nor WAV.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& p_file, bool p_audible);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    /// Seconds; 0 for a silent clip or one that cannot be decoded.
    float Length() const;
    bool IsSilent() const { return !m_audible; }
    /// Played as the mixer's one music stream rather than on a channel.
    bool IsStreamed() const { return m_streamed; }
    /// The decoded samples, decoded on first call; nullptr for a silent, streamed or undecodable
    /// clip (AudioSystem use only).
    Mix_Chunk* Chunk() const;
    /// The opened stream of a streamed clip, opened on first call; nullptr otherwise.
    Mix_Music* Music() const;

  private:
    AudioClip() = default;

    std::string m_name;
    std::filesystem::path m_file;
    bool m_audible = false;
    bool m_streamed = false;
    mutable bool m_opened = false; // decoding or opening was tried
    mutable float m_length = 0.0f;
    mutable Mix_Chunk* m_chunk = nullptr;
    mutable Mix_Music* m_music = nullptr;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
