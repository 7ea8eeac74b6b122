/*
 * Holds settings as a sorted map of strings, filled once from a file or a given text and written
 * back as a whole by Save. Getters convert the stored text on each call and fall back to the
 * caller's default when it does not parse. Setters and DeleteKey change only the map, so nothing
 * reaches the disk until Save is called. Comments and blank lines are dropped while parsing and
 * are therefore not in the file Save writes.
 */
#include "engine/core/KeyValueStore.h"

#include "engine/core/AppDirs.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/serial/AtomicFileWriter.h"
#include "engine/serial/RegularFile.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace engine
{

namespace
{
// A line as it goes into the log: short, whatever the file holds.
std::string Brief(const std::string& p_text)
{
    // Counts the kept bytes without the dots, so a shortened line is up to 63 long.
    constexpr std::size_t LIMIT = 60;
    return p_text.size() <= LIMIT ? p_text : p_text.substr(0, LIMIT) + "...";
}

// Strips both ends and keeps inner spaces. '\r' is in the set because getline leaves it on lines
// that end in "\r\n".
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

// A FileReadError does not escape: the store is then empty but still knows its path, so Save can
// write there later.
KeyValueStore::KeyValueStore(std::filesystem::path p_file) : m_file(std::move(p_file))
{
    std::string text;
    try
    {
        // A settings file is a few hundred bytes; a huge one is not read (or logged) at all.
        text = RegularFile::Read(m_file, MAX_FILE_BYTES);
    }
    catch (const FileReadError& error)
    {
        // Too large gets its own message, a missing file is silent, and any other read failure is
        // logged with its reason.
        if (error.code().value() == EFBIG)
            ReportTooLarge();
        else if (!error.Missing())
            Log::Warning("settings not read: ", error.what(), "; using the defaults");
        return;
    }
    Parse(text);
}

KeyValueStore KeyValueStore::FromText(const std::string& p_text, std::filesystem::path p_file)
{
    // The private default constructor reads no file. The path is set before Parse runs because the
    // warnings there name it.
    KeyValueStore store;
    store.m_file = std::move(p_file);
    store.Parse(p_text);
    return store;
}

void KeyValueStore::ReportTooLarge() const
{
    Log::Warning(m_file.string(), " is larger than ", MAX_FILE_BYTES,
                 " bytes, so it is not a settings file; ignoring it");
}

void KeyValueStore::Parse(const std::string& p_text)
{
    // Text from FromText has not passed the size limit applied when reading a file, so it is
    // checked here as well.
    if (p_text.size() > MAX_FILE_BYTES)
    {
        ReportTooLarge();
        return;
    }
    std::istringstream lines(p_text);
    std::string line;
    // lineNumber also counts blank lines and comments, so a warning points to the line an editor
    // shows.
    int lineNumber = 0, badLines = 0;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // The first '=' splits the line, so a value may contain more of them: "a = b = c" stores
        // "b = c" under "a".
        auto eq = trimmed.find('=');
        if (eq == std::string::npos)
        {
            // Counting goes on past the limit: eight bad lines give five warnings and one closing
            // line that says 3 more.
            if (++badLines <= MAX_REPORTED_LINES)
                Log::Warning(m_file.string(), ":", lineNumber,
                             ": ignoring line without '=': ", Brief(trimmed));
            continue;
        }
        // When a key is repeated, the last line wins.
        m_values[Trim(trimmed.substr(0, eq))] = Trim(trimmed.substr(eq + 1));
    }
    if (badLines > MAX_REPORTED_LINES)
        Log::Warning(m_file.string(), ": ignored ", badLines - MAX_REPORTED_LINES, " more lines without '='");
}

bool KeyValueStore::HasKey(const std::string& p_key) const
{
    return m_values.count(p_key) != 0;
}

// The once-key joins file and key, so a getter called every frame logs a bad entry a single time,
// even if its value later changes to another bad one.
void KeyValueStore::ReportMalformed(const std::string& p_key, const std::string& p_value,
                                    const char* p_type) const
{
    Log::WarningOnce(m_file.string() + "#" + p_key, m_file.string(), ": value of ", p_key, " is not ", p_type,
                     " (\"", Brief(p_value), "\"); using the default");
}

float KeyValueStore::GetFloat(const std::string& p_key, float p_default) const
{
    auto it = m_values.find(p_key);
    if (it == m_values.end())
        return p_default;
    const std::string& text = it->second;
    float value = 0.0f;
    // The parser stops at the first character it cannot use, so the end must be compared with the
    // end of the text: "1.5x" parses as 1.5 but is rejected.
    auto [end, error] = engine::FloatChars::FromChars(text.data(), text.data() + text.size(), value);
    // from_chars takes "inf" and "nan" too; a setting is always a finite number.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
    {
        ReportMalformed(p_key, text, "a finite number");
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
    // "12.5" stops at the point and a number too large for int sets error; both yield the default.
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
    // Nine significant digits are enough to tell any two floats apart.
    out << std::setprecision(9) << p_value;
    m_values[p_key] = out.str();
}

void KeyValueStore::SetInt(const std::string& p_key, int p_value)
{
    m_values[p_key] = std::to_string(p_value);
}

void KeyValueStore::SetString(const std::string& p_key, const std::string& p_value)
{
    // A line break inside a value would be read back as the start of another line.
    if (p_value.find('\n') != std::string::npos)
        throw std::invalid_argument("key-value store values are single lines: " + p_key);
    // Trimmed as Parse would do, so the value reads the same before saving and after loading.
    m_values[p_key] = Trim(p_value);
}

void KeyValueStore::DeleteKey(const std::string& p_key)
{
    m_values.erase(p_key);
}

void KeyValueStore::Save() const
{
    // Parse skips this heading because it starts with '#'. The map's order keeps the output the
    // same for the same contents.
    std::string text = "# Chalkdash settings: one \"Key = value\" per line.\n";
    for (const auto& [key, value] : m_values)
        text += key + " = " + value + '\n';
    AtomicFileWriter::Write(m_file,
                            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace engine
