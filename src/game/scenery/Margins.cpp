#include "game/scenery/Margins.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/context/GameSettings.h"

#include <algorithm>

namespace game
{

namespace
{
void SetHeight(engine::ui::Image* p_bar, int p_height)
{
    if (p_bar == nullptr)
        return;
    if (auto* rect = p_bar->GetComponent<engine::ui::RectTransform>())
        // A negative setting would turn the bar inside out; no bar is the nearest sane reading.
        rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Vertical,
                                        static_cast<float>(std::max(p_height, 0)));
}
} // namespace

void Margins::Apply()
{
    SetHeight(m_marginTop.Get(), GameSettings::Instance(GetEngine()).m_MarginTop);
    SetHeight(m_marginBottom.Get(), GameSettings::Instance(GetEngine()).m_MarginBottom);
}

} // namespace game
