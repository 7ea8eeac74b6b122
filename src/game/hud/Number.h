#pragma once
// A non-negative integer drawn with digit sprites: one child object per digit slot, slot i
// (the i-th child, carrying an Image) shows the digit of weight 10^i. Callers only write
// Value; the display catches up after all frame updates of the same frame.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <array>
#include <cstdint>

namespace engine::ui
{
class Image;
} // namespace engine::ui

namespace game
{

class Number : public engine::Component
{
  public:
    enum class Alignment : std::int32_t
    {
        Left = 0,
        Center = 1,
        Right = 2
    };

    static constexpr int DIGIT_COUNT = 10;

    /// The number to show; written back clamped to 0..998 at the next update.
    std::int32_t Value = 999;

    // Content settings; set them before the first frame.
    void SetMaxDigits(int p_maxDigits) { m_maxDigits = p_maxDigits; }
    int MaxDigits() const { return m_maxDigits; }
    void SetAlignment(Alignment p_alignment) { m_alignment = p_alignment; }
    Alignment GetAlignment() const { return m_alignment; }
    void SetShouldPadZeroes(bool p_pad) { m_shouldPadZeroes = p_pad; }
    bool ShouldPadZeroes() const { return m_shouldPadZeroes; }
    /// Sprite for each digit value, indexed by the digit.
    void SetDigitSprites(const std::array<engine::SpritePtr, DIGIT_COUNT>& p_sprites)
    {
        m_digitSprites = p_sprites;
    }
    const std::array<engine::SpritePtr, DIGIT_COUNT>& DigitSprites() const { return m_digitSprites; }
    /// Horizontal distance in UI units from one slot to the next.
    void SetSpacing(int p_spacing) { m_spacing = p_spacing; }
    int Spacing() const { return m_spacing; }

    /// The value last drawn and the number of slots shown by the last layout.
    std::int32_t DrawnValue() const { return m_value; }
    int NumDigits() const { return m_numDigits; }

    /// Clamps Value, redraws the slots when it changed (or always with p_forceUpdate) and lays
    /// them out. Throws std::logic_error when the object has fewer children than digit slots.
    void UpdateDisplay(bool p_forceUpdate);

    void Start() override { UpdateDisplay(true); }
    void LateUpdate() override { UpdateDisplay(false); }

  private:
    static constexpr std::int32_t MAX_VALUE = 999; // exclusive

    engine::ui::Image& Slot(int p_index) const;
    void PlaceSlot(int p_index, int p_x) const;

    int m_maxDigits = 3;
    Alignment m_alignment = Alignment::Right;
    bool m_shouldPadZeroes = false;
    std::array<engine::SpritePtr, DIGIT_COUNT> m_digitSprites{};
    int m_spacing = 0;
    std::int32_t m_maxValue = MAX_VALUE;
    std::int32_t m_value = 0;
    int m_numDigits = 1;
};

} // namespace game
