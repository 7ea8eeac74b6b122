/*
 * Lists the levels of one folder in pages and turns row and button operations into play, edit,
 * share and import. Refresh fills m_levels from the folder, and the rows, Find and the name-based
 * operations all work from that list, so a change on disk shows only after another Refresh. Import
 * runs over several frames: it checks the code, stores the text in m_importing and starts the
 * prover; Update then polls for the outcome and saves only a level whose run reached its results.
 * Say holds the status text even when no text widget is set.
 */
#include "game/editor/MyLevels.h"

#include "engine/core/Engine.h"
#include "engine/input/Clipboard.h"
#include "engine/ui/Text.h"
#include "game/context/Global.h"
#include "game/editor/CustomRun.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelCode.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/LevelProver.h"
#include "game/editor/StageWriter.h"
#include "game/screens/ScreenManager.h"

#include <algorithm>

namespace game
{

MyLevels::MyLevels()
{
    RegisterOperation("Play", [this](const engine::OperationArgs& p_args) { Play(p_args.stringValue); });
    RegisterOperation("Edit", [this](const engine::OperationArgs& p_args) { Edit(p_args.stringValue); });
    RegisterOperation("Share", [this](const engine::OperationArgs& p_args) { Share(p_args.stringValue); });
    RegisterOperation("Page",
                      [this](const engine::OperationArgs& p_args)
                      {
                          // Rounds up: 11 levels at 5 a page give (11 + 4) / 5 = 3 pages, so
                          // m_page runs from 0 to 2. The minimum of 1 keeps the clamp's upper
                          // bound at 0 for an empty list; a bound of -1 would make std::clamp
                          // undefined.
                          int pages = std::max(1, (static_cast<int>(m_levels.size()) + ROWS_PER_PAGE - 1) /
                                                      ROWS_PER_PAGE);
                          m_page = std::clamp(m_page + p_args.intValue, 0, pages - 1);
                          ShowPage();
                      });
    RegisterOperation("Paste",
                      [this](const engine::OperationArgs&)
                      {
                          std::optional<std::string> text = engine::Clipboard::GetText();
                          if (!text)
                          {
                              Say("Copy a level code first: the clipboard holds no text.");
                              return;
                          }
                          Import(*text);
                      });
    RegisterOperation("New",
                      [this](const engine::OperationArgs&)
                      {
                          // The session is filled before the screen change, so the editor has its
                          // draft when it opens. The empty name goes with a draft that has no
                          // saved level behind it.
                          GetEngine().GetSubsystem<EditorSession>().Open(LevelDraft(), "");
                          if (ScreenManager* screens = ScreenManager::Instance(GetEngine()))
                              screens->LoadNextLevel(ScreenId::SCREEN_EDITOR);
                      });
}

void MyLevels::SetStatus(engine::ui::Text& p_status)
{
    m_status = p_status;
}

void MyLevels::Start()
{
    Refresh();
    // Refresh may already have reported that the folder cannot be read; the greeting must not
    // replace that message.
    if (m_statusText.empty())
        Say(m_levels.empty() ? "No levels of your own yet: make one in the editor, or paste a code."
                             : "Your levels, each with its best stars.");
}

void MyLevels::Refresh()
{
    try
    {
        // The folder is looked up inside the try, so a failure there is reported like a failed
        // listing. Once found it is kept, and one given through SetFolder takes precedence.
        if (m_folder.empty())
            m_folder = CustomLevels::Folder(GetEngine());
        m_levels = CustomLevels::List(m_folder);
    }
    catch (const std::exception& error)
    {
        m_levels.clear();
        Say(std::string("Your levels cannot be read: ") + error.what());
    }
    int pages = std::max(1, (static_cast<int>(m_levels.size()) + ROWS_PER_PAGE - 1) / ROWS_PER_PAGE);
    // The list may have shrunk: with m_page at 2 and only 6 levels left there are 2 pages, so the
    // page falls back to 1.
    m_page = std::clamp(m_page, 0, pages - 1);
    ShowPage();
}

void MyLevels::ShowPage()
{
    engine::Transform* rows = m_rows.Get();
    if (rows == nullptr || !m_builder)
        return;
    // A copy of the child list, so destroying rows cannot disturb the loop.
    std::vector<engine::Transform*> old = rows->Children();
    for (engine::Transform* row : old)
    {
        // Hidden first, so an old row does not show beside the new ones however soon Destroy takes
        // effect.
        row->GetGameObject().SetActive(false);
        GetEngine().Destroy(row->GetGameObject());
    }
    // Page 2 starts at index 10 and shows at most entries 10 to 14; the builder gets i - first, a
    // place from 0 to 4.
    size_t first = static_cast<size_t>(m_page) * ROWS_PER_PAGE;
    for (size_t i = first; i < m_levels.size() && i < first + ROWS_PER_PAGE; ++i)
    {
        // A level without a stage still gets its row, but with 0 stars and no lookup of a best
        // result.
        int stars = m_levels[i].stage ? CustomLevels::BestStars(m_folder, m_levels[i].name) : 0;
        m_builder(*rows, m_levels[i], stars, static_cast<int>(i - first));
    }
}

// The pointer leads into m_levels and is good only until Refresh replaces the list, so callers use
// it at once and do not store it.
const CustomLevel* MyLevels::Find(const std::string& p_name) const
{
    auto it = std::find_if(m_levels.begin(), m_levels.end(),
                           [&](const CustomLevel& p_level) { return p_level.name == p_name; });
    return it == m_levels.end() ? nullptr : &*it;
}

void MyLevels::Say(std::string p_text)
{
    m_statusText = std::move(p_text);
    if (m_status)
        m_status->SetText(m_statusText);
}

void MyLevels::Play(const std::string& p_name)
{
    const CustomLevel* level = Find(p_name);
    Global* global = Global::Instance(GetEngine());
    ScreenManager* screens = ScreenManager::Instance(GetEngine());
    if (level == nullptr || !level->stage || global == nullptr || screens == nullptr)
        return;
    // Bound as a reference because its address goes to Global: a local copy would be gone when
    // Play returns. Both infos are set before the action screen is asked for.
    const LevelInfoObject& entry = GetEngine().GetSubsystem<CustomRun>().Prepare(
        level->name, level->text, LevelEditor::CHARACTER, ScreenId::SCREEN_CUSTOMLEVELSELECT, m_folder);
    global->SetCurrentLevelInfo(&entry);
    global->SetCurrentGameInfo(nullptr);
    screens->LoadNextLevel(ScreenId::SCREEN_ACTION);
}

void MyLevels::Edit(const std::string& p_name)
{
    const CustomLevel* level = Find(p_name);
    if (level == nullptr || !level->stage)
        return;
    GetEngine().GetSubsystem<EditorSession>().Open(LevelDraft(*level->stage), level->name);
    if (ScreenManager* screens = ScreenManager::Instance(GetEngine()))
        screens->LoadNextLevel(ScreenId::SCREEN_EDITOR);
}

void MyLevels::Share(const std::string& p_name)
{
    const CustomLevel* level = Find(p_name);
    if (level == nullptr || !level->stage)
        return;
    std::string code = LevelCode::Encode(level->text);
    bool copied = engine::Clipboard::SetText(code);
    // When the clipboard refuses the text, the code itself goes into the status line so it can
    // still be copied by hand.
    Say((copied ? "The code of " + level->name + " is on the clipboard" : "Copy this code: " + code) +
        ". Its file: " + level->file.string());
}

void MyLevels::Import(const std::string& p_code)
{
    std::string text;
    try
    {
        text = LevelCode::Decode(p_code);
        // The parsed result is dropped; the call is here for its exception, which stops an
        // unreadable level before a proof is spent on it.
        CustomLevels::Parse(text, "the pasted code");
    }
    catch (const std::exception& error)
    {
        Say(std::string("Nothing imported: ") + error.what() + ".");
        return;
    }
    LevelProver& prover = GetEngine().GetSubsystem<LevelProver>();
    // Busy alone is not enough: a finished proof that Update has not yet taken is no longer busy,
    // and starting another would discard its outcome.
    if (prover.Busy() || !m_importing.empty())
    {
        Say("A pasted level is being proven: paste again when it is done.");
        return;
    }
    m_importing = text;
    prover.Start(text, std::string(CharacterName(LevelEditor::CHARACTER)));
    Say("The automatic player is playing the pasted level...");
}

void MyLevels::Update()
{
    if (m_importing.empty())
        return;
    std::optional<ProofOutcome> proof = GetEngine().GetSubsystem<LevelProver>().Take();
    if (!proof)
        return;
    std::string text = std::move(m_importing);
    // Cleared before any check, so every way out below leaves the page ready for another paste.
    // The explicit clear is needed because a moved-from string has no guaranteed content.
    m_importing.clear();
    // The prover is shared through the engine, so the outcome taken may belong to a level another
    // screen started. Comparing the full text keeps that result from vouching for the pasted
    // level.
    if (proof->levelText != text)
    {
        Say("Paste the code again: the automatic player was on another level.");
        return;
    }
    if (!proof->error.empty())
    {
        Say("Nothing imported: the automatic player could not play it (" + proof->error + ").");
        return;
    }
    if (!proof->reachedResults)
    {
        Say("Nothing imported: the automatic player could not bring the lead to the goal.");
        return;
    }
    try
    {
        // The name is chosen only now, after the proof, so it reflects the folder at the time of
        // saving; Refresh then brings the new level into the list.
        std::string name = CustomLevels::FreeName(m_folder);
        CustomLevels::Save(m_folder, name, text);
        Refresh();
        Say("Imported as " + name + ".");
    }
    catch (const std::exception& error)
    {
        Say(std::string("Nothing imported: ") + error.what());
    }
}

} // namespace game
