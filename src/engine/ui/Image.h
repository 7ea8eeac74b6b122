#pragma once
// A UI picture: a sprite (or plain colour without one) drawn in its rect, simple or filled
// horizontally by a fill amount, optionally keeping the sprite's aspect ratio.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui
{

enum class ImageType
{
    Simple,
    /// Only the part 0..fillAmount of the width is drawn (a gauge bar).
    Filled
};

enum class FillOrigin
{
    Left,
    Right
};

class Image : public Graphic
{
  public:
    Image() = default;
    explicit Image(SpritePtr p_sprite) : m_sprite(std::move(p_sprite)) {}

    /// Shared with everything else drawing it; null draws the rect in plain colour.
    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSprite(SpritePtr p_sprite) { m_sprite = std::move(p_sprite); }
    ImageType GetType() const { return m_type; }
    void SetType(ImageType p_type) { m_type = p_type; }
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin p_origin) { m_fillOrigin = p_origin; }
    /// 0..1 (clamped); used by the filled type.
    float GetFillAmount() const { return m_fillAmount; }
    void SetFillAmount(float p_amount) { m_fillAmount = math::Clamp01(p_amount); }
    /// Draw the sprite at the largest size that fits the rect with its aspect kept, centred.
    bool GetPreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool p_preserve) { m_preserveAspect = p_preserve; }
    /// Sizes the rect to the sprite's pixel size (anchors collapse onto the minimum anchor).
    void SetNativeSize();

    /// The rectangle actually drawn, in the rect's local space (aspect and fill applied).
    Rect DrawnRect() const;
    void Draw(UiRenderer& p_renderer) override;

  private:
    Rect AspectRect() const;

    SpritePtr m_sprite;
    ImageType m_type = ImageType::Simple;
    FillOrigin m_fillOrigin = FillOrigin::Left;
    float m_fillAmount = 1.0f;
    bool m_preserveAspect = false;
};

} // namespace engine::ui
