/*
 * Passes clipboard text to and from SDL, turning its status code and C string into a bool and an
 * optional.
 */
#include "engine/input/Clipboard.h"

#include <SDL.h>

namespace engine
{

bool Clipboard::SetText(const std::string& p_text)
{
    return SDL_SetClipboardText(p_text.c_str()) == 0;
}

std::optional<std::string> Clipboard::GetText()
{
    if (SDL_HasClipboardText() != SDL_TRUE)
        return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return std::nullopt;
    // Copied first, because SDL_free then releases SDL's buffer.
    std::string copy(text);
    SDL_free(text);
    if (copy.empty())
        return std::nullopt;
    return copy;
}

} // namespace engine
