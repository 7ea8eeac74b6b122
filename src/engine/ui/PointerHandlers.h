#pragma once
// Interfaces a UI component implements to receive pointer events from the EventSystem.
// The dispatcher looks for the nearest object, from the raycast target upwards, with a
// component implementing the interface of the event, and calls every such component of
// that object. Handlers may destroy or deactivate objects; the dispatcher copes.
#include "engine/ui/PointerEventData.h"

namespace engine::ui
{

class IPointerEnterHandler
{
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& p_data) = 0;
};

class IPointerExitHandler
{
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& p_data) = 0;
};

class IPointerDownHandler
{
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& p_data) = 0;
};

class IPointerUpHandler
{
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& p_data) = 0;
};

class IPointerClickHandler
{
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& p_data) = 0;
};

class IInitializePotentialDragHandler
{
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& p_data) = 0;
};

class IBeginDragHandler
{
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& p_data) = 0;
};

class IDragHandler
{
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& p_data) = 0;
};

class IEndDragHandler
{
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& p_data) = 0;
};

class IScrollHandler
{
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& p_data) = 0;
};

} // namespace engine::ui
