#pragma once
// A fault found while reading a JSON file, put for a person: the library's own tag
// ("[json.exception.out_of_range.403]") goes, a missing key says which field is missing.
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

namespace app
{

inline std::string JsonFault(const std::exception& p_error)
{
    std::string text = p_error.what();
    const auto* json = dynamic_cast<const nlohmann::json::exception*>(&p_error);
    if (json == nullptr)
        return text;
    if (text.starts_with("[json.exception."))
        if (std::size_t end = text.find("] "); end != std::string::npos)
            text.erase(0, end + 2);
    // "key 'transition' not found"
    if (dynamic_cast<const nlohmann::json::out_of_range*>(json) != nullptr && json->id == 403)
        if (std::size_t open = text.find('\''), close = text.rfind('\'');
            open != std::string::npos && close > open)
            return "the field \"" + text.substr(open + 1, close - open - 1) + "\" is missing";
    if (dynamic_cast<const nlohmann::json::type_error*>(json) != nullptr)
        return "a field has the wrong type (" + text + ")";
    return text;
}

} // namespace app
