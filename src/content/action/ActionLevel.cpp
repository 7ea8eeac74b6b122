/*
 * Parses a CHARACTER:STAGE text into a registered level entry and, separately, makes an entry the
 * current level of the game context. The lookup throws on text it cannot resolve and hands back a
 * reference, so a caller can settle the entry first and touch the context only afterwards.
 */
#include "content/action/ActionLevel.h"

#include "content/screens/ScreensContent.h"
#include "engine/core/Engine.h"
#include "game/context/DataAssets.h"
#include "game/context/Global.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace content
{

const game::LevelInfoObject& FindLevelEntry(const engine::Engine& p_engine, std::string_view p_spec)
{
    auto fail = [p_spec](const std::string& p_why)
    { return std::invalid_argument("level \"" + std::string(p_spec) + "\": " + p_why); };
    size_t colon = p_spec.find(':');
    if (colon == std::string_view::npos)
        throw fail("expected CHARACTER:STAGE, for example Tovia:0");
    auto character = game::ParseCharacter(p_spec.substr(0, colon));
    if (!character || *character == game::CharacterId::None)
        throw fail("no character \"" + std::string(p_spec.substr(0, colon)) + "\"");
    std::string_view stageText = p_spec.substr(colon + 1);
    int stage = -1;
    auto [end, error] = std::from_chars(stageText.data(), stageText.data() + stageText.size(), stage);
    // Parsing stops at the first character that is not part of the number: "3x" yields 3 but
    // leaves end before the text's end, so it is refused, as is "0:1" from a second colon.
    if (error != std::errc{} || end != stageText.data() + stageText.size() || stageText.empty())
        throw fail("the stage is not a number");
    const game::LevelInfoObject* entry = game::DataAssets::FindLevel(p_engine, *character, stage);
    if (entry == nullptr)
        throw fail("no such level entry");
    return *entry;
}

game::Global& PrepareActionLevel(engine::Engine& p_engine, const game::LevelInfoObject& p_entry)
{
    game::Global* global = game::Global::Instance(p_engine);
    if (global == nullptr)
    {
        global = &p_engine.CreateObject("Global").AddComponent<game::Global>();
        // Only a context created here is given the starting level; an existing one keeps its own.
        global->SetStartingLevel(StartingLevelEntry(p_engine));
    }
    global->SetCurrentLevelInfo(&p_entry);
    global->SetCurrentGameInfo(nullptr);
    return *global;
}

} // namespace content
