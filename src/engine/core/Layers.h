#pragma once
// The 32 named layers of the project ("Default", "Ignore Raycast", "UI", and the game's own).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine
{

class Layers
{
  public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int UI = 5;

    Layers();
    /// Names layer p_index (8..31 are free for the game; 0..7 hold the built-in names).
    void Define(int p_index, const std::string& p_name);
    /// -1 when no layer has that name.
    int NameToLayer(const std::string& p_name) const;
    const std::string& LayerToName(int p_index) const;
    /// Bit mask of the named layers; unknown names are ignored with a log line.
    std::uint32_t GetMask(std::initializer_list<std::string> p_names) const;

  private:
    std::array<std::string, COUNT> m_names;
};

} // namespace engine
