#include "game/screens/Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/progress/SaveData.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundManager.h"

#include <stdexcept>

namespace game
{

Tutorial::Tutorial()
{
    RegisterOperation("NextPage", [this](const engine::OperationArgs&) { NextPage(); });
    RegisterOperation("PreviousPage", [this](const engine::OperationArgs&) { PreviousPage(); });
}

void Tutorial::SetPageButtons(engine::GameObject* p_left, engine::GameObject* p_right)
{
    m_leftButton = p_left;
    m_rightButton = p_right;
}

void Tutorial::SetExitButtons(BackButton& p_back, engine::GameObject* p_levelSelect)
{
    m_backButton = &p_back.GetGameObject();
    m_levelSelectButton = p_levelSelect;
    p_back.SetCloseFirst(
        [self = engine::Ref<Tutorial>(this)](BackButton::Press p_press)
        {
            Tutorial* live = self.Get();
            return live != nullptr && live->CloseFirst(p_press);
        });
}

void Tutorial::SetPages(std::vector<engine::SpritePtr> p_images, std::vector<engine::SpritePtr> p_texts)
{
    if (p_images.empty() || p_images.size() != p_texts.size())
        throw std::invalid_argument("Tutorial: every page needs one picture and one caption");
    m_tutorialImages = std::move(p_images);
    m_tutorialTexts = std::move(p_texts);
}

void Tutorial::SetActive(const engine::Ref<engine::GameObject>& p_object, bool p_active)
{
    if (engine::GameObject* object = p_object.Get())
        object->SetActive(p_active);
}

void Tutorial::Start()
{
    SaveData& save = SaveData::Instance(GetEngine());
    m_hasSeenTutorial = save.HasSeenTutorial();
    if (m_currentPage <= 0)
        SetActive(m_leftButton, false);
    if (!m_hasSeenTutorial)
    {
        // A one-page tutorial starts on its last page: its way out is there at once.
        SetActive(m_backButton, OnLastPage());
        SetActive(m_levelSelectButton, OnLastPage());
        // Stored now, not at the end: quitting on page 1 does not bring the tutorial back.
        save.SetSeenTutorial();
        save.Save();
    }
    UpdateImages();
}

void Tutorial::NextPage()
{
    // A page button pressed past the end would index no page.
    if (OnLastPage())
        return;
    m_currentPage += 1;
    if (OnLastPage())
    {
        SetActive(m_rightButton, false);
        if (!m_hasSeenTutorial)
        {
            SetActive(m_backButton, true);
            SetActive(m_levelSelectButton, true);
        }
    }
    SetActive(m_leftButton, true);
    UpdateImages();
}

void Tutorial::PreviousPage()
{
    if (m_currentPage <= 0)
        return;
    m_currentPage -= 1;
    if (m_currentPage <= 0)
        SetActive(m_leftButton, false);
    SetActive(m_rightButton, true);
    UpdateImages();
}

void Tutorial::UpdateImages()
{
    if (m_tutorialImages.empty())
        return;
    size_t page = static_cast<size_t>(m_currentPage);
    if (engine::ui::Image* image = m_panelImage.Get())
        image->SetSprite(m_tutorialImages[page]);
    if (engine::ui::Image* text = m_panelText.Get())
    {
        text->SetSprite(m_tutorialTexts[page]);
        text->SetNativeSize();
    }
}

bool Tutorial::CloseFirst(BackButton::Press p_press)
{
    // A click sounds through the button's own sound; the key sounds here.
    if (p_press != BackButton::Press::BackKey)
        return false;
    if (SoundManager* sound = SoundManager::Instance(GetEngine()))
        sound->PlayBackSE();
    // On the first visit the button is only there on the last page, and there the key goes on
    // to the level select: the tutorial stands between the title and it.
    if (m_hasSeenTutorial)
        return false;
    if (ScreenManager* screens = ScreenManager::Instance(GetEngine()))
        screens->LoadNextLevel(ScreenId::SCREEN_LEVELSELECT);
    return true;
}

} // namespace game
