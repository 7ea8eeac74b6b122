#pragma once
// The border a panel's art draws inside its edge (a dashed rim, a picture's window): what the
// panel holds is drawn within it, except the children named as overhanging on purpose (a close
// button on the corner, a title on the ribbon). The insets are the art's own pixels; the
// object's rect scales them, as it scales the art. The screen tour's layout check reads it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <set>
#include <string>

namespace content
{

class InnerBorder : public engine::Component
{
  public:
    struct Insets
    {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };

    /// p_insets in pixels of art drawn at p_artSize.
    InnerBorder& Set(engine::Vec2 p_artSize, Insets p_insets)
    {
        m_artSize = p_artSize;
        m_insets = p_insets;
        return *this;
    }
    /// A child (by name, anywhere below) that may reach over the border.
    InnerBorder& AllowOverhang(std::string p_name)
    {
        m_overhangs.insert(std::move(p_name));
        return *this;
    }
    bool MayOverhang(const std::string& p_name) const { return m_overhangs.count(p_name) != 0; }

    /// The inside of the border in the local rect of p_rect (the object's own rect).
    engine::Rect Inside(engine::Rect p_rect) const;

  private:
    engine::Vec2 m_artSize{1.0f, 1.0f};
    Insets m_insets;
    std::set<std::string> m_overhangs;
};

/// The dashed rim every panel of the art draws inside its edge.
constexpr InnerBorder::Insets PANEL_RIM{52.0f, 52.0f, 52.0f, 62.0f};

} // namespace content
