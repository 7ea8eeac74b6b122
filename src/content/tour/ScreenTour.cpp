#include "content/tour/ScreenTour.h"

#include "content/action/ActionLevel.h"
#include "engine/core/AppDirs.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/common/GameTypes.h"
#include "game/context/LevelInfoObject.h"
#include "game/level/IdolBomb.h"
#include "game/progress/SaveData.h"
#include "game/run/GameManager.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/screens/Collection.h"
#include "game/screens/LevelListItem.h"
#include "game/screens/PopupMultiMessage.h"
#include "game/screens/Results.h"
#include "game/screens/RewardPopup.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/Title.h"
#include "game/screens/Tutorial.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

namespace content
{

namespace
{
using game::CharacterId;
using game::ScreenId;

constexpr double FRAME = 1.0 / 60.0;

game::SaveData& Save(engine::Engine& p_engine)
{
    return game::SaveData::Instance(p_engine);
}

// The progress set up so far reaches the file, which the game context reads when it starts.
void Load(engine::Engine& p_engine, ScreenId p_screen)
{
    Save(p_engine).Save();
    p_engine.LoadScene(static_cast<int>(p_screen));
    p_engine.ProcessSceneChanges();
}

template <typename T> T& The(engine::Engine& p_engine)
{
    std::vector<T*> found = p_engine.FindObjectsOfType<T>();
    if (found.empty())
        throw std::logic_error("the tour expected a component that this screen does not have");
    return *found.front();
}

engine::Vec2 ScreenSize(engine::Engine& p_engine)
{
    return p_engine.GetSubsystem<engine::RenderSystem>().ScreenSize();
}

void Tap(engine::Engine& p_engine, engine::Vec2 p_screen)
{
    engine::Input& input = p_engine.GetSubsystem<engine::Input>();
    input.InjectMouseMove(p_screen);
    input.InjectMouseButton(0, true, p_screen);
    RunFor(p_engine, 2 * FRAME);
    input.InjectMouseButton(0, false, p_screen);
    RunFor(p_engine, FRAME);
}

// A level played with that result, and so no longer new.
void Played(engine::Engine& p_engine, CharacterId p_character, int p_level, int p_goal, int p_stars)
{
    Save(p_engine).UnlockStage(p_character, p_level);
    Save(p_engine).SetStagePlayed(p_character, p_level);
    Save(p_engine).SetStageInfo(p_character, p_level, p_goal, p_stars);
}

// ---- Menus --------------------------------------------------------------------------------

void TitleAfterTap(engine::Engine& p_engine)
{
    Load(p_engine, ScreenId::SCREEN_TITLE);
    RunFor(p_engine, 0.5);
    Tap(p_engine, ScreenSize(p_engine) * 0.5f);
    RunFor(p_engine, 1.0);
}

// A map with a few characters under way: stars, a new level, locked ones.
void MapProgress(engine::Engine& p_engine)
{
    Save(p_engine).SetSeenTutorial();
    Played(p_engine, CharacterId::Tovia, 0, 4, 3);
    Played(p_engine, CharacterId::Tovia, 1, 3, 2);
    Played(p_engine, CharacterId::Tovia, 2, 1, 1);
    Played(p_engine, CharacterId::Bellun, 0, 0, 0);
    Save(p_engine).UnlockStage(CharacterId::Bellun, 1);
}

// Opens the briefing of a playable level in the right half of the view (card on the left,
// p_cardLeft) or in the left half (card on the right).
void OpenCard(engine::Engine& p_engine, bool p_cardLeft)
{
    const float middle = ScreenSize(p_engine).x * 0.5f;
    game::LevelListItem* chosen = nullptr;
    float best = 0.0f;
    for (game::LevelListItem* item : p_engine.FindObjectsOfType<game::LevelListItem>())
    {
        auto* button = item->GetComponent<engine::ui::Selectable>();
        auto* canvas = item->GetComponentInParent<engine::ui::Canvas>();
        if (button == nullptr || !button->IsInteractable() || canvas == nullptr)
            continue;
        float x = canvas->RootCanvas().WorldToScreen(item->GetTransform().Position()).x;
        float offset = p_cardLeft ? x - middle : middle - x;
        if (offset > best)
        {
            best = offset;
            chosen = item;
        }
    }
    if (chosen == nullptr)
        throw std::logic_error("no playable level on that side of the map view");
    chosen->Select(); // the first tap highlights, the second opens the card
    RunFor(p_engine, 0.3);
    chosen->Select();
    RunFor(p_engine, 1.0);
}

// ---- The run --------------------------------------------------------------------------------

void StartRun(engine::Engine& p_engine, const char* p_level)
{
    PrepareActionLevel(p_engine, FindLevelEntry(p_engine, p_level));
    Load(p_engine, ScreenId::SCREEN_ACTION);
}

// Tovia's first level at its end: the play field frozen under the results window, which plays
// on from Show as after a real finish.
void ResultsOf(engine::Engine& p_engine, int p_count, int p_stars, double p_seconds)
{
    StartRun(p_engine, "Tovia:0");
    RunFor(p_engine, 1.5);
    game::GameManager* run = game::GameManager::Instance(p_engine);
    if (run == nullptr)
        throw std::logic_error("the action screen has no run controller");
    run->PauseAll();
    Save(p_engine).SetStageInfo(CharacterId::Tovia, 0, p_count, p_stars);
    The<game::Results>(p_engine).Show(CharacterId::Tovia, p_count, run->TotalPods(), p_stars);
    RunFor(p_engine, p_seconds);
}

// Dalwen's third level with its bomb set off by the lead: the overlay on its way to the burst.
void BombGoesOff(engine::Engine& p_engine)
{
    StartRun(p_engine, "Dalwen:2");
    RunFor(p_engine, 1.5);
    game::Stickman* lead = game::GameManager::Instance(p_engine)->Stickmen()->Lead();
    auto* body =
        lead != nullptr ? lead->GetGameObject().GetComponentInChildren<engine::Collider2D>() : nullptr;
    if (body == nullptr)
        throw std::logic_error("the run has no lead runner to set the bomb off");
    // The lead touching the bomb, as its trigger reports it.
    The<game::IdolBomb>(p_engine).OnTriggerEnter2D(*body);
    RunFor(p_engine, 0.8);
}

using View = std::function<void(engine::Engine&)>;

// The results with the first reward picture of a character to announce.
void RewardResults(engine::Engine& p_engine)
{
    Played(p_engine, CharacterId::Tovia, 1, 3, 2);
    Played(p_engine, CharacterId::Tovia, 2, 3, 2);
    ResultsOf(p_engine, 3, 2, 5.0);
}

// The reward results with the message a finished share leaves over the reward popup.
game::PopupMultiMessage& ShareMessage(engine::Engine& p_engine)
{
    RewardResults(p_engine);
    auto* message =
        The<game::Results>(p_engine).GetGameObject().GetComponentInChildren<game::PopupMultiMessage>(true);
    if (message == nullptr)
        throw std::logic_error("the results window has no share-result message");
    return *message;
}

// A screen loaded on its own and left to play for p_seconds.
View Opened(ScreenId p_screen, double p_seconds)
{
    return [p_screen, p_seconds](engine::Engine& p_engine)
    {
        Load(p_engine, p_screen);
        RunFor(p_engine, p_seconds);
    };
}

// The level select with some progress on its map, after p_seconds.
void MapOpened(engine::Engine& p_engine, double p_seconds)
{
    MapProgress(p_engine);
    Load(p_engine, ScreenId::SCREEN_LEVELSELECT);
    RunFor(p_engine, p_seconds);
}

void About(engine::Engine& p_engine)
{
    TitleAfterTap(p_engine);
    The<game::Title>(p_engine).ShowAbout();
    RunFor(p_engine, 1.0);
}

void TutorialLast(engine::Engine& p_engine)
{
    Save(p_engine).SetSeenTutorial();
    Load(p_engine, ScreenId::SCREEN_TUTORIAL);
    RunFor(p_engine, 0.3);
    game::Tutorial& tutorial = The<game::Tutorial>(p_engine);
    while (tutorial.CurrentPage() < tutorial.PageCount() - 1)
        tutorial.NextPage();
    RunFor(p_engine, 1.0);
}

// Tovia's third level, the button nearest the map's top, highlighted by a first tap.
void LevelSelected(engine::Engine& p_engine)
{
    MapOpened(p_engine, 1.0);
    for (game::LevelListItem* item : p_engine.FindObjectsOfType<game::LevelListItem>())
        if (item->LevelInfo() != nullptr && item->LevelInfo()->Name == "Tovia_3")
            item->Select();
    RunFor(p_engine, 1.0);
}

// The level card opened from the map, on the left or the right of the screen.
View CardOpened(bool p_cardLeft)
{
    return [p_cardLeft](engine::Engine& p_engine)
    {
        MapOpened(p_engine, 1.0);
        OpenCard(p_engine, p_cardLeft);
    };
}

void Transition(engine::Engine& p_engine)
{
    TitleAfterTap(p_engine);
    game::ScreenManager::Instance(p_engine)->LoadNextLevel(ScreenId::SCREEN_COLLECTION);
    RunFor(p_engine, 0.48); // the cover has arrived and waits for the scene change
}

void Run(engine::Engine& p_engine)
{
    StartRun(p_engine, "Tovia:0");
    RunFor(p_engine, 3.0);
}

void Pause(engine::Engine& p_engine)
{
    StartRun(p_engine, "Tovia:0");
    RunFor(p_engine, 4.0);
    game::GameManager::Instance(p_engine)->PauseGame();
    RunFor(p_engine, 0.6);
}

// The lead falling into the death zone, as its trigger reports it.
void Lost(engine::Engine& p_engine)
{
    StartRun(p_engine, "Tovia:0");
    RunFor(p_engine, 3.0);
    game::StickmenHandler* crowd = game::GameManager::Instance(p_engine)->Stickmen();
    if (crowd == nullptr || crowd->Lead() == nullptr)
        throw std::logic_error("the run has no lead runner to lose");
    crowd->SetDead(*crowd->Lead());
    RunFor(p_engine, 1.0);
}

void BombPause(engine::Engine& p_engine)
{
    BombGoesOff(p_engine);
    // The window losing focus while the overlay plays.
    game::GameManager::Instance(p_engine)->PauseGame();
    RunFor(p_engine, 0.6);
}

// The results of a Tovia run whose second level is already open, so nothing new is announced.
View ResultsAfterUnlock(int p_count, int p_stars)
{
    return [p_count, p_stars](engine::Engine& p_engine)
    {
        Save(p_engine).UnlockStage(CharacterId::Tovia, 1);
        ResultsOf(p_engine, p_count, p_stars, 4.0);
    };
}

void ResultsSpecial(engine::Engine& p_engine)
{
    Played(p_engine, CharacterId::Tovia, 1, 4, 3);
    Played(p_engine, CharacterId::Tovia, 2, 4, 3);
    Save(p_engine).SetNormalCgUnlocked(CharacterId::Tovia);
    ResultsOf(p_engine, 4, 3, 5.0);
}

void ResultsShare(engine::Engine& p_engine)
{
    ShareMessage(p_engine).Show(0);
    RunFor(p_engine, 1.0);
}

// A desktop where no browser opens: the picture is saved, and the message says where.
void ResultsShareSaved(engine::Engine& p_engine)
{
    ShareMessage(p_engine).Show(
        game::RewardPopup::MESSAGE_SAVED_ONLY,
        game::RewardPopup::SavedImageDetail(engine::AppDirs::Home() / "Pictures" / "Chalkdash" /
                                            "img638396640000000000.png"));
    RunFor(p_engine, 1.0);
}

// The gallery with a few pictures unlocked.
void GalleryUnlocked(engine::Engine& p_engine)
{
    for (int index : {0, 1, 2, 5})
        Save(p_engine).SetCgUnlocked(index);
}

void Gallery(engine::Engine& p_engine)
{
    GalleryUnlocked(p_engine);
    Save(p_engine).SetCgViewed(0);
    Load(p_engine, ScreenId::SCREEN_COLLECTION);
    RunFor(p_engine, 1.0);
}

void GalleryFull(engine::Engine& p_engine)
{
    GalleryUnlocked(p_engine);
    Load(p_engine, ScreenId::SCREEN_COLLECTION);
    RunFor(p_engine, 0.5);
    The<game::Collection>(p_engine).DisplayFullScreen(1);
    RunFor(p_engine, 1.0);
}

// Every view, in the order the tour shows them.
const std::vector<std::pair<std::string, View>>& Views()
{
    static const std::vector<std::pair<std::string, View>> s_views = {
        {"splash", Opened(ScreenId::SCREEN_SPLASH, 1.0)},
        {"title_intro", Opened(ScreenId::SCREEN_TITLE, 1.0)},
        {"title", TitleAfterTap},
        {"about", About},
        {"tutorial_first", Opened(ScreenId::SCREEN_TUTORIAL, 1.0)},
        {"tutorial_last", TutorialLast},
        {"levelselect", [](engine::Engine& p_engine) { MapOpened(p_engine, 1.5); }},
        {"level_selected", LevelSelected},
        {"card_left", CardOpened(true)},
        {"card_right", CardOpened(false)},
        {"transition", Transition},
        {"run", Run},
        {"pause", Pause},
        {"lost", Lost},
        {"bomb", BombGoesOff},
        {"bomb_pause", BombPause},
        {"results_fail", ResultsAfterUnlock(0, 0)},
        {"results_win", ResultsAfterUnlock(4, 3)},
        {"results_reward", RewardResults},
        {"results_special", ResultsSpecial},
        {"results_share", ResultsShare},
        {"results_share_saved", ResultsShareSaved},
        {"results_new_levels", [](engine::Engine& p_engine) { ResultsOf(p_engine, 1, 1, 5.0); }},
        {"editor", Opened(ScreenId::SCREEN_EDITOR, 1.0)},
        {"mylevels", Opened(ScreenId::SCREEN_CUSTOMLEVELSELECT, 1.0)},
        {"gallery", Gallery},
        {"gallery_full", GalleryFull},
    };
    return s_views;
}
} // namespace

const std::vector<TourShape>& TourShapes()
{
    static const std::vector<TourShape> s_shapes = {{"4x3", 960, 720},
                                                    {"16x10", 1152, 720},
                                                    {"16x9", 1280, 720},
                                                    {"19.5x9", 1560, 720},
                                                    {"21x9", 1680, 720}};
    return s_shapes;
}

const std::vector<std::string>& TourViews()
{
    static const std::vector<std::string> s_order = []
    {
        std::vector<std::string> names;
        for (const auto& [name, view] : Views())
            names.push_back(name);
        return names;
    }();
    return s_order;
}

void PlayTourView(engine::Engine& p_engine, const std::string& p_view)
{
    auto view = std::find_if(Views().begin(), Views().end(),
                             [&](const auto& p_entry) { return p_entry.first == p_view; });
    if (view == Views().end())
        throw std::invalid_argument("no view \"" + p_view + "\" in the screen tour");
    game::SaveData::Instance(p_engine).ResetData();
    view->second(p_engine);
}

void RunFor(engine::Engine& p_engine, double p_seconds)
{
    long frames = static_cast<long>(p_seconds / FRAME + 0.5);
    for (long i = 0; i < frames; ++i)
        p_engine.Tick(FRAME);
}

} // namespace content
