/*
 * Exercises GameSettings::Load against small key-value stores written to the temp directory: an
 * empty one, and one holding a zero, two fractions and a word where a number belongs. The settings
 * are static, so each test calls Load before it reads them and deletes its store at the end.
 */
#include "game/run/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using game::GameSettings;

namespace
{
std::filesystem::path WriteStore(const std::string& p_text)
{
    auto file = std::filesystem::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + ".cfg");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller opens it.
    std::ofstream(file) << p_text;
    return file;
}
} // namespace

TEST(GameSettings, EmptyStoreGivesEveryDefault)
{
    auto file = WriteStore("");
    GameSettings::Load(engine::KeyValueStore(file));
    EXPECT_FLOAT_EQ(GameSettings::m_Acceleration, 2.25f);
    EXPECT_FLOAT_EQ(GameSettings::m_MaxVelociy, 16.0f);
    EXPECT_FLOAT_EQ(GameSettings::m_MaxVelocityOnFloor, 6.0f);
    EXPECT_FLOAT_EQ(GameSettings::m_GravityRate, 2.0f);
    EXPECT_FLOAT_EQ(GameSettings::m_LineLifetime, 5.0f);
    EXPECT_FLOAT_EQ(GameSettings::m_LineDistanceTreshold, 1.0f);
    EXPECT_FLOAT_EQ(GameSettings::m_RampForce, 20.0f);
    EXPECT_FLOAT_EQ(GameSettings::m_CamOffset, 6.0f);
    EXPECT_EQ(GameSettings::m_MarginTop, 20);
    EXPECT_EQ(GameSettings::m_MarginBottom, 20);
    std::filesystem::remove(file);
}

TEST(GameSettings, StoredValuesWinIncludingZero)
{
    auto file = WriteStore("MarginTop = 0\nRampForce = 30.5\nLineDistance = 0.75\nMaxVelocity = fast\n");
    GameSettings::Load(engine::KeyValueStore(file));
    // A stored 0 must not be taken for a missing key, which would give 20.
    EXPECT_EQ(GameSettings::m_MarginTop, 0);
    EXPECT_FLOAT_EQ(GameSettings::m_RampForce, 30.5f);
    EXPECT_FLOAT_EQ(GameSettings::m_LineDistanceTreshold, 0.75f);
    EXPECT_FLOAT_EQ(GameSettings::m_MaxVelociy, 16.0f) << "a value that does not parse falls back to the default";
    EXPECT_EQ(GameSettings::m_MarginBottom, 20);
    std::filesystem::remove(file);
}
