#pragma once
// The gallery: every reward image as a thumbnail, three per row; unlocked ones open full screen
// and are recorded as viewed. Two digit displays count the unlocked images and all of them.
// The back key closes the full image, or returns to the title.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/Number.h"
#include "game/screens/BackButton.h"
#include "game/screens/CollectionThumbnail.h"

#include <string>
#include <vector>

namespace game
{

class Collection : public engine::Component
{
  public:
    /// One reward image: its thumbnail and its full picture.
    struct CollectionSet
    {
        engine::SpritePtr m_thumbnailImage;
        engine::SpritePtr m_fullImage;
    };

    /// Registers "CloseFullscreen" for content to bind.
    Collection();

    // Content.
    /// Template name of one thumbnail (its root carries a CollectionThumbnail).
    void SetThumbnailTemplate(std::string p_template) { m_thumbnailTemplate = std::move(p_template); }
    void SetCollectionHolder(engine::ui::RectTransform* p_holder) { m_collectionHolder = p_holder; }
    void SetDisplays(Number* p_unlocked, Number* p_total);
    /// Anchored y of the first row, added to y after each row, and the outer columns' x.
    void SetGrid(int p_topY, int p_intervalY, int p_leftX, int p_rightX);
    void SetFullScreen(engine::GameObject* p_display, engine::ui::Image* p_image);
    /// The screen's way back to the title; the back key closes an open full image first.
    void SetBackButton(BackButton& p_button);
    /// Indexed like the reward images of the save (character c: 2c normal, 2c + 1 special).
    void SetSets(std::vector<CollectionSet> p_sets) { m_sets = std::move(p_sets); }

    const std::vector<engine::Ref<CollectionThumbnail>>& Thumbnails() const { return m_thumbnails; }
    engine::GameObject* FullScreenDisplay() const { return m_fullScreenDisplay.Get(); }
    engine::ui::Image* FullScreenImage() const { return m_fullScreenImage.Get(); }

    /// Opens image p_index over the grid and records it as viewed (saved at once).
    void DisplayFullScreen(int p_index);
    void CloseFullscreen();

    /// Builds the grid from the save.
    void Start() override;

  private:
    bool CloseFirst(BackButton::Press p_press);

    std::string m_thumbnailTemplate;
    engine::Ref<engine::ui::RectTransform> m_collectionHolder;
    engine::Ref<Number> m_unlockedDisplay;
    engine::Ref<Number> m_totalDisplay;
    int m_topY = 0;
    int m_intervalY = 0;
    int m_leftX = 0;
    int m_rightX = 0;
    engine::Ref<engine::GameObject> m_fullScreenDisplay;
    engine::Ref<engine::ui::Image> m_fullScreenImage;
    std::vector<CollectionSet> m_sets;
    std::vector<engine::Ref<CollectionThumbnail>> m_thumbnails;
};

} // namespace game
