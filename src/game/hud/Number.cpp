/*
 * Splits a value into decimal digits and spreads them over the child slots, units first.
 * UpdateDisplay clamps Value, picks each slot's sprite and visibility, then places the slots by
 * alignment. The last drawn value is kept in m_value, so frames without a change stop early.
 */
#include "game/hud/Number.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>
#include <string>

namespace game
{

engine::ui::Image& Number::Slot(int p_index) const
{
    const engine::Transform& transform = GetTransform();
    engine::ui::Image* image = nullptr;
    if (p_index >= 0 && static_cast<size_t>(p_index) < transform.ChildCount())
        image = transform.GetChild(static_cast<size_t>(p_index))
                    .GetGameObject()
                    .GetComponent<engine::ui::Image>();
    // A missing child and a child without an Image both end here.
    if (image == nullptr)
        throw std::logic_error("Number '" + GetGameObject().GetName() + "' has no image for digit slot " +
                               std::to_string(p_index));
    return *image;
}

void Number::PlaceSlot(int p_index, int p_x) const
{
    Slot(p_index).GetRectTransform().SetAnchoredPosition({static_cast<float>(p_x), 0.0f});
}

void Number::UpdateDisplay(bool p_forceUpdate)
{
    if (Value >= m_maxValue)
        Value = m_maxValue - 1;
    // A negative value would pick digit sprites at negative indices.
    if (Value < 0)
        Value = 0;

    // Right-aligned slots have fixed places, units at 0 and higher digits to the left, so the
    // number of visible digits does not matter and a forced update is enough.
    if (m_alignment == Alignment::Right && p_forceUpdate && m_maxDigits >= 1)
        for (int i = 0; i < m_maxDigits; ++i)
            PlaceSlot(i, -i * m_spacing);

    if (!p_forceUpdate && Value == m_value)
        return;

    m_value = Value;
    int shown = 0;
    std::int64_t weight = 1;
    for (int i = 0; i<m_maxDigits; ++i, weight = weight> Value ? weight : weight * 10)
    {
        // For 42 the rests are 42, 4 and 0, giving the digits 2, 4 and 0.
        std::int64_t rest = weight > Value ? 0 : Value / weight;
        engine::ui::Image& slot = Slot(i);
        slot.SetSprite(m_digitSprites[static_cast<size_t>(rest % 10)]);
        // Testing rest instead of the digit keeps the inner zero of 105, whose rest is 10. Slot 0
        // stays on so that zero is still drawn.
        bool show = i == 0 || rest != 0 || m_shouldPadZeroes;
        slot.GetGameObject().SetActive(show);
        if (show)
            ++shown;
    }

    if (m_alignment == Alignment::Right)
        return;
    if (shown >= 1)
    {
        // Three digits at spacing 20 sit at 40, 20 and 0 when left-aligned, and at 20, 0 and -20
        // when centred.
        int base = (shown - 1) * m_spacing;
        if (m_alignment == Alignment::Center)
            base /= 2;
        for (int i = 0; i < shown; ++i)
            PlaceSlot(i, base - i * m_spacing);
    }
    m_numDigits = shown;
}

} // namespace game
