#pragma once
// A decoded sound (OGG or WAV). Clips are shared, immutable assets; without an audio device a
// clip still exists but holds no samples and plays silently.
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine
{

class AudioClip
{
public:
    /// Decodes p_file. p_decode false (no device) makes a silent clip. Throws ResourceError when
    /// the file is missing or cannot be decoded.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& p_file, bool p_decode);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    /// Seconds; 0 for a silent clip.
    float Length() const { return m_length; }
    bool IsSilent() const { return m_chunk == nullptr; }
    /// The mixer's samples (AudioSystem use only).
    Mix_Chunk* Chunk() const { return m_chunk; }

private:
    AudioClip() = default;

    std::string m_name;
    float m_length = 0.0f;
    Mix_Chunk* m_chunk = nullptr;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
