/*
 * Writes small configuration files into a temporary directory, opens a KeyValueStore on each and
 * checks both the values it returns and the lines it logs. A sink given to Log::SetSink captures
 * the logging; it has to be installed before the store is constructed and is reset to null while
 * the locals it captures are still alive. The process id in the directory names keeps parallel
 * runs apart.
 */
#include "engine/core/KeyValueStore.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

TEST(KeyValueStore, DefaultsForAbsentAndMalformedValues)
{
    auto dir = std::filesystem::temp_directory_path() / ("kv-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "settings.cfg";
    {
        // The enclosing block closes the stream, which flushes the text to disk before the store
        // opens the file.
        std::ofstream out(file);
        // Three values are malformed for the reads below: "abc" is no number, "0.5x" has a
        // trailing character and 7.5 is asked for as an int. Each yields the caller's default and
        // one warning.
        out << "# tuning\nAcceleration = 2.5\nMaxVelocity=abc\nLineDistance = 0.5x\nCount = 7\nBad = 7.5\n\n";
    }
    int warnings = 0;
    Log::SetSink([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
    KeyValueStore store(file);
    EXPECT_TRUE(store.HasKey("Acceleration"));
    EXPECT_FALSE(store.HasKey("Missing"));
    EXPECT_FLOAT_EQ(store.GetFloat("Acceleration", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(store.GetFloat("Missing", 16.0f), 16.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("MaxVelocity", 16.0f), 16.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("MaxVelocity", 16.0f), 16.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("LineDistance", 0.375f), 0.375f);
    EXPECT_EQ(store.GetInt("Count", 1), 7);
    EXPECT_EQ(store.GetInt("Bad", 3), 3);
    EXPECT_EQ(warnings, 3) << "one line per malformed key, however often it is read";
    Log::SetSink(nullptr);

    store.SetFloat("CamOffset", 6.0f);
    store.Save();
    // A second store knows only what Save put on disk, so it shows that the new key and the
    // untouched Acceleration both survive.
    KeyValueStore reread(file);
    EXPECT_FLOAT_EQ(reread.GetFloat("CamOffset"), 6.0f);
    EXPECT_FLOAT_EQ(reread.GetFloat("Acceleration"), 2.5f);
    std::filesystem::remove_all(dir);
}

TEST(KeyValueStore, AHugeOrGarbledFileIsLoggedBriefly)
{
    auto dir = std::filesystem::temp_directory_path() / ("kv-big-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, const std::string& p_line) { lines.push_back(p_line); });

    // A gigabyte (sparse, so nothing is written) is neither read nor logged.
    auto huge = dir / "huge.cfg";
    // The temporary stream closes at the end of this statement, so its text is written before the
    // file is extended to 2^30 bytes.
    std::ofstream(huge) << "Acceleration = 3\n";
    std::filesystem::resize_file(huge, std::uintmax_t(1) << 30);
    KeyValueStore hugeStore(huge);
    EXPECT_FALSE(hugeStore.HasKey("Acceleration"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(lines[0].size(), 200u);

    // Many long lines without '=': a few shortened lines and a count.
    lines.clear();
    auto garbled = dir / "garbled.cfg";
    {
        std::ofstream out(garbled);
        for (int i = 0; i < 10; ++i)
            out << std::string(2000, 'x') << '\n';
        out << "Acceleration = 3\n";
    }
    KeyValueStore garbledStore(garbled);
    EXPECT_FLOAT_EQ(garbledStore.GetFloat("Acceleration"), 3.0f);
    // Ten bad lines with 5 left over for the summary means 5 are reported one by one; with the
    // summary line that makes 6 entries.
    ASSERT_EQ(lines.size(), static_cast<size_t>(KeyValueStore::MAX_REPORTED_LINES + 1));
    for (const std::string& line : lines)
        EXPECT_LT(line.size(), 200u) << line;
    EXPECT_NE(lines.back().find("5 more lines"), std::string::npos) << lines.back();
    Log::SetSink(nullptr);
    std::filesystem::remove_all(dir);
}
