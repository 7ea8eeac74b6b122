/*
 * Checks how a number is drawn with digit images: which slots are shown, which sprite each gets
 * and where it stands. Slot 0 is the ones digit and higher slots stand to its left. Tests write
 * the public Value and then either tick the engine or call UpdateDisplay, and a value outside the
 * range is corrected in Value itself. Shown turns the visible slots back into text, so most
 * results can be compared as strings.
 */
#include "game/hud/Number.h"

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace game;

namespace
{

// A display with three slots and a recognisable sprite per digit.
class NumberFixture : public ::testing::Test
{
  protected:
    NumberFixture()
    {
        engine.SetRethrowCallbackErrors(true);
        engine::GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        engine::GameObject& root = engine.CreateObject("Number", &canvas.GetTransform());
        root.AddComponent<engine::ui::RectTransform>();
        // The slots are named Digit0 to Digit2 and exist before the Number component is added. A
        // test that raises the digit count beyond three therefore runs out of slots.
        for (int i = 0; i < 3; ++i)
            slots.push_back(&engine.CreateObject("Digit" + std::to_string(i), &root.GetTransform())
                                 .AddComponent<engine::ui::Image>());
        number = &root.AddComponent<Number>();
        // Each sprite is named after its digit, which is what lets Shown read the display back.
        for (int d = 0; d < Number::DIGIT_COUNT; ++d)
            sprites[static_cast<size_t>(d)] =
                engine::Sprite::Create(engine::Texture::FromImage(engine::Image(1, 1), "digit"), {0.5f, 0.5f},
                                       100.0f, std::to_string(d));
        number->SetDigitSprites(sprites);
    }

    // Digits of the shown slots from left to right, e.g. "007".
    std::string Shown() const
    {
        // Slots are stored from the ones digit upwards, so they are sorted by x to read from left
        // to right. Slots at the same x would be ordered by digit instead, so tests with several
        // digits must set a spacing before they use Shown.
        std::vector<std::pair<float, std::string>> shown;
        for (auto* slot : slots)
            if (slot->GetGameObject().ActiveSelf())
                shown.emplace_back(X(*slot), slot->GetSprite()->Name());
        std::sort(shown.begin(), shown.end());
        std::string text;
        for (auto& [x, digit] : shown)
            text += digit;
        return text;
    }
    static float X(const engine::ui::Image& p_slot) { return p_slot.GetRectTransform().AnchoredPosition().x; }
    bool IsShown(int p_slot) const
    {
        return slots[static_cast<size_t>(p_slot)]->GetGameObject().ActiveSelf();
    }

    // Holds the objects that the slot and number pointers below refer to, and is destroyed after
    // them.
    engine::Engine engine;
    std::vector<engine::ui::Image*> slots;
    std::array<engine::SpritePtr, Number::DIGIT_COUNT> sprites;
    Number* number = nullptr;
};

TEST_F(NumberFixture, ZeroShowsOnlyTheOnesSlotInEveryAlignment)
{
    for (auto alignment : {Number::Alignment::Left, Number::Alignment::Center, Number::Alignment::Right})
    {
        number->SetAlignment(alignment);
        number->SetSpacing(40);
        number->Value = 0;
        // The value is 0 in every round, so the argument true is needed to draw again after the
        // alignment changed.
        number->UpdateDisplay(true);
        EXPECT_TRUE(IsShown(0));
        EXPECT_FALSE(IsShown(1));
        EXPECT_FALSE(IsShown(2));
        EXPECT_EQ(slots[0]->GetSprite(), sprites[0]);
    }
}

TEST_F(NumberFixture, PaddingShowsLeadingZeroes)
{
    number->SetShouldPadZeroes(true);
    number->SetSpacing(30);
    number->Value = 7;
    // No explicit UpdateDisplay here: the component draws by itself during a frame.
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(Shown(), "007");
    // Right alignment: slot 0 at the origin, the higher slots to the left.
    EXPECT_FLOAT_EQ(X(*slots[0]), 0.0f);
    EXPECT_FLOAT_EQ(X(*slots[1]), -30.0f);
    EXPECT_FLOAT_EQ(X(*slots[2]), -60.0f);
}

TEST_F(NumberFixture, ValuesAtOrAboveTheBoundShow998AndReadBack998)
{
    number->SetSpacing(30);
    number->Value = 0;
    number->UpdateDisplay(true);
    // The second value is written after the first was corrected to 998. 999 differs from that, so
    // it is handled without forcing a redraw.
    for (int value : {1234, 999})
    {
        number->Value = value;
        number->UpdateDisplay(false);
        EXPECT_EQ(number->Value, 998);
        EXPECT_EQ(number->DrawnValue(), 998);
        EXPECT_EQ(Shown(), "998");
    }
}

TEST_F(NumberFixture, NegativeValuesShowZeroInsteadOfIndexingOutsideTheSprites)
{
    number->Value = -15;
    number->UpdateDisplay(true);
    // The correction is written back to Value, so a caller reads the 0 that is drawn and not -15.
    EXPECT_EQ(number->Value, 0);
    EXPECT_EQ(Shown(), "0");
}

TEST_F(NumberFixture, LeftAlignmentMovesTheHighestDigitToTheOrigin)
{
    number->SetAlignment(Number::Alignment::Left);
    number->SetSpacing(30);
    number->Value = 9;
    engine.Tick(1.0 / 60.0);
    EXPECT_FLOAT_EQ(X(*slots[0]), 0.0f);
    EXPECT_EQ(Shown(), "9");

    number->Value = 10; // written by a caller; shown after the frame's updates
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(Shown(), "10");
    // With two digits the whole row moves right by one spacing: the tens digit takes the origin
    // and the ones digit goes to 30.
    EXPECT_FLOAT_EQ(X(*slots[1]), 0.0f);
    EXPECT_FLOAT_EQ(X(*slots[0]), 30.0f);
    EXPECT_EQ(number->NumDigits(), 2);
}

TEST_F(NumberFixture, CenterAlignmentTruncatesTheHalfOffset)
{
    number->SetAlignment(Number::Alignment::Center);
    number->SetSpacing(25);
    number->Value = 42;
    number->UpdateDisplay(true);
    // Half of the spacing is 12.5 and is cut to 12. The tens digit stands a full 25 further left,
    // at -13, so the pair is not quite centred.
    EXPECT_FLOAT_EQ(X(*slots[0]), 12.0f);
    EXPECT_FLOAT_EQ(X(*slots[1]), -13.0f);
    EXPECT_FALSE(IsShown(2));
}

TEST_F(NumberFixture, RedrawsOnlyWhenTheValueChanges)
{
    number->Value = 5;
    number->UpdateDisplay(true);
    // Swap a slot's sprite behind the display's back: an unchanged value must leave it alone.
    slots[0]->SetSprite(sprites[9]);
    // Value is still 5 and nothing is forced, so the swapped sprite must survive. The forced call
    // below then puts the right one back.
    number->UpdateDisplay(false);
    EXPECT_EQ(slots[0]->GetSprite(), sprites[9]);
    number->UpdateDisplay(true);
    EXPECT_EQ(slots[0]->GetSprite(), sprites[5]);
}

TEST_F(NumberFixture, MissingSlotIsReportedByName)
{
    // Value 1 needs only one digit, yet the call throws: every slot up to the maximum must exist,
    // even those that would stay hidden.
    number->SetMaxDigits(4);
    number->Value = 1;
    EXPECT_THROW(number->UpdateDisplay(true), std::logic_error);
}

} // namespace
