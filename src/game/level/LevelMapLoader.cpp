#include "game/level/LevelMapLoader.h"

#include "game/level/StageSerializer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace game
{

namespace
{
bool IsDigit(char p_c)
{
    return p_c >= '0' && p_c <= '9';
}

// Primary weight of an ASCII character in the culture order: punctuation and symbols, then
// digits, then letters (case folded). Bytes beyond ASCII come last, by value.
int PrimaryWeight(unsigned char p_c)
{
    if (p_c >= 0x80)
        return 0x300 + p_c;
    if (IsDigit(static_cast<char>(p_c)))
        return 0x100 + p_c;
    if (p_c >= 'a' && p_c <= 'z')
        return 0x200 + p_c;
    if (p_c >= 'A' && p_c <= 'Z')
        return 0x200 + (p_c - 'A' + 'a');
    return p_c;
}

// Tertiary weight: lower case before upper case.
int CaseWeight(unsigned char p_c)
{
    return p_c >= 'A' && p_c <= 'Z' ? 1 : 0;
}
} // namespace

LevelMapLoader::LevelMapLoader(const engine::Resources& p_resources) : m_resources(&p_resources) {}

std::string LevelMapLoader::LevelOrderKey(std::string_view p_name)
{
    std::string key;
    for (std::size_t i = 0; i < p_name.size();)
    {
        if (!IsDigit(p_name[i]))
        {
            key += p_name[i++];
            continue;
        }
        std::size_t end = i;
        while (end < p_name.size() && IsDigit(p_name[end]))
            ++end;
        if (end - i < 3)
            key.append(3 - (end - i), '0');
        key.append(p_name.substr(i, end - i));
        i = end;
    }
    return key;
}

int LevelMapLoader::CompareKeys(std::string_view p_a, std::string_view p_b)
{
    std::size_t common = std::min(p_a.size(), p_b.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        int a = PrimaryWeight(static_cast<unsigned char>(p_a[i]));
        int b = PrimaryWeight(static_cast<unsigned char>(p_b[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (p_a.size() != p_b.size())
        return p_a.size() < p_b.size() ? -1 : 1;
    for (std::size_t i = 0; i < common; ++i)
    {
        int a = CaseWeight(static_cast<unsigned char>(p_a[i]));
        int b = CaseWeight(static_cast<unsigned char>(p_b[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

void LevelMapLoader::LoadLevels()
{
    std::vector<TextResource> levels;
    for (const std::string& path : m_resources->ListFolder("Levels"))
    {
        // Only text resources count; any other file in the folder is not a level.
        auto text = m_resources->TryLoadText(path);
        if (!text)
            continue;
        levels.push_back({path.substr(path.find_last_of('/') + 1), std::move(*text)});
    }
    std::stable_sort(levels.begin(), levels.end(),
                     [](const TextResource& p_a, const TextResource& p_b)
                     { return CompareKeys(LevelOrderKey(p_a.name), LevelOrderKey(p_b.name)) < 0; });
    m_XmlLevels = std::move(levels);
}

Stage LevelMapLoader::LoadLevelInfo(int p_id) const
{
    if (m_XmlLevels)
    {
        if (p_id < 0 || static_cast<std::size_t>(p_id) >= m_XmlLevels->size())
            throw std::out_of_range("level file id " + std::to_string(p_id) + " is outside the level list (" +
                                    std::to_string(m_XmlLevels->size()) + " levels)");
        const TextResource& level = (*m_XmlLevels)[static_cast<std::size_t>(p_id)];
        return StageSerializer::Deserialize(level.text, "Levels/" + level.name);
    }
    // The number wraps like the 32-bit addition it stands for, rather than overflowing.
    auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(p_id) + 1u);
    std::string path = "Levels/level" + std::to_string(number);
    std::string text = m_resources->LoadText(path);
    return StageSerializer::Deserialize(text, path);
}

} // namespace game
