// The level select and the gallery build and draw; the frames go to $CHALKDASH_SCREENSHOT_DIR
// when it is set, for a person to look at.
#include "game/screens/ScreensTestSupport.h"

#include "engine/render/RenderSystem.h"
#include "game/screens/Collection.h"
#include "game/screens/LevelListItem.h"
#include "game/screens/LevelSelect.h"

#include <cstdlib>
#include <set>

using namespace screens_test;
using game::ScreenId;

namespace
{

class MapScreensRenderTest : public ScreensFixture
{
protected:
    MapScreensRenderTest()
    {
        engine.GetSubsystem<engine::RenderSystem>().CreateOffscreenTarget(1280, 720);
        engine.GetSubsystem<engine::ui::UiSystem>().SetScreenSize(std::nullopt); // the target's size
    }
    size_t Colours()
    {
        engine::Image frame = engine.GetSubsystem<engine::RenderSystem>().CaptureScreenshot();
        std::set<std::uint32_t> seen;
        for (int y = 0; y < frame.height; y += 16)
            for (int x = 0; x < frame.width; x += 16)
            {
                const std::uint8_t* p = frame.At(x, y);
                seen.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
            }
        return seen.size();
    }
    void Keep(const std::string& p_name)
    {
        if (const char* dir = std::getenv("CHALKDASH_SCREENSHOT_DIR"))
            engine.GetSubsystem<engine::RenderSystem>().WriteScreenshot(std::filesystem::path(dir) / (p_name + ".png"));
    }
};

TEST_F(MapScreensRenderTest, LevelSelectAndGalleryDrawFullPictures)
{
    game::SaveData& save = game::SaveData::Instance();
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
