/*
 * Start loads the map, makes each unlocked level with a readable file playable and centres the
 * page on the level in focus. A tap on a highlighted button comes back through its stored action
 * to SelectLevel, which records the level in Global and opens the briefing. LateUpdate compares
 * the page position with the limits computed in Start and switches the scroll arrows. The back key
 * passes through CloseFirst, which may close the briefing instead of leaving the screen.
 */
#include "game/screens/LevelSelect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/context/Global.h"
#include "game/progress/SaveData.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundManager.h"

#include <optional>
#include <stdexcept>

namespace game
{

namespace
{
constexpr const char* IS_ACTIVE = "IsActive";
constexpr const char* CYCLE_OFFSET = "CycleOffset";

// Switches an arrow on or off; one that comes on takes over the running pulse phase.
void UpdateArrow(engine::Animator* p_arrow, bool p_atLimit, float p_phase)
{
    if (p_arrow == nullptr)
        return;
    // The phase is left alone here, and an arrow that is already on is not touched at all, so a
    // running pulse is not disturbed.
    if (p_atLimit)
        p_arrow->SetBool(IS_ACTIVE, false);
    else if (!p_arrow->GetBool(IS_ACTIVE))
    {
        p_arrow->SetBool(IS_ACTIVE, true);
        p_arrow->SetFloat(CYCLE_OFFSET, p_phase);
    }
}
} // namespace

void LevelSelect::SetArrows(engine::Animator* p_left, engine::Animator* p_bottom, engine::Animator* p_right,
                            engine::Animator* p_top)
{
    m_arrowLeft = p_left;
    m_arrowBottom = p_bottom;
    m_arrowRight = p_right;
    m_arrowTop = p_top;
}

void LevelSelect::Start()
{
    // The loader, button holder, viewport and scroll page are used without a test, so content must
    // set them before Start.
    LevelMapLoader& loader = *m_LevelLoader;
    loader.LoadLevels();

    SaveData& save = SaveData::Instance(GetEngine());
    Global* global = Global::Instance(GetEngine());
    const LevelInfoObject* starting = global != nullptr ? global->StartingLevel() : nullptr;
    // Must come before the loop reads the stage states, so that the starting level already counts
    // as unlocked there.
    if (starting != nullptr)
        save.UnlockStage(starting->Character, starting->LevelId); // saved with the next change
    // The level chosen last has precedence; the starting level serves when none is chosen.
    const LevelInfoObject* focus =
        global != nullptr && global->CurrentLevelInfo() != nullptr ? global->CurrentLevelInfo() : starting;

    std::optional<engine::Vec2> focusPosition;
    int missingFiles = 0;
    engine::Transform& holder = m_buttonHolder->GetTransform();
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
    {
        // The items' own Start must have run by now: until then their file id, character and level
        // are only defaults.
        LevelListItem* item = holder.GetChild(i).GetGameObject().GetComponent<LevelListItem>();
        if (item == nullptr)
            continue;
        // Stays empty when the file cannot be loaded, which keeps the button locked below even if
        // the save has it unlocked. The out_of_range handler has to stand first, because the
        // general one would catch that type too.
        std::optional<int> total;
        try
        {
            total = loader.LoadLevelInfo(item->LevelFileId()).getTotalObjects("pod");
        }
        catch (const std::out_of_range&)
        {
            // An entry whose level file is not in the game stays locked instead of failing later.
            ++missingFiles;
        }
        catch (const std::exception& error)
        {
            // So does one whose file cannot be played; the rest of the map still works.
            engine::Log::Error("level button stays locked: ", error.what());
        }
        SaveData::StageInfo state = save.GetStageState(item->Character(), item->Level());
        auto icon = static_cast<std::size_t>(item->Character());
        if (state.IsUnlocked && total)
        {
            // A character without an icon gets a null sprite, and the button still becomes
            // playable.
            engine::SpritePtr sprite = icon < m_characterIcons.size() ? m_characterIcons[icon] : nullptr;
            // The pod count is copied into the action, so opening the briefing does not load the
            // level file again.
            item->SetButtonActive(sprite, state.IsNew, state.Stars,
                                  [this, target = engine::Ref<LevelListItem>(item), count = *total]
                                  {
                                      if (LevelListItem* live = target.Get())
                                          SelectLevel(*live, count);
                                  });
        }
        // Compares addresses, not level numbers: the item must hold the very entry object that
        // Global points to.
        if (item->LevelInfo() != nullptr && item->LevelInfo() == focus)
            if (auto* rect = item->GetGameObject().GetComponent<engine::ui::RectTransform>())
                focusPosition = rect->AnchoredPosition();
    }

    if (missingFiles > 0)
        engine::Log::WarningOnce("LevelSelect.MissingFiles", missingFiles,
                                 " level buttons stay locked: their level files are not in the game");

    engine::Vec2 view = m_viewport->Size();
    engine::Vec2 page = m_scrollPage->Size();
    // Puts the focused button in the middle of the view. With a view of 800 x 600 and a button at
    // (1000, -500) the page goes to (-600, 200), so the button lands at (400, -300).
    if (focusPosition)
        m_scrollPage->SetAnchoredPosition(
            {0.5f * view.x - focusPosition->x, -0.5f * view.y - focusPosition->y});
    // The half unit lets a page that rests almost at its edge count as being there. With a view
    // 800 wide and a page 2000 wide, the right limit is -1199.5, just short of the full scroll of
    // -1200.
    m_mapLeft = -0.5f;
    m_mapTop = 0.5f;
    m_mapRight = view.x - page.x + 0.5f;
    m_mapBottom = page.y - view.y - 0.5f;
}

void LevelSelect::SetBackButton(BackButton& p_button)
{
    p_button.SetCloseFirst(
        [self = engine::Ref<LevelSelect>(this)](BackButton::Press p_press)
        {
            LevelSelect* live = self.Get();
            return live != nullptr && live->CloseFirst(p_press);
        });
}

bool LevelSelect::CloseFirst(BackButton::Press p_press)
{
    if (p_press != BackButton::Press::BackKey)
        return false;
    // START pressed: its click animation (the dispatcher is off meanwhile) and then the
    // transition act on the chosen level, so the card must not close and clear the choice.
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current(GetEngine());
    // True swallows the key: neither the card nor the screen reacts.
    if (events != nullptr && !events->IsEnabled())
        return true;
    Briefing* briefing = m_briefing.Get();
    if (briefing == nullptr || !briefing->IsShowing())
        return false;
    if (SoundManager* sound = SoundManager::Instance(GetEngine()))
        sound->PlayBackSE();
    // With a closing animation the card counts as showing until its end, so another key press
    // meanwhile is also taken here and does not leave the screen.
    briefing->Hide();
    return true;
}

void LevelSelect::LateUpdate()
{
    engine::ui::RectTransform* page = m_scrollPage.Get();
    if (page == nullptr)
        return;
    engine::Vec2 position = page->AnchoredPosition();
    engine::Animator* left = m_arrowLeft.Get();
    engine::Animator* right = m_arrowRight.Get();
    // Read before the arrows are updated, so one that comes on in this frame gets the phase
    // already in use. The left arrow supplies it while active, otherwise the right one does.
    float phase = 0.0f;
    if (left != nullptr && left->GetBool(IS_ACTIVE))
        phase = left->GetFloat(CYCLE_OFFSET);
    else if (right != nullptr)
        phase = right->GetFloat(CYCLE_OFFSET);
    // x falls as the map scrolls right and y grows as it scrolls down, so left and bottom test
    // with >=, right and top with <=.
    UpdateArrow(left, position.x >= m_mapLeft, phase);
    UpdateArrow(right, position.x <= m_mapRight, phase);
    UpdateArrow(m_arrowBottom.Get(), position.y >= m_mapBottom, phase);
    UpdateArrow(m_arrowTop.Get(), position.y <= m_mapTop, phase);
}

void LevelSelect::SelectLevel(LevelListItem& p_item, int p_total)
{
    if (ScreenManager::ChangeUnderWay(GetEngine()))
        return; // a tap under the closing cover must not change the level being started
    // The same item is left highlighted when it is chosen again; only a different one loses its
    // highlight.
    if (LevelListItem* previous = m_selectedLevelItem.Get(); previous != nullptr && previous != &p_item)
        previous->Deselect();
    m_selectedLevelItem = &p_item;

    // Set on every selection, because closing the briefing clears it.
    if (Global* global = Global::Instance(GetEngine()))
        global->SetCurrentLevelInfo(p_item.LevelInfo());
    float itemX = 0.0f;
    if (auto* rect = p_item.GetGameObject().GetComponent<engine::ui::RectTransform>())
        itemX = rect->AnchoredPosition().x;
    float pageX = m_scrollPage->AnchoredPosition().x;
    // The button's place in the view is pageX + itemX. With a view 800 wide, pageX -600 and itemX
    // 1100 it is at 500, right of the centre at 400, so the test -600 > -700 gives -1 and the card
    // opens on the left.
    int side = pageX > 0.5f * m_viewport->Size().x - itemX ? -1 : 1;
    SaveData::StageInfo state =
        SaveData::Instance(GetEngine()).GetStageState(p_item.Character(), p_item.Level());
    if (Briefing* briefing = m_briefing.Get())
        briefing->Show(p_item.Character(), state.Goal, p_total, state.Stars, side);

    SoundManager* sound = SoundManager::Instance(GetEngine());
    // Without a clip or a sound source the selection still works, just silently.
    if (sound != nullptr && sound->SfxSource() != nullptr && m_selectSE)
        sound->SfxSource()->PlayOneShot(m_selectSE);
}

} // namespace game
