#pragma once
// A control that runs its click listeners when pressed and released over it. The pointer
// handlers are virtual: a derived button can hold the click back (call the base handlers
// for the pressed state, and run OnClick().Invoke() when it decides to).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui
{

class Button : public Selectable, public IPointerClickHandler
{
  public:
    /// Listeners belong to whoever added them; remove them before their owner goes away.
    UiEvent<>& OnClick() { return m_onClick; }

    /// Runs the click listeners when active and interactable.
    void OnPointerClick(PointerEventData& p_data) override;

  private:
    UiEvent<> m_onClick;
};

} // namespace engine::ui
