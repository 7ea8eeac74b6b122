/*
 * Builds the thumbnail grid once in Start from the save, giving a picture and a click listener to
 * unlocked images only. A click leads to DisplayFullScreen, which shows the full picture and
 * stores the viewed mark; CloseFullscreen undoes the display. One index addresses the sets, the
 * thumbnails and the save's images, so their order must agree. The back button asks CloseFirst
 * before it leaves the screen.
 */
#include "game/screens/Collection.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/progress/SaveData.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundManager.h"

#include <stdexcept>

namespace game
{

Collection::Collection()
{
    RegisterOperation("CloseFullscreen", [this](const engine::OperationArgs&) { CloseFullscreen(); });
}

void Collection::SetDisplays(Number* p_unlocked, Number* p_total)
{
    m_unlockedDisplay = p_unlocked;
    m_totalDisplay = p_total;
}

void Collection::SetGrid(int p_topY, int p_intervalY, int p_leftX, int p_rightX)
{
    m_topY = p_topY;
    m_intervalY = p_intervalY;
    m_leftX = p_leftX;
    m_rightX = p_rightX;
}

void Collection::SetFullScreen(engine::GameObject* p_display, engine::ui::Image* p_image)
{
    m_fullScreenDisplay = p_display;
    m_fullScreenImage = p_image;
}

void Collection::Start()
{
    SaveData& save = SaveData::Instance(GetEngine());
    const int count = static_cast<int>(m_sets.size());
    // Sized before the loop so that each thumbnail can be stored under its image's index.
    m_thumbnails.assign(m_sets.size(), nullptr);
    int y = m_topY;
    int unlocked = 0;
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject& object = GetEngine().Instantiate(m_thumbnailTemplate);
        object.SetName("Thumbnail" + std::to_string(i));
        auto* thumbnail = object.GetComponent<CollectionThumbnail>();
        if (thumbnail == nullptr)
            throw std::runtime_error("thumbnail template \"" + m_thumbnailTemplate +
                                     "\" has no CollectionThumbnail");
        if (save.IsCgUnlocked(i))
        {
            thumbnail->SetSprite(m_sets[static_cast<std::size_t>(i)].m_thumbnailImage, save.IsCgViewed(i));
            // The button is added only here, so a locked thumbnail has nothing to click.
            auto& button = object.AddComponent<engine::ui::Button>();
            button.SetTransition(engine::ui::SelectableTransition::None);
            button.OnClick().AddListener([this, i] { DisplayFullScreen(i); });
            ++unlocked;
        }
        m_thumbnails[static_cast<std::size_t>(i)] = thumbnail;

        // Index 4 gives column 1, the middle of the second row; index 5 gives column 2 and ends
        // that row.
        int column = i % 3;
        float x = column == 0   ? static_cast<float>(m_leftX)
                  : column == 1 ? 0.0f
                                : static_cast<float>(m_rightX);
        // Anchors 0, 0.5 and 1 tie the columns to the holder's left edge, centre and right edge,
        // so x is an offset from there, and the middle column needs none.
        float anchor = column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f;
        if (auto* rect = object.GetComponent<engine::ui::RectTransform>())
        {
            rect->SetAnchors({anchor, 1.0f}, {anchor, 1.0f});
            rect->SetAnchoredPosition({x, static_cast<float>(y)});
        }
        object.GetTransform().SetParent(&m_collectionHolder->GetTransform(), false);
        // y moves on only after a third column: with a top of -100 and an interval of -200, images
        // 0 to 2 sit at -100 and images 3 to 5 at -300.
        if (column == 2)
            y += m_intervalY;
    }
    if (Number* total = m_totalDisplay.Get())
        total->Value = count;
    if (Number* shown = m_unlockedDisplay.Get())
        shown->Value = unlocked;
}

void Collection::DisplayFullScreen(int p_index)
{
    if (SoundManager* sound = SoundManager::Instance(GetEngine()))
        sound->PlayButtonSE();
    if (engine::GameObject* display = m_fullScreenDisplay.Get())
        display->SetActive(true);
    if (engine::ui::Image* image = m_fullScreenImage.Get())
        image->SetSprite(m_sets.at(static_cast<std::size_t>(p_index)).m_fullImage);
    // at() throws std::out_of_range for an index outside the grid. The list is empty until Start,
    // so this must not be called earlier.
    if (CollectionThumbnail* thumbnail = m_thumbnails.at(static_cast<std::size_t>(p_index)).Get())
        thumbnail->SetViewed();
    SaveData& save = SaveData::Instance(GetEngine());
    // The mark must be set before Save, or the write would not contain it.
    save.SetCgViewed(p_index);
    save.Save();
}

void Collection::CloseFullscreen()
{
    if (SoundManager* sound = SoundManager::Instance(GetEngine()))
        sound->PlayBackSE();
    if (engine::GameObject* display = m_fullScreenDisplay.Get())
        display->SetActive(false);
    // The image lets go of the full picture; m_sets still has it for the next opening.
    if (engine::ui::Image* image = m_fullScreenImage.Get())
        image->SetSprite(nullptr);
}

void Collection::SetBackButton(BackButton& p_button)
{
    p_button.SetCloseFirst(
        [self = engine::Ref<Collection>(this)](BackButton::Press p_press)
        {
            Collection* live = self.Get();
            return live != nullptr && live->CloseFirst(p_press);
        });
}

bool Collection::CloseFirst(BackButton::Press p_press)
{
    engine::GameObject* display = m_fullScreenDisplay.Get();
    // A click, or a key press with no image open, is not taken: false lets the back button go on
    // and change the screen.
    if (p_press != BackButton::Press::BackKey || display == nullptr || !display->ActiveSelf())
        return false;
    CloseFullscreen();
    return true;
}

} // namespace game
