#pragma once
// The system clipboard's text (SDL's; where the platform has none, SDL keeps one in-process).
#include <optional>
#include <string>

namespace engine
{

class Clipboard
{
  public:
    /// False when the platform refused it.
    static bool SetText(const std::string& p_text);
    /// The text on the clipboard; nothing when it is empty or holds no text.
    static std::optional<std::string> GetText();

    Clipboard() = delete;
};

} // namespace engine
