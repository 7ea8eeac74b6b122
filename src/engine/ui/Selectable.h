#pragma once
// Base of the interactive controls: the interactable flag (also gated by canvas groups), the
// pointer-inside and pointer-down state, and a colour tint of a target graphic per state.
// Pointer handlers are virtual so that game controls can extend them (call the base first).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui
{

class Graphic;

enum class SelectableTransition
{
    None,
    ColorTint
};

struct ColorBlock
{
    Color normal = Color::White();
    Color highlighted = {0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed = {0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled = {0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
  public:
    /// Own flag and every canvas group above; a non-interactable control ignores the pointer.
    bool IsInteractable() const;
    void SetInteractable(bool p_interactable);
    SelectableTransition GetTransition() const { return m_transition; }
    void SetTransition(SelectableTransition p_transition);
    ColorBlock GetColors() const { return m_colors; }
    void SetColors(ColorBlock p_colors) { m_colors = p_colors; }
    /// The graphic tinted by the state (default: a graphic on the same object); not owned.
    void SetTargetGraphic(Graphic* p_graphic);
    Graphic* GetTargetGraphic() const;

    bool IsPointerInside() const { return m_pointerInside; }
    bool IsPointerDown() const { return m_pointerDown; }
    /// Held down with the pointer still over it.
    bool IsPressed() const { return IsActiveAndEnabled() && m_pointerDown && m_pointerInside; }

    void OnPointerDown(PointerEventData& p_data) override;
    void OnPointerUp(PointerEventData& p_data) override;
    void OnPointerEnter(PointerEventData& p_data) override;
    void OnPointerExit(PointerEventData& p_data) override;

    void Update() override { UpdateVisual(); }
    void OnEnable() override { UpdateVisual(); }
    void OnDisable() override;

  protected:
    void UpdateVisual();

  private:
    bool m_interactable = true;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    SelectableTransition m_transition = SelectableTransition::ColorTint;
    ColorBlock m_colors;
    Ref<Graphic> m_targetGraphic;
    bool m_hasTargetGraphic = false;
};

} // namespace engine::ui
