/*
 * Maps layer names to indices and bit masks through a fixed table whose slots stay empty until
 * named. Lookups answer unknown names and indices with a neutral result, while Define throws on a
 * bad index.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace engine
{

Layers::Layers()
{
    m_names[0] = "Default";
    m_names[1] = "TransparentFX";
    m_names[2] = "Ignore Raycast";
    m_names[4] = "Water";
    m_names[5] = "UI";
}

void Layers::Define(int p_index, const std::string& p_name)
{
    if (p_index < 0 || p_index >= COUNT)
        throw std::out_of_range("layer index out of range: " + std::to_string(p_index));
    m_names[static_cast<size_t>(p_index)] = p_name;
}

int Layers::NameToLayer(const std::string& p_name) const
{
    // Unnamed slots hold empty strings, so an empty name would otherwise match one of them.
    if (p_name.empty())
        return -1;
    // If two layers share a name, the lowest index wins.
    for (int i = 0; i < COUNT; ++i)
        if (m_names[static_cast<size_t>(i)] == p_name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int p_index) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string s_none;
    if (p_index < 0 || p_index >= COUNT)
        return s_none;
    return m_names[static_cast<size_t>(p_index)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string> p_names) const
{
    // "Default" and "UI" give bits 0 and 5, so 1 | 32 = 33.
    std::uint32_t mask = 0;
    for (const auto& name : p_names)
    {
        int layer = NameToLayer(name);
        if (layer < 0)
            Log::WarningOnce("layer:" + name, "unknown layer \"", name, "\"");
        else
            mask |= 1u << layer;
    }
    return mask;
}

} // namespace engine
