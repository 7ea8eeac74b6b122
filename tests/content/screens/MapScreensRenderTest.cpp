// The level select and the gallery build and draw; the frames go to $CHALKDASH_SCREENSHOT_DIR
// when it is set, for a person to look at.
#include "content/screens/ScreenshotFixture.h"
#include "game/screens/Collection.h"
#include "game/screens/LevelListItem.h"
#include "game/screens/LevelSelect.h"

using namespace screens_test;
using game::ScreenId;

namespace
{

class MapScreensRenderTest : public ScreenshotFixture
{
};

TEST_F(MapScreensRenderTest, LevelSelectAndGalleryDrawFullPictures)
{
    game::SaveData& save = game::SaveData::Instance(engine);
    save.UnlockStage(game::CharacterId::Tovia, 1);
    save.SetStageInfo(game::CharacterId::Tovia, 0, 12, 2);
    save.SetStagePlayed(game::CharacterId::Tovia, 0);
    save.UnlockStage(game::CharacterId::Tovia, 2);
    save.SetStageInfo(game::CharacterId::Tovia, 2, 30, 3);
    save.SetStagePlayed(game::CharacterId::Tovia, 2);
    save.Save(); // the game context loads the file when it starts
    Start(ScreenId::SCREEN_LEVELSELECT);
    Seconds(0.6);
    EXPECT_GT(Colours(), 20u);
    Keep("levelselect");

    auto* item = engine.Find("Level_Tovia_1")->GetComponent<game::LevelListItem>();
    item->Select();
    Seconds(0.5);
    Keep("levelselect_highlight");
    item->Select();
    Seconds(0.6);
    Keep("levelselect_briefing");

    for (int i : {0, 1, 4, 9})
        save.SetCgUnlocked(i);
    save.SetCgViewed(1);
    Screens().LoadNextLevel(ScreenId::SCREEN_COLLECTION);
    Seconds(1.2);
    EXPECT_EQ(ShownScene(), 4);
    EXPECT_GT(Colours(), 20u);
    Keep("gallery");
    engine.FindObjectsOfType<game::Collection>().front()->DisplayFullScreen(0);
    Seconds(0.5);
    Keep("gallery_full");
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

} // namespace
