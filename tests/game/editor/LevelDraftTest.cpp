// The editor's level: placing, moving and deleting with undo and redo, the limits it keeps, and
// the file it writes read back by the game's own reader.
#include "game/editor/LevelDraft.h"

#include "game/editor/StageWriter.h"
#include "game/level/StageSerializer.h"

#include <gtest/gtest.h>

namespace
{
using game::LevelDraft;

// Flattens the top-level objects into one string, so two states compare in a single check. The
// object list and every position must be set, while a missing type is shown as "?". Children are
// not included.
std::string TypesAndPlaces(const game::Stage& p_stage)
{
    std::string text;
    for (const game::Object& object : *p_stage.objects)
        text += object.type.value_or("?") + "@" + std::to_string(object.position->x) + "," +
                std::to_string(object.position->y) + " ";
    return text;
}

TEST(LevelDraftTest, EveryStepUndoesAndRedoesAndANewStepDropsTheRedo)
{
    LevelDraft draft;
    const std::string fresh = TypesAndPlaces(draft.GetStage());
    EXPECT_FALSE(draft.CanUndo());
    // A new draft already holds a start at index 0, so the first object placed gets index 1.
    int pod = draft.Place("pod", {10.2f, 3.3f});
    EXPECT_EQ(pod, 1);
    EXPECT_FLOAT_EQ(draft.Objects()[1].position->x, 10.0f) << "snapped to half cells";
    EXPECT_FLOAT_EQ(draft.Objects()[1].position->y, 3.5f);
    // Opens one undo step for the moves that follow. The nine moves from 11 to 15 then go back
    // together, which leaves four steps in all: pod, drag, bomb and removal.
    draft.BeginDrag();
    for (float x = 11.0f; x <= 15.0f; x += 0.5f)
        draft.Move(pod, {x, 3.5f});
    draft.Place("bomb", {20.0f, 2.0f});
    draft.Remove(0);
    const std::string edited = TypesAndPlaces(draft.GetStage());

    ASSERT_TRUE(draft.Undo()); // the removal
    ASSERT_TRUE(draft.Undo()); // the bomb
    ASSERT_TRUE(draft.Undo()); // the whole drag, as one step
    // Undoing the removal has put the start back at index 0, so the pod is at index 1 again, where
    // it was before the drag.
    EXPECT_FLOAT_EQ(draft.Objects()[1].position->x, 10.0f);
    ASSERT_TRUE(draft.Undo());
    EXPECT_EQ(TypesAndPlaces(draft.GetStage()), fresh);
    EXPECT_FALSE(draft.Undo());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(draft.Redo());
    EXPECT_EQ(TypesAndPlaces(draft.GetStage()), edited);
    EXPECT_FALSE(draft.Redo());

    draft.Undo();
    draft.Place("pod", {5.0f, 1.0f});
    EXPECT_FALSE(draft.CanRedo()) << "a new step after an undo ends the redo";
}

TEST(LevelDraftTest, OneStartOnlyAndPlacesStayInsideTheLevel)
{
    LevelDraft draft;
    // A second start is not added: the existing one moves and its index comes back. A type that is
    // not known returns -1 and leaves the object list as it was.
    int start = draft.Place("start", {4.0f, 2.0f});
    EXPECT_EQ(start, 0) << "the start there is moved";
    EXPECT_EQ(draft.Count("start"), 1);
    EXPECT_EQ(draft.Place("Pod", {3.0f, 3.0f}), -1) << "type names are exact";
    EXPECT_EQ(draft.Place("goal", {3.0f, 3.0f}), -1);
    EXPECT_EQ(draft.Objects().size(), 1u);

    // A place outside is pulled to the nearest allowed one: x stops at the level's width and y at
    // 0.5, not 0. Find then hits the object from a little way off its centre.
    int far = draft.Place("pod", {1000.0f, -7.0f});
    EXPECT_FLOAT_EQ(draft.Objects()[static_cast<size_t>(far)].position->x, draft.GetStage().width);
    EXPECT_FLOAT_EQ(draft.Objects()[static_cast<size_t>(far)].position->y, 0.5f);
    EXPECT_EQ(draft.Find({39.6f, 0.4f}), far);
    EXPECT_EQ(draft.Find({30.0f, 5.0f}), -1);
    // Index 7 is past the end and -1 before the start; both are refused with false instead of
    // reaching into the list.
    EXPECT_FALSE(draft.Move(7, {1.0f, 1.0f}));
    EXPECT_FALSE(draft.Remove(-1));
}

TEST(LevelDraftTest, SizeAndTargetsKeepTheirLimitsAndOrder)
{
    LevelDraft draft;
    struct Case
    {
        float width, height, wantWidth, wantHeight;
    };
    for (const Case& c :
         {Case{3.0f, 2.0f, LevelDraft::MIN_WIDTH, LevelDraft::MIN_HEIGHT},
          Case{1e6f, 99.0f, LevelDraft::MAX_WIDTH, LevelDraft::MAX_HEIGHT}, Case{50.4f, 10.6f, 50.0f, 11.0f}})
    {
        // Sizes inside the limits are rounded to whole cells, so 50.4 by 10.6 becomes 50 by 11.
        draft.SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(draft.GetStage().width, c.wantWidth);
        EXPECT_FLOAT_EQ(draft.GetStage().height, c.wantHeight);
    }
    // No target may be lower than the one before it, so 4, 2, 0 is raised to 4, 4, 4. The first is
    // at least 1, which turns -3, 1, 2 into 1, 1, 2.
    draft.SetTargets(4, 2, 0);
    EXPECT_EQ(draft.GetStage().oneStar, 4);
    EXPECT_EQ(draft.GetStage().twoStar, 4);
    EXPECT_EQ(draft.GetStage().threeStar, 4);
    draft.SetTargets(-3, 1, 2);
    EXPECT_EQ(draft.GetStage().oneStar, 1);

    // TargetsFor only works out a proposal and does not store it: after the calls for 10 and 1,
    // the call for 0 still returns the 1, 1, 2 set above.
    EXPECT_EQ(draft.TargetsFor(10), (std::array<int, 3>{4, 7, 10}));
    EXPECT_EQ(draft.TargetsFor(1), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(draft.TargetsFor(0), (std::array<int, 3>{1, 1, 2})) << "no proof: the targets stay";
}

TEST(LevelDraftTest, ProblemsNameWhatIsMissing)
{
    LevelDraft draft;
    EXPECT_EQ(draft.Problems(), std::vector<std::string>{"place a pod: its runner is the score"});
    draft.Place("pod", {8.0f, 1.0f});
    // Index 0 is the start the draft came with, so the pod remains and the missing start is the
    // only problem left.
    draft.Remove(0);
    EXPECT_EQ(draft.Problems(), std::vector<std::string>{"place a start"});
    draft.Place("start", {1.0f, 1.0f});
    EXPECT_TRUE(draft.Problems().empty());
}

TEST(StageWriterTest, WhatItWritesTheGamesReaderReadsBackTheSame)
{
    // Built by hand rather than through LevelDraft, so it can hold what a draft would snap or
    // clamp, such as a width of 36.5 or a negative position.
    game::Stage stage;
    stage.id = 7;
    stage.oneStar = 2;
    stage.twoStar = 3;
    stage.threeStar = 5;
    stage.width = 36.5f;
    stage.height = 12.0f;
    game::Object child;
    child.type = "pod";
    child.position = game::Position{0.1f, 2.0f};
    game::Object withChildren;
    withChildren.type = "platform";
    withChildren.position = game::Position{12.25f, 3.3f};
    withChildren.children = std::vector<game::Object>{child};
    game::Object other;
    // Quotes, angle brackets and ampersands have a meaning in XML, so this type only survives if
    // the writer escapes them.
    other.type = "a \"quoted\" <kind> & more";
    other.position = game::Position{-1.0f, 1e-3f};
    game::Object bare; // no type, no position
    stage.objects = std::vector<game::Object>{withChildren, other, bare};

    std::string text = game::StageWriter::Write(stage);
    game::Stage read = game::StageSerializer::Deserialize(text, "written");
    // Writing the stage that was read and comparing the text covers every field the writer puts
    // out, including those not checked one by one below.
    EXPECT_EQ(game::StageWriter::Write(read), text);
    EXPECT_EQ(read.id, 7);
    EXPECT_EQ(read.threeStar, 5);
    EXPECT_FLOAT_EQ(read.width, 36.5f);
    ASSERT_EQ(read.objects->size(), 3u);
    // 3.3 has no exact binary form, so the writer must give enough digits for the reader to arrive
    // at the same float.
    EXPECT_EQ((*read.objects)[0].position->y, 3.3f) << "the float exactly, not rounded";
    EXPECT_EQ(*(*read.objects)[1].type, *other.type);
    EXPECT_EQ((*(*read.objects)[0].children)[0].type, "pod");
    EXPECT_FALSE((*read.objects)[2].type.has_value());
    EXPECT_FALSE((*read.objects)[2].position.has_value());

    // An object list that was never set must come back unset, not as an empty list.
    game::Stage empty;
    EXPECT_FALSE(
        game::StageSerializer::Deserialize(game::StageWriter::Write(empty), "empty").objects.has_value());
}
} // namespace
