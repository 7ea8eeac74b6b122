#include "engine/audio/AudioClip.h"

#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine
{

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& p_file, bool p_decode)
{
    if (!std::filesystem::is_regular_file(p_file))
        throw ResourceError("no sound file " + p_file.string());
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = p_file.stem().string();
    if (!p_decode)
        return clip;
    clip->m_chunk = Mix_LoadWAV(p_file.string().c_str());
    if (clip->m_chunk == nullptr)
        throw ResourceError("cannot decode sound " + p_file.string() + ": " + Mix_GetError());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0)
    {
        int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        clip->m_length = static_cast<float>(clip->m_chunk->alen) / static_cast<float>(bytesPerFrame * frequency);
    }
    return clip;
}

AudioClip::~AudioClip()
{
    if (m_chunk != nullptr)
        Mix_FreeChunk(m_chunk); // halts any channel still playing it
}

} // namespace engine
