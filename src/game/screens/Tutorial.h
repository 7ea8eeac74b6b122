#pragma once
// The tutorial: picture pages with left and right buttons. On the very first visit it stands
// between the title and the level select and can only be left from its last page.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/screens/BackButton.h"

#include <vector>

namespace game
{

class Tutorial : public engine::Component
{
  public:
    /// Registers "NextPage" and "PreviousPage" for the page buttons.
    Tutorial();

    // Content: one picture and one caption per page.
    void SetPanelImage(engine::ui::Image* p_image) { m_panelImage = p_image; }
    void SetPanelText(engine::ui::Image* p_image) { m_panelText = p_image; }
    void SetPageButtons(engine::GameObject* p_left, engine::GameObject* p_right);
    /// The back button (to the title) and the level-select button. On the first visit both stay
    /// away until the last page, and there the back key leads to the level select.
    void SetExitButtons(BackButton& p_back, engine::GameObject* p_levelSelect);
    void SetPages(std::vector<engine::SpritePtr> p_images, std::vector<engine::SpritePtr> p_texts);

    int CurrentPage() const { return m_currentPage; }
    int PageCount() const { return static_cast<int>(m_tutorialImages.size()); }
    bool HasSeenTutorial() const { return m_hasSeenTutorial; }

    void NextPage();
    void PreviousPage();
    void UpdateImages();

    /// Reads the tutorial flag and, on the first visit ever, stores it at once.
    void Start() override;

  private:
    bool OnLastPage() const { return m_currentPage >= PageCount() - 1; }
    bool CloseFirst(BackButton::Press p_press);
    static void SetActive(const engine::Ref<engine::GameObject>& p_object, bool p_active);

    engine::Ref<engine::ui::Image> m_panelImage;
    engine::Ref<engine::ui::Image> m_panelText;
    engine::Ref<engine::GameObject> m_leftButton;
    engine::Ref<engine::GameObject> m_rightButton;
    engine::Ref<engine::GameObject> m_backButton;
    engine::Ref<engine::GameObject> m_levelSelectButton;
    std::vector<engine::SpritePtr> m_tutorialImages;
    std::vector<engine::SpritePtr> m_tutorialTexts;
    int m_currentPage = 0;
    bool m_hasSeenTutorial = false;
};

} // namespace game
