#include "game/context/GameSettings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using game::GameSettings;

namespace
{
// Named per test: malformed values are logged once per file and key in a process.
std::filesystem::path WriteStore(const std::string& p_text)
{
    auto file = std::filesystem::temp_directory_path() /
                ("settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cfg");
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
    EXPECT_EQ(GameSettings::m_MarginTop, 0);
    EXPECT_FLOAT_EQ(GameSettings::m_RampForce, 30.5f);
    EXPECT_FLOAT_EQ(GameSettings::m_LineDistanceTreshold, 0.75f);
    EXPECT_FLOAT_EQ(GameSettings::m_MaxVelociy, 16.0f) << "a value that does not parse falls back to the default";
    EXPECT_EQ(GameSettings::m_MarginBottom, 20);
    std::filesystem::remove(file);
}

TEST(GameSettings, ValuesOutsideTheirRangeOrNotFiniteGiveTheDefaultAndOneLogLine)
{
    auto file = WriteStore("Acceleration = -1e30\nMaxVelocity = nan\nMaxVelocityFloor = inf\nGravityRate = -2\n"
                           "LineLifetime = 1e9\nLineDistance = 0\nRampForce = -1\nCamOffset = 1e38\n"
                           "MarginTop = -5\nMarginBottom = 99999\n");
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::LogLevel p_level, const std::string& p_line) {
        if (p_level == engine::LogLevel::Warning)
            warnings.push_back(p_line);
    });
    GameSettings::Load(engine::KeyValueStore(file));
    engine::Log::SetSink(nullptr);
    EXPECT_FLOAT_EQ(GameSettings::m_Acceleration, GameSettings::default_Acceleration);
    EXPECT_FLOAT_EQ(GameSettings::m_MaxVelociy, GameSettings::default_MaxVelociy);
    EXPECT_FLOAT_EQ(GameSettings::m_MaxVelocityOnFloor, GameSettings::default_MaxVelocityOnFloor);
    EXPECT_FLOAT_EQ(GameSettings::m_GravityRate, GameSettings::default_GravityRate);
    EXPECT_FLOAT_EQ(GameSettings::m_LineLifetime, GameSettings::default_LineLifetime);
    EXPECT_FLOAT_EQ(GameSettings::m_LineDistanceTreshold, GameSettings::default_LineDistanceTreshold);
    EXPECT_FLOAT_EQ(GameSettings::m_RampForce, GameSettings::default_RampForce);
    EXPECT_FLOAT_EQ(GameSettings::m_CamOffset, GameSettings::default_CamOffset);
    EXPECT_EQ(GameSettings::m_MarginTop, GameSettings::default_MarginTop);
    EXPECT_EQ(GameSettings::m_MarginBottom, GameSettings::default_MarginBottom);
    ASSERT_EQ(warnings.size(), 10u);
    EXPECT_NE(warnings[0].find("Acceleration = -1e+30 is outside 0.1 to 100; using the default 2.25"), std::string::npos)
        << warnings[0];
    std::filesystem::remove(file);
}
