#pragma once
// References to the debug screen's controls; the content decides what they show and edit.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace game
{

class DebugPanel : public engine::Component
{
  public:
    std::vector<engine::Ref<engine::ui::Text>> m_Values;
    std::vector<engine::Ref<engine::ui::Slider>> m_Sliders;
    engine::Ref<engine::ui::Toggle> m_UnlockToggle;
    engine::Ref<engine::ui::Toggle> m_CustomToggle;
    engine::Ref<engine::ui::Toggle> m_EnableTwitter;
    engine::Ref<engine::ui::Text> m_CustomLocation;
    engine::Ref<engine::ui::Button> m_CustomBrowseButton;
};

} // namespace game
