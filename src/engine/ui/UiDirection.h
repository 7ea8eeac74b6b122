#pragma once
// Which way a slider's or scrollbar's value grows.

namespace engine::ui
{

enum class UiDirection
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom
};

constexpr bool IsVertical(UiDirection p_direction)
{
    return p_direction == UiDirection::BottomToTop || p_direction == UiDirection::TopToBottom;
}

constexpr bool IsReversed(UiDirection p_direction)
{
    return p_direction == UiDirection::RightToLeft || p_direction == UiDirection::TopToBottom;
}

} // namespace engine::ui
