/*
 * Wraps one sound file and puts off the costly work until it is needed. Load checks the file's
 * header and picks by size between a decoded chunk and a stream; Chunk and Music then open the
 * file on first use and work out its length. Both share m_opened, which is enough because a clip
 * is either streamed or not for its whole life.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/serial/RegularFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <array>
#include <cstring>

namespace engine
{

namespace
{
// Decoding waits for first play, so a file that is no sound at all is caught here by its header.
bool HasSoundHeader(const std::filesystem::path& p_file)
{
    std::array<char, 12> header{};
    try
    {
        FileDescriptor file = RegularFile::OpenForReading(p_file);
        // A file shorter than 12 bytes cannot hold the RIFF mark at 0 and the WAVE mark at 8, so
        // it is rejected.
        if (RegularFile::ReadSome(file.Get(), header.data(), header.size(), p_file) < header.size())
            return false;
    }
    catch (const FileReadError&)
    {
        return false;
    }
    return std::memcmp(header.data(), "OggS", 4) == 0 ||
           (std::memcmp(header.data(), "RIFF", 4) == 0 && std::memcmp(header.data() + 8, "WAVE", 4) == 0);
}
} // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& p_file, bool p_audible)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(p_file, error))
        throw ResourceError("no sound file " + p_file.string());
    if (!HasSoundHeader(p_file))
        throw ResourceError("cannot decode sound " + p_file.string() + ": neither OGG nor WAV");
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = p_file.stem().string();
    clip->m_file = p_file;
    clip->m_audible = p_audible;
    // A file of exactly 262144 bytes is still decoded; one byte more makes it streamed.
    clip->m_streamed = std::filesystem::file_size(p_file, error) > STREAM_BYTES;
    return clip;
}

AudioClip::~AudioClip()
{
    if (m_chunk != nullptr)
        Mix_FreeChunk(m_chunk); // halts any channel still playing it
    if (m_music != nullptr)
        Mix_FreeMusic(m_music); // halts it if it is the music playing
}

Mix_Chunk* AudioClip::Chunk() const
{
    if (m_opened || !m_audible || m_streamed)
        return m_chunk;
    // Set before the attempt, so a file that fails is not decoded again: later calls return the
    // null chunk at once.
    m_opened = true;
    m_chunk = Mix_LoadWAV(m_file.string().c_str());
    if (m_chunk == nullptr)
    {
        Log::WarningOnce("audio:decode:" + m_file.string(), "cannot decode sound ", m_file.string(), ": ",
                         Mix_GetError());
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0)
    {
        // The chunk is already in the device's format, so its byte count gives the time. For
        // 16-bit stereo at 44100 Hz a frame is 4 bytes and a second 176400, so 88200 bytes last
        // 0.5 seconds.
        int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        m_length = static_cast<float>(m_chunk->alen) / static_cast<float>(bytesPerFrame * frequency);
    }
    return m_chunk;
}

Mix_Music* AudioClip::Music() const
{
    if (m_opened || !m_audible || !m_streamed)
        return m_music;
    m_opened = true;
    m_music = Mix_LoadMUS(m_file.string().c_str());
    if (m_music == nullptr)
    {
        Log::WarningOnce("audio:decode:" + m_file.string(), "cannot open music ", m_file.string(), ": ",
                         Mix_GetError());
        return nullptr;
    }
    double seconds = Mix_MusicDuration(m_music);
    // A negative duration means the mixer cannot tell, and is kept as 0.
    m_length = seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
    return m_music;
}

// Opens or decodes the clip if that was not tried yet, since m_length is filled in there; the
// first call can therefore be slow.
float AudioClip::Length() const
{
    if (m_streamed)
        Music();
    else
        Chunk();
    return m_length;
}

} // namespace engine
