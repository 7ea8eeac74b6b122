#pragma once
// The persistent key-value store: a human-editable "Key = value" file in the data directory
// (Storage::OpenKeyValueStore).
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace engine
{

class KeyValueStore
{
  public:
    static constexpr const char* FILENAME = "settings.cfg";
    /// A larger file is not a settings file: it is ignored, with one log line.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    /// Lines without '=' are logged (shortened) up to this many, then counted in one line.
    static constexpr int MAX_REPORTED_LINES = 5;

    /// Reads p_file if it exists; a missing file is an empty store. Lines are "Key = value";
    /// blank lines and lines starting with '#' are ignored.
    explicit KeyValueStore(std::filesystem::path p_file);
    /// A store read from p_text as if it were the file p_file (which is not read; Save writes it).
    static KeyValueStore FromText(const std::string& p_text, std::filesystem::path p_file);

    bool HasKey(const std::string& p_key) const;
    /// The stored value, or p_default when the key is absent. A value that does not parse
    /// (for floats: also infinity and NaN) yields p_default and one log line.
    float GetFloat(const std::string& p_key, float p_default = 0.0f) const;
    int GetInt(const std::string& p_key, int p_default = 0) const;
    std::string GetString(const std::string& p_key, const std::string& p_default = "") const;

    void SetFloat(const std::string& p_key, float p_value);
    void SetInt(const std::string& p_key, int p_value);
    void SetString(const std::string& p_key, const std::string& p_value);
    void DeleteKey(const std::string& p_key);
    /// Writes the file (through AtomicFileWriter). Throws on failure.
    void Save() const;

    const std::filesystem::path& File() const { return m_file; }

  private:
    KeyValueStore() = default;
    void Parse(const std::string& p_text);
    void ReportTooLarge() const;
    void ReportMalformed(const std::string& p_key, const std::string& p_value, const char* p_type) const;

    std::filesystem::path m_file;
    std::map<std::string, std::string> m_values;
};

} // namespace engine
