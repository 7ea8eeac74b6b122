#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

TEST(KeyValueStore, DefaultsForAbsentAndMalformedValues)
{
    auto dir = std::filesystem::temp_directory_path() / ("kv-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "settings.cfg";
    {
        std::ofstream out(file);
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
    KeyValueStore reread(file);
    EXPECT_FLOAT_EQ(reread.GetFloat("CamOffset"), 6.0f);
    EXPECT_FLOAT_EQ(reread.GetFloat("Acceleration"), 2.5f);
    std::filesystem::remove_all(dir);
}
