#pragma once
// An on/off control: a click flips it; its graphic (a check mark) is shown while on.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui
{

class Toggle : public Selectable, public IPointerClickHandler
{
  public:
    bool IsOn() const { return m_isOn; }
    /// Listeners run only when the value changes and p_notify is set.
    void SetIsOn(bool p_on, bool p_notify = true);
    /// The graphic shown while on; not owned.
    void SetGraphic(Graphic* p_graphic);
    UiEvent<bool>& OnValueChanged() { return m_onValueChanged; }

    void OnPointerClick(PointerEventData& p_data) override;
    void Start() override { ShowGraphic(); }

  private:
    void ShowGraphic();

    bool m_isOn = false;
    Ref<Graphic> m_graphic;
    UiEvent<bool> m_onValueChanged;
};

} // namespace engine::ui
