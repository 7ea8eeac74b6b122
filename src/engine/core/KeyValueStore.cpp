#include "engine/core/KeyValueStore.h"

#include "engine/core/AppDirs.h"
#include "engine/core/Log.h"

#include <charconv>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace engine
{

namespace
{
std::string Trim(const std::string& p_text)
{
    const char* space = " \t\r\n";
    auto begin = p_text.find_first_not_of(space);
    if (begin == std::string::npos)
        return {};
    auto end = p_text.find_last_not_of(space);
    return p_text.substr(begin, end - begin + 1);
}
} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path p_file) : m_file(std::move(p_file))
{
    std::ifstream in(m_file);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        ++lineNumber;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        auto eq = trimmed.find('=');
        if (eq == std::string::npos)
        {
            Log::Warning(m_file.string(), ":", lineNumber, ": ignoring line without '=': ", trimmed);
            continue;
        }
        m_values[Trim(trimmed.substr(0, eq))] = Trim(trimmed.substr(eq + 1));
    }
}

KeyValueStore KeyValueStore::OpenDefault() { return KeyValueStore(AppDirs::DataDir() / FILENAME); }

bool KeyValueStore::HasKey(const std::string& p_key) const { return m_values.count(p_key) != 0; }

void KeyValueStore::ReportMalformed(const std::string& p_key, const std::string& p_value, const char* p_type) const
{
    Log::WarningOnce(m_file.string() + "#" + p_key, m_file.string(), ": value of ", p_key, " is not ", p_type, " (\"", p_value,
                 "\"); using the default");
}

float KeyValueStore::GetFloat(const std::string& p_key, float p_default) const
{
    auto it = m_values.find(p_key);
    if (it == m_values.end())
        return p_default;
    const std::string& text = it->second;
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
    {
        ReportMalformed(p_key, text, "a number");
        return p_default;
    }
    return value;
}

int KeyValueStore::GetInt(const std::string& p_key, int p_default) const
{
    auto it = m_values.find(p_key);
    if (it == m_values.end())
        return p_default;
    const std::string& text = it->second;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
    {
        ReportMalformed(p_key, text, "an integer");
        return p_default;
    }
    return value;
}

std::string KeyValueStore::GetString(const std::string& p_key, const std::string& p_default) const
{
    auto it = m_values.find(p_key);
    return it == m_values.end() ? p_default : it->second;
}

void KeyValueStore::SetFloat(const std::string& p_key, float p_value)
{
    std::ostringstream out;
    out << std::setprecision(9) << p_value;
    m_values[p_key] = out.str();
}

void KeyValueStore::SetInt(const std::string& p_key, int p_value) { m_values[p_key] = std::to_string(p_value); }

void KeyValueStore::SetString(const std::string& p_key, const std::string& p_value)
{
    if (p_value.find('\n') != std::string::npos)
        throw std::invalid_argument("key-value store values are single lines: " + p_key);
    m_values[p_key] = Trim(p_value);
}

void KeyValueStore::DeleteKey(const std::string& p_key) { m_values.erase(p_key); }

void KeyValueStore::Save() const
{
    std::filesystem::path temp = m_file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "# Chalkdash settings: one \"Key = value\" per line.\n";
        for (const auto& [key, value] : m_values)
            out << key << " = " << value << '\n';
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, m_file);
}

} // namespace engine
