// Data assets: the input is written as the level list (first byte even) or as one character's
// game info (odd) into a scratch asset folder and loaded as the game loads it. Faults must be
// DataAssetErrors; a list that loads must hold only valid entries.
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "game/run/DataAssets.h"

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
    for (const char* name : {"Runner", "Distraction"})
        engine.GetResources().RegisterTemplate(name, [](engine::GameObject&) {});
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
    }
    catch (const game::DataAssetError&)
    {
    }
    std::filesystem::remove(file);
    return 0;
}
