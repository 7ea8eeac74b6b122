/*
 * Tests how level XML becomes a Stage, what absent nodes and attributes turn into, and how errors
 * are worded. Whole levels come from fixture files and single faults from inline strings. Reading
 * and judging are separate steps: Deserialize refuses malformed text, a wrong root, bad numbers
 * and too deep nesting, and CheckPlayable then refuses numbers that were read correctly but lie
 * outside the range the game accepts. Both are given the level's name, which opens their error
 * messages.
 */
#include "game/level/StageSerializer.h"

#include "engine/core/Resources.h"
#include "engine/serial/XmlMappingError.h"

#include <gtest/gtest.h>

using game::Stage;
using game::StageSerializer;

namespace
{
// Loads a level with the fixture folder as the resource root. The same path is passed on as the
// name for errors, which is why the message expected for a bad fixture begins with "levels/".
Stage LoadFixture(const std::string& p_name)
{
    engine::Resources fixtures(CHALKDASH_FIXTURES);
    std::string path = "levels/" + p_name;
    return StageSerializer::Deserialize(fixtures.LoadText(path), path);
}

// Returns the message of a mapping error, or an empty string if the text was read, so an error
// that fails to appear shows up as a mismatch. An exception of another type passes through and
// fails the test.
std::string ErrorOf(const std::string& p_text)
{
    try
    {
        StageSerializer::Deserialize(p_text, "Levels/level9");
        return "";
    }
    catch (const engine::XmlMappingError& error)
    {
        return error.what();
    }
}
} // namespace

TEST(StageSerializerTest, ReadsEveryNodeAndIgnoresUnknownOnes)
{
    Stage stage = LoadFixture("full");
    EXPECT_EQ(stage.id, 7);
    EXPECT_EQ(stage.oneStar, 5);
    EXPECT_EQ(stage.twoStar, 10);
    EXPECT_EQ(stage.threeStar, 15); // written " 15 "
    EXPECT_EQ(stage.getSize(), engine::Vec2(42.5f, 12.0f));
    ASSERT_TRUE(stage.objects.has_value());
    const auto& objects = *stage.objects;
    ASSERT_EQ(objects.size(), 5u); // the <Note> inside Objects is not an Object
    EXPECT_EQ(objects[0].type, "start");
    ASSERT_TRUE(objects[0].position.has_value());
    EXPECT_EQ(objects[0].position->getPosition(), engine::Vec2(1.0f, 2.5f));
    EXPECT_EQ(objects[1].position->getPosition(), engine::Vec2(4.25f, 10.0f)); // y="1e1"
    EXPECT_FALSE(objects[1].children.has_value());
    // A Position without y still exists and reads 0 there; only a missing Position node leaves the
    // optional empty, as with the last object.
    EXPECT_EQ(objects[3].position->y, 0.0f); // absent attribute
    ASSERT_TRUE(objects[3].children.has_value());
    ASSERT_EQ(objects[3].children->size(), 2u);
    EXPECT_EQ((*objects[3].children)[0].type, "pod");
    // A child with neither type nor Position is kept as an entry with empty optionals, not
    // dropped.
    EXPECT_FALSE((*objects[3].children)[1].type.has_value());
    EXPECT_FALSE((*objects[3].children)[1].position.has_value());
    EXPECT_FALSE(objects[4].position.has_value());
}

TEST(StageSerializerTest, CountsTopLevelObjectsOfTheExactType)
{
    Stage stage = LoadFixture("full");
    // Two top-level "pod"s; the "Pod" and the pod under Children do not count.
    EXPECT_EQ(stage.getTotalObjects("pod"), 2);
    // Types are matched with their case, so "Pod" is counted apart from "pod".
    EXPECT_EQ(stage.getTotalObjects("Pod"), 1);
    EXPECT_EQ(stage.getTotalObjects("start"), 1);
    EXPECT_EQ(stage.getTotalObjects("bomb"), 0);
}

TEST(StageSerializerTest, EmptyAndAbsentObjectsDiffer)
{
    Stage empty = LoadFixture("empty-objects");
    // An Objects node with nothing in it gives a list that is present and empty, while a missing
    // node gives no list at all. Counting must return 0 for both, so it may not assume that the
    // list exists.
    ASSERT_TRUE(empty.objects.has_value());
    EXPECT_TRUE(empty.objects->empty());
    EXPECT_EQ(empty.getTotalObjects("pod"), 0);

    Stage absent = LoadFixture("no-objects");
    EXPECT_FALSE(absent.objects.has_value());
    EXPECT_EQ(absent.getTotalObjects("pod"), 0);
    // Attributes that are not in the file read as 0, the height included.
    EXPECT_EQ(absent.id, 0);
    EXPECT_EQ(absent.threeStar, 0);
    EXPECT_EQ(absent.getSize(), engine::Vec2(10.0f, 0.0f));
}

TEST(StageSerializerTest, ARecordIsReadOnceAndTheLastObjectListWins)
{
    // Repeated nodes follow two rules. Of two Position nodes the first is kept, so x is 1. A
    // second Objects node replaces the list of the first, so "a" is gone and only "b" and "c"
    // remain.
    Stage stage = StageSerializer::Deserialize(R"(<Level><Objects><Object type="a"/></Objects><Objects>
        <Object type="b"><Position x="1"/><Position x="2"/></Object><Object type="c"/></Objects></Level>)",
                                               "test");
    ASSERT_EQ(stage.objects->size(), 2u);
    EXPECT_EQ((*stage.objects)[0].type, "b");
    EXPECT_EQ((*stage.objects)[0].position->x, 1.0f);
    EXPECT_EQ((*stage.objects)[1].type, "c");
}

TEST(StageSerializerTest, BadFilesNameTheFileTheNodeAndTheValue)
{
    try
    {
        LoadFixture("bad-number");
        ADD_FAILURE() << "a decimal comma should not read";
    }
    catch (const engine::XmlMappingError& error)
    {
        // Objects are numbered from 1 in the path, as in XPath, so Object[2] is entry 1 of the
        // list. The number format does not follow the locale: "1,5" is an error, not 1.5 and not
        // 1.
        EXPECT_STREQ(error.what(),
                     "levels/bad-number: /Level/Objects/Object[2]/Position: attribute \"x\" has the "
                     "value \"1,5\", which is not a float");
    }
    EXPECT_THROW(LoadFixture("wrong-root"), engine::XmlMappingError);

    // Values are refused, never rounded or cut: "1.0" is not an int, 3000000000 is above the
    // 32-bit limit of 2147483647, and an attribute that is present but empty is an error, unlike
    // an absent one, which reads 0.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Level id="1.0"/>)",
         R"(Levels/level9: /Level: attribute "id" has the value "1.0", which is not an int)"},
        {R"(<Level oneStar="3000000000"/>)",
         R"(Levels/level9: /Level: attribute "oneStar" has the value "3000000000", which is not an int)"},
        {R"(<Level width="ten"/>)",
         R"(Levels/level9: /Level: attribute "width" has the value "ten", which is not a float)"},
        {R"(<Level><Objects><Object><Children><Object><Position y=""/></Object></Children></Object></Objects></Level>)",
         R"(Levels/level9: /Level/Objects/Object[1]/Children/Object[1]/Position: attribute "y" has the value "", which is not a float)"},
        {"<Stage/>", "Levels/level9: the root element is <Stage>, expected <Level>"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(ErrorOf(text), message) << text;
    // Only the fixed part is looked for, since the rest of the message may depend on the parser's
    // own wording.
    EXPECT_NE(ErrorOf("<Level><Objects></Level>").find("Levels/level9: not well-formed XML"),
              std::string::npos);
}

TEST(StageSerializerTest, NumbersTheGameCannotPlayNameTheFileTheNodeAndTheAttribute)
{
    // Runs both steps on one text. The marker returned when nothing is thrown cannot be confused
    // with an error message.
    auto checkError = [](const std::string& p_text) -> std::string
    {
        try
        {
            StageSerializer::CheckPlayable(StageSerializer::Deserialize(p_text, "Levels/level9"),
                                           "Levels/level9");
        }
        catch (const engine::XmlMappingError& error)
        {
            return error.what();
        }
        return "(accepted)";
    };
    // "NaN" and "INF" are read as valid floats, so the range check has to catch them. Objects
    // without a Position pass the check but still count in the path: the bad pod is Object[2].
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Level width="1e20" height="12"/>)", R"(Levels/level9: /Level: attribute "width" is 1e+20)"},
        {R"(<Level width="-1"/>)", R"(Levels/level9: /Level: attribute "width" is -1)"},
        {R"(<Level width="10" height="NaN"/>)", R"(Levels/level9: /Level: attribute "height" is nan)"},
        {R"(<Level width="10"><Objects><Object type="pod"/><Object type="pod"><Position x="INF" y="1"/></Object></Objects></Level>)",
         R"(Levels/level9: /Level/Objects/Object[2]/Position: attribute "x" is inf)"},
        {R"(<Level width="10"><Objects><Object><Children><Object><Position y="-5000"/></Object></Children></Object></Objects></Level>)",
         R"(Levels/level9: /Level/Objects/Object[1]/Children/Object[1]/Position: attribute "y" is -5000)"},
    };
    for (const auto& [text, start] : cases)
    {
        std::string error = checkError(text);
        // The start of the message must match exactly; the wording of the range after it is
        // checked only loosely.
        EXPECT_EQ(error.rfind(start, 0), 0u) << error;
        EXPECT_NE(error.find("outside the"), std::string::npos) << error;
    }
    // The limits belong to the range: 4096 is accepted as a width, and so are -4096 and 4096 as
    // coordinates.
    EXPECT_EQ(
        checkError(
            R"(<Level width="4096" height="0"><Objects><Object><Position x="-4096" y="4096"/></Object></Objects></Level>)"),
        "(accepted)");
}

TEST(StageSerializerTest, HostileNestingIsAnErrorNotACrash)
{
    // 5000 nested pairs are far above the limit of 64. The reader must stop at the limit, because
    // following the nesting down by recursion could use up the stack, which no catch block can
    // handle.
    std::string text = "<Level><Objects>";
    for (int i = 0; i < 5000; ++i)
        text += "<Object><Children>";
    for (int i = 0; i < 5000; ++i)
        text += "</Children></Object>";
    text += "</Objects></Level>";
    EXPECT_NE(ErrorOf(text).find("nest more than 64 deep"), std::string::npos);
}
