// The save notice on the overlay canvas that every screen shares: shown when the save file cannot
// be read or progress cannot be saved, gone after a few seconds.
#include "game/progress/SaveNotice.h"

#include "ScreensTestSupport.h"
#include "engine/ui/Text.h"

using namespace screens_test;
using game::SaveData;
using game::ScreenId;

namespace
{

class SaveNoticeTest : public ScreensFixture
{
  protected:
    game::SaveNotice& Notice()
    {
        auto notices = engine.FindObjectsOfType<game::SaveNotice>();
        EXPECT_EQ(notices.size(), 1u);
        return *notices.front();
    }
    std::string Shown()
    {
        for (auto* text : Notice().GetGameObject().GetComponentsInChildren<engine::ui::Text>(true))
            if (text->GetTransform().Parent() != nullptr &&
                text->GetTransform().Parent()->GetGameObject().GetName() == "SaveNotice")
                return text->GetText();
        return "(no notice text)";
    }
    std::filesystem::path SaveFile() const { return DataDir() / SaveData::SAVE_FILENAME; }
};

TEST_F(SaveNoticeTest, TellsThePlayerWhenTheSaveCannotBeReadOrWritten)
{
    // Something that cannot be read sits where the save should be.
    std::filesystem::create_directories(SaveFile() / "inside");
    Start(ScreenId::SCREEN_TITLE);
    Frame();
    ASSERT_TRUE(Notice().IsShowing());
    EXPECT_EQ(Shown(), SaveData::MSG_UNREADABLE);
    Seconds(game::SaveNotice::SHOW_SECONDS + 0.5);
    EXPECT_FALSE(Notice().IsShowing());

    std::filesystem::remove_all(SaveFile());
    SaveData::Instance(engine).Load();
    SaveData::Instance(engine).Save();
    Frame(2);
    EXPECT_FALSE(Notice().IsShowing()); // good loads and saves say nothing

    std::filesystem::remove(SaveFile());
    std::filesystem::create_directories(SaveFile() / "inside");
    SaveData::Instance(engine).Save();
    Frame();
    EXPECT_TRUE(Notice().IsShowing());
    EXPECT_EQ(Shown(), SaveData::MSG_SAVE_FAILED);
}

} // namespace
