/*
 * Checks how stored text becomes tuned game settings: which key reaches which field, what happens
 * to values that cannot be used, and which folder an engine's settings are read from. The first
 * two tests parse text directly through FromText and compare against settings loaded from an empty
 * text. The last writes a real store into an engine's data folder and must do so before it calls
 * Load.
 */
#include "game/context/GameSettings.h"

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using game::GameSettings;

namespace
{
// Each store under a name of its own: a value that does not parse is logged once per file and
// key in a process.
GameSettings FromText(const std::string& p_text)
{
    // Counts up over the whole process, giving settings-1.cfg, settings-2.cfg and so on. With a
    // repeated name, a warning already logged for the same key would not come again, and a test
    // that counts warnings would miss it.
    static int s_stores = 0;
    GameSettings settings;
    settings.Load(engine::KeyValueStore::FromText(p_text, "settings-" + std::to_string(++s_stores) + ".cfg"));
    return settings;
}

// Writes the store under the file name that KeyValueStore itself defines, so that a settings
// object loading from its engine's folder finds it.
void WriteStore(const std::filesystem::path& p_dataDir, const std::string& p_text)
{
    std::filesystem::create_directories(p_dataDir);
    std::ofstream(p_dataDir / engine::KeyValueStore::FILENAME) << p_text;
}
} // namespace

TEST(GameSettings, EachKeyTunesItsOwnValueAndNoOther)
{
    // A stored key reaches the field it names (the keys are not the fields' names), zero
    // included; a value that does not parse keeps the default; the other fields keep theirs.
    using Field = std::function<float(const GameSettings&)>;
    // The order matters: a case names its field by its index here, so a new entry belongs at the
    // end or the indices in the cases must move with it. The margins are cast to float so that one
    // comparison serves every field.
    const Field fields[] = {
        [](const GameSettings& p_s) { return p_s.m_Acceleration; },
        [](const GameSettings& p_s) { return p_s.m_MaxVelociy; },
        [](const GameSettings& p_s) { return p_s.m_MaxVelocityOnFloor; },
        [](const GameSettings& p_s) { return p_s.m_GravityRate; },
        [](const GameSettings& p_s) { return p_s.m_LineLifetime; },
        [](const GameSettings& p_s) { return p_s.m_LineDistanceTreshold; },
        [](const GameSettings& p_s) { return p_s.m_RampForce; },
        [](const GameSettings& p_s) { return p_s.m_CamOffset; },
        [](const GameSettings& p_s) { return static_cast<float>(p_s.m_MarginTop); },
        [](const GameSettings& p_s) { return static_cast<float>(p_s.m_MarginBottom); },
    };
    struct Case
    {
        const char* line;
        size_t field; // index into fields
        float expected;
    };
    const Case cases[] = {
        {"Acceleration = 3.5", 0, 3.5f},
        {"MaxVelocity = 12", 1, 12.0f},
        {"MaxVelocityFloor = 4", 2, 4.0f},
        {"GravityRate = 1.5", 3, 1.5f},
        {"LineLifetime = 2", 4, 2.0f},
        {"LineDistance = 0.75", 5, 0.75f},
        {"RampForce = 0", 6, 0.0f},
        {"CamOffset = -3", 7, -3.0f},
        {"MarginTop = 0", 8, 0.0f},
        {"MarginBottom = 35", 9, 35.0f},
        {"MaxVelocity = fast", 1, GameSettings::default_MaxVelociy},
    };
    // An empty text sets no key, so these are the values a field keeps when it is not tuned.
    const GameSettings defaults = FromText("");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        GameSettings tuned = FromText(std::string(c.line) + "\n");
        // Every field is checked for every line, not only the one named. "RampForce = 0" must make
        // field 6 zero and leave the other nine at their defaults, which catches a key wired to a
        // wrong or a second field.
        for (size_t f = 0; f < std::size(fields); ++f)
            EXPECT_FLOAT_EQ(fields[f](tuned), f == c.field ? c.expected : fields[f](defaults))
                << "field " << f;
    }
}

TEST(GameSettings, ValuesOutsideTheirRangeOrNotFiniteGiveTheDefaultAndOneLogLine)
{
    std::vector<std::string> warnings;
    // The sink holds a reference to the local warnings, so it has to be taken off again before
    // this test returns.
    engine::Log::SetSink(
        [&](engine::LogLevel p_level, const std::string& p_line)
        {
            if (p_level == engine::LogLevel::Warning)
                warnings.push_back(p_line);
        });
    // One bad value for each of the ten keys: too small, too large, not a number or infinite.
    // LineDistance refuses 0, while RampForce and MarginTop accept it in the test above and refuse
    // only the negative values here.
    GameSettings settings =
        FromText("Acceleration = -1e30\nMaxVelocity = nan\nMaxVelocityFloor = inf\nGravityRate = -2\n"
                 "LineLifetime = 1e9\nLineDistance = 0\nRampForce = -1\nCamOffset = 1e38\n"
                 "MarginTop = -5\nMarginBottom = 99999\n");
    // Taken off before the defaults are loaded, so that only the lines caused by the bad values
    // are counted.
    engine::Log::SetSink(nullptr);
    const GameSettings defaults = FromText("");
    EXPECT_FLOAT_EQ(settings.m_Acceleration, defaults.m_Acceleration);
    EXPECT_FLOAT_EQ(settings.m_MaxVelociy, defaults.m_MaxVelociy);
    EXPECT_FLOAT_EQ(settings.m_MaxVelocityOnFloor, defaults.m_MaxVelocityOnFloor);
    EXPECT_FLOAT_EQ(settings.m_GravityRate, defaults.m_GravityRate);
    EXPECT_FLOAT_EQ(settings.m_LineLifetime, defaults.m_LineLifetime);
    EXPECT_FLOAT_EQ(settings.m_LineDistanceTreshold, defaults.m_LineDistanceTreshold);
    EXPECT_FLOAT_EQ(settings.m_RampForce, defaults.m_RampForce);
    EXPECT_FLOAT_EQ(settings.m_CamOffset, defaults.m_CamOffset);
    EXPECT_EQ(settings.m_MarginTop, defaults.m_MarginTop);
    EXPECT_EQ(settings.m_MarginBottom, defaults.m_MarginBottom);
    // An ASSERT, because the next check reads the first element and would go out of bounds on an
    // empty list. Ten bad values must give exactly ten lines, none missing and none doubled.
    ASSERT_EQ(warnings.size(), 10u);
    EXPECT_NE(warnings[0].find("Acceleration = -1e+30 is outside 0.1 to 100; using the default 2.25"),
              std::string::npos)
        << warnings[0];
}

TEST(GameSettings, AnEngineLoadsTheStoreOfItsOwnDataFolder)
{
    // Two engines side by side, each with a data folder of its own, show that the settings belong
    // to an engine and not to the process.
    testsupport::EngineFixture tuned("chalkdash-settings-tuned"), plain("chalkdash-settings-plain");
    WriteStore(tuned.DataDir(), "RampForce = 42\nMarginTop = 3\n");
    // The store is already written at this point; Load reads it from the folder of the engine this
    // instance belongs to.
    GameSettings::Instance(tuned.Engine()).Load();
    GameSettings::Instance(plain.Engine()).Load(); // no store in its folder: the defaults
    EXPECT_FLOAT_EQ(GameSettings::Instance(tuned.Engine()).m_RampForce, 42.0f);
    EXPECT_EQ(GameSettings::Instance(tuned.Engine()).m_MarginTop, 3);
    EXPECT_FLOAT_EQ(GameSettings::Instance(plain.Engine()).m_RampForce, GameSettings::default_RampForce);
    EXPECT_EQ(GameSettings::Instance(plain.Engine()).m_MarginTop, GameSettings::default_MarginTop);
    // Settings of no engine have no folder to read.
    GameSettings loose;
    // Without an engine the call must throw, not quietly leave the defaults in place.
    EXPECT_THROW(loose.Load(), std::logic_error);
}
