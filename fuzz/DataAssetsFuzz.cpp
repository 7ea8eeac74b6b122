// Data assets: the input is written as the level list (first byte even) or as one character's
// game info (odd) into a scratch asset folder and loaded as the game loads it. Faults must be
// DataAssetErrors; a list that loads must hold only valid entries.
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "game/context/DataAssets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
const std::filesystem::path& Root()
{
    static const std::filesystem::path s_root = []
    {
        auto root =
            std::filesystem::temp_directory_path() / ("chalkdash-fuzz-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Data" / "GameInfo");
        // Tiny stand-ins for the art the seed's game info names, so that an input gets past its
        // sprites without rasterising the real art on every run.
        for (const char* sprite :
             {"characters/tovia_normal", "characters/tovia_happy", "characters/tovia_sad",
              "ui/result_msg_bigsuccess", "ui/result_msg_success", "ui/result_msg_fail",
              "ui/reward_title_normal", "ui/reward_title_special", "rewards/tovia_1", "rewards/tovia_2"})
        {
            std::filesystem::path file = root / "art" / (std::string(sprite) + ".svg");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"/>)";
        }
        // Every character's game info must load; the input stands in for Tovia's.
        for (int c = 1; c < game::CHARACTER_COUNT; ++c)
            std::ofstream(root / "Data" / "GameInfo" /
                          (std::string(game::CharacterName(static_cast<game::CharacterId>(c))) + ".json"))
                << R"({"displayName": "Tovia", "characterTemplate": "Runners/Tovia", "distractionTemplate": "Distractions/Tovia",
                      "resultSpriteNormal": "art/characters/tovia_normal", "resultSpriteHappy": "art/characters/tovia_happy",
                      "resultSpriteSad": "art/characters/tovia_sad", "resultMessageBigSuccess": "art/ui/result_msg_bigsuccess",
                      "resultMessageSuccess": "art/ui/result_msg_success", "resultMessageFail": "art/ui/result_msg_fail",
                      "resultRewards": [{"textSprite": "art/ui/reward_title_normal", "thumbnailSprite": "art/rewards/tovia_1"},
                                        {"textSprite": "art/ui/reward_title_special", "thumbnailSprite": "art/rewards/tovia_2"}]})";
        std::atexit([] { std::filesystem::remove_all(Root()); });
        return root;
    }();
    return s_root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    fuzz::QuietLogs();
    if (p_size == 0)
        return 0;
    bool levelList = (p_data[0] & 1) == 0;
    std::filesystem::path file = Root() / "Data" / (levelList ? "levels.json" : "GameInfo/Tovia.json");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(p_data + 1), static_cast<std::streamsize>(p_size - 1));
    engine::Engine engine(std::make_unique<engine::Resources>(Root()));
    for (int c = 0; c < game::CHARACTER_COUNT; ++c)
        for (const char* folder : {"Runners/", "Distractions/"})
            engine.GetResources().RegisterTemplate(
                folder + std::string(game::CharacterName(static_cast<game::CharacterId>(c))),
                [](engine::GameObject&) {});
    try
    {
        if (levelList)
        {
            game::LevelList list = game::DataAssets::LoadLevelList(engine);
            if (list.StartingLevel == nullptr)
                std::abort();
            for (const game::LevelInfoObject* entry : list.Levels)
                if (entry->LevelId < 0 || entry->LevelId >= game::STAGES_PER_CHARACTER)
                    std::abort();
        }
        else
            game::DataAssets::LoadCharacterInfos(engine);
        fuzz::MarkRead();
    }
    catch (const game::DataAssetError&)
    {
    }
    std::filesystem::remove(file);
    return 0;
}
