// The gallery: the grid built from the save, its layout rule, opening and closing images with
// the viewed flag kept on disk, and the back key.
#include "game/screens/Collection.h"

#include "ScreensTestSupport.h"
#include "content/kit/UiKit.h"
#include "content/screens/MapScreens.h"
#include "engine/ui/Button.h"
#include "game/screens/CollectionThumbnail.h"

using namespace screens_test;
using game::ScreenId;

namespace
{

class CollectionTest : public ScreensFixture
{
  protected:
    // Changes the engine's own save through p_progress and writes it out before the gallery opens,
    // so flags set in the callback are there when the grid is built.
    void StartWith(const std::function<void(game::SaveData&)>& p_progress)
    {
        game::SaveData& save = game::SaveData::Instance(engine);
        p_progress(save);
        save.Save(); // the game context loads the file when the screen starts
        Start(ScreenId::SCREEN_COLLECTION);
    }
    // Searches again on each call, so it also finds the gallery made by a reload. One must exist,
    // as front() on an empty result is undefined.
    game::Collection& Gallery() { return *engine.FindObjectsOfType<game::Collection>().front(); }
    game::CollectionThumbnail& Thumb(int p_index)
    {
        // at() throws on an index outside the grid; a negative one becomes a huge size_t and
        // throws as well.
        return *Gallery().Thumbnails().at(static_cast<size_t>(p_index)).Get();
    }
    bool OnDisk(int p_index) const
    {
        // A second SaveData reads the file itself, so a flag set only in the engine's copy in
        // memory does not count.
        game::SaveData fromDisk(DataDir() / game::SaveData::SAVE_FILENAME);
        fromDisk.Load();
        return fromDisk.IsCgViewed(p_index);
    }
    void Settle()
    {
        // Stops after 200 frames, so a load that never ends fails the checks that follow instead
        // of hanging the test.
        for (int i = 0; i < 200 && Screens().IsLoading(); ++i)
            Frame();
    }
};

TEST_F(CollectionTest, NothingUnlockedGivesTwentyFourInertLockedThumbnails)
{
    Start(ScreenId::SCREEN_COLLECTION);
    ASSERT_EQ(Gallery().Thumbnails().size(), 24u);
    for (int i = 0; i < 24; ++i)
    {
        game::CollectionThumbnail& thumb = Thumb(i);
        EXPECT_EQ(thumb.GetGameObject().GetName(), "Thumbnail" + std::to_string(i));
        EXPECT_TRUE(thumb.LockImage()->ActiveSelf()) << i;
        EXPECT_FALSE(thumb.NewBanner()->ActiveSelf()) << i;
        // A locked thumbnail has no Button component at all, so there is nothing to click.
        EXPECT_EQ(thumb.GetGameObject().GetComponent<engine::ui::Button>(), nullptr) << i;
    }
    EXPECT_EQ(engine.Find("Unlocked")->GetComponent<game::Number>()->Value, 0);
    EXPECT_EQ(engine.Find("Total")->GetComponent<game::Number>()->Value, 24);
}

TEST_F(CollectionTest, UnlockedImagesShowTheirPictureAndABannerUntilViewed)
{
    // Covers the three states: 0 is unlocked and new, 5 is unlocked and already viewed, and 1
    // stays locked.
    StartWith(
        [](game::SaveData& p_save)
        {
            p_save.SetCgUnlocked(0);
            p_save.SetCgUnlocked(5);
            p_save.SetCgViewed(5);
        });
    EXPECT_FALSE(Thumb(0).LockImage()->ActiveSelf());
    EXPECT_TRUE(Thumb(0).NewBanner()->ActiveSelf());
    EXPECT_FALSE(Thumb(5).NewBanner()->ActiveSelf()) << "viewed before";
    EXPECT_NE(Thumb(5).ThumbnailImage()->GetSprite(), nullptr);
    EXPECT_NE(Thumb(0).GetGameObject().GetComponent<engine::ui::Button>(), nullptr);
    EXPECT_TRUE(Thumb(1).LockImage()->ActiveSelf());
    // The counter includes viewed and new images alike: 0 and 5 make 2.
    EXPECT_EQ(engine.Find("Unlocked")->GetComponent<game::Number>()->Value, 2);
}

TEST_F(CollectionTest, ThumbnailsFillRowsOfThreeFromTheTop)
{
    Start(ScreenId::SCREEN_TITLE);
    engine::GameObject& canvas = content::MakeCanvas(engine, "GridCanvas", 0);
    engine::ui::RectTransform& holder =
        content::AddRect(engine, canvas.GetTransform(), "Holder", {}, {1200.0f, 2000.0f});
    auto& collection = engine.CreateObject("Grid").AddComponent<game::Collection>();
    collection.SetThumbnailTemplate(content::THUMBNAIL_TEMPLATE);
    collection.SetCollectionHolder(&holder);
    collection.SetGrid(-100, -300, 40, -60);
    // Seven sets fill two rows and leave one thumbnail alone in a third, which shows that a
    // partial row starts at the left.
    collection.SetSets(std::vector<game::Collection::CollectionSet>(7));
    Frame();
    struct Expected
    {
        float anchor;
        float x;
        float y;
    };
    // SetGrid gave the first row's y, the step between rows, and the x offsets of the left and
    // right columns. Index 5 is in column 5 % 3 = 2 and row 5 / 3 = 1, so its anchor is 1, x is
    // -60 and y is -100 - 300 = -400.
    const Expected expected[] = {{0.0f, 40.0f, -100.0f}, {0.5f, 0.0f, -100.0f}, {1.0f, -60.0f, -100.0f},
                                 {0.0f, 40.0f, -400.0f}, {0.5f, 0.0f, -400.0f}, {1.0f, -60.0f, -400.0f},
                                 {0.0f, 40.0f, -700.0f}};
    // Ends the test on a wrong count, because the loop below indexes both lists up to 7 without a
    // bounds check.
    ASSERT_EQ(collection.Thumbnails().size(), 7u);
    for (size_t i = 0; i < 7; ++i)
    {
        auto* rect = collection.Thumbnails()[i]->GetGameObject().GetComponent<engine::ui::RectTransform>();
        EXPECT_EQ(rect->GetTransform().Parent(), &holder.GetTransform());
        // Equal minimum and maximum anchors pin a thumbnail to the holder's left edge, centre or
        // right edge, and x is measured from there. In the 1200 wide holder the columns lie at 40,
        // 600 and 1140.
        EXPECT_FLOAT_EQ(rect->AnchorMin().x, expected[i].anchor) << i;
        EXPECT_FLOAT_EQ(rect->AnchorMax().x, expected[i].anchor) << i;
        EXPECT_FLOAT_EQ(rect->AnchorMin().y, 1.0f) << i;
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, expected[i].y) << i;
    }
}

TEST_F(CollectionTest, OpeningAnImageDropsItsBannerForGoodAndTheBackKeyClosesItThenLeaves)
{
    StartWith([](game::SaveData& p_save) { p_save.SetCgUnlocked(3); });
    game::Collection& gallery = Gallery();
    // Fires the click handler directly, so the test does not depend on where the thumbnail lies on
    // screen.
    Thumb(3).GetGameObject().GetComponent<engine::ui::Button>()->OnClick().Invoke();
    EXPECT_FALSE(Thumb(3).NewBanner()->ActiveSelf()) << "gone at once";
    EXPECT_TRUE(gallery.FullScreenDisplay()->ActiveSelf());
    EXPECT_NE(gallery.FullScreenImage()->GetSprite(), nullptr);
    EXPECT_TRUE(OnDisk(3)) << "saved on opening";

    BackKey();
    EXPECT_FALSE(gallery.FullScreenDisplay()->ActiveSelf());
    EXPECT_EQ(gallery.FullScreenImage()->GetSprite(), nullptr);
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_COLLECTION) << "the screen stays";

    // Opening a viewed image again still records and saves it.
    std::filesystem::remove(DataDir() / game::SaveData::SAVE_FILENAME);
    // The file was removed just before, so the flag can be on disk only if this call writes it.
    // The file from the first opening would otherwise satisfy the check.
    gallery.DisplayFullScreen(3);
    EXPECT_TRUE(OnDisk(3));
    gallery.CloseFullscreen();

    // The reload replaces the scene, so the gallery reference taken earlier must not be used after
    // this; the checks below go through Gallery() and Thumb() again.
    Screens().ReloadScene();
    Settle();
    EXPECT_TRUE(Gallery().Thumbnails().size() == 24u);
    EXPECT_FALSE(Thumb(3).NewBanner()->ActiveSelf()) << "the next visit remembers";
    // No image is open after the reload, so this press leaves the screen, unlike the first one.
    BackKey();
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_TITLE);
}

} // namespace
