/*
 * Poses the animated objects for one moment of a state's clip. Sample turns the state's time into
 * a time within the clip and hands each curve to Apply, which finds the object through CurveTarget
 * and then sets a number with SetProperty or shows a sprite with ApplySprite. Bind keeps one entry
 * per clip in m_bound, where each curve remembers its found target, whether a missing target was
 * reported and the sprite path it last showed.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

// Sampling the current state's clip onto the objects its curves name.

namespace engine
{

namespace
{
// One axis (0 x, 1 y, 2 z) of p_transform's local position, or of its local scale, set to p_value.
void SetAxis(Transform& p_transform, bool p_scale, int p_axis, float p_value)
{
    // The whole vector is read, changed on one axis and written back, so separate x, y and z
    // curves on the same object leave each other's values alone.
    Vec3 v = p_scale ? p_transform.LocalScale() : p_transform.LocalPosition();
    (p_axis == 0 ? v.x : p_axis == 1 ? v.y : v.z) = p_value;
    if (p_scale)
        p_transform.SetLocalScale(v);
    else
        p_transform.SetLocalPosition(v);
}

// One channel (0 red, 1 green, 2 blue, 3 alpha) of every UI graphic and sprite on p_target.
void SetColorChannel(GameObject& p_target, int p_channel, float p_value)
{
    // Returns a reference into the caller's colour copy, so assigning through it changes just that
    // channel. The copy must then be passed to SetColor to have an effect.
    auto channel = [&](Color& c) -> float& {
        return p_channel == 0 ? c.r : p_channel == 1 ? c.g : p_channel == 2 ? c.b : c.a;
    };
    for (ui::Graphic* graphic : p_target.GetComponents<ui::Graphic>())
    {
        Color c = graphic->GetColor();
        channel(c) = p_value;
        graphic->SetColor(c);
    }
    for (SpriteRenderer* renderer : p_target.GetComponents<SpriteRenderer>())
    {
        Color c = renderer->GetColor();
        channel(c) = p_value;
        renderer->SetColor(c);
    }
}

// The UI's properties: an image's fill, a rect's anchored position and size, a group's alpha.
void SetUiProperty(GameObject& p_target, AnimatedProperty p_property, float p_value)
{
    // A target without the component a property needs is left as it is, with no warning.
    switch (p_property)
    {
    case AnimatedProperty::FillAmount:
        if (auto* image = p_target.GetComponent<ui::Image>())
            image->SetFillAmount(p_value);
        break;
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY:
        if (auto* rect = p_target.GetComponent<ui::RectTransform>())
        {
            Vec2 p = rect->AnchoredPosition();
            (p_property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = p_value;
            rect->SetAnchoredPosition(p);
        }
        break;
    case AnimatedProperty::SizeDeltaX:
    case AnimatedProperty::SizeDeltaY:
        if (auto* rect = p_target.GetComponent<ui::RectTransform>())
        {
            Vec2 s = rect->SizeDelta();
            (p_property == AnimatedProperty::SizeDeltaX ? s.x : s.y) = p_value;
            rect->SetSizeDelta(s);
        }
        break;
    case AnimatedProperty::GroupAlpha:
        if (auto* group = p_target.GetComponent<ui::CanvasGroup>())
            group->SetAlpha(p_value);
        break;
    default:
        break;
    }
}

// One animated property of p_target set to p_value.
void SetProperty(GameObject& p_target, AnimatedProperty p_property, float p_value)
{
    Transform& transform = p_target.GetTransform();
    switch (p_property)
    {
    case AnimatedProperty::LocalPositionX:
        return SetAxis(transform, false, 0, p_value);
    case AnimatedProperty::LocalPositionY:
        return SetAxis(transform, false, 1, p_value);
    case AnimatedProperty::LocalPositionZ:
        return SetAxis(transform, false, 2, p_value);
    case AnimatedProperty::LocalRotation:
        return transform.SetLocalRotation(p_value);
    case AnimatedProperty::LocalScaleX:
        return SetAxis(transform, true, 0, p_value);
    case AnimatedProperty::LocalScaleY:
        return SetAxis(transform, true, 1, p_value);
    case AnimatedProperty::LocalScaleZ:
        return SetAxis(transform, true, 2, p_value);
    case AnimatedProperty::Active:
        // A number stands for the flag: 0.5 and above is active, below is inactive. SetActive is
        // called only on a change, so a curve holding its value does not repeat it at each sample.
        if (p_target.ActiveSelf() != (p_value >= 0.5f))
            p_target.SetActive(p_value >= 0.5f);
        return;
    case AnimatedProperty::ColorR:
        return SetColorChannel(p_target, 0, p_value);
    case AnimatedProperty::ColorG:
        return SetColorChannel(p_target, 1, p_value);
    case AnimatedProperty::ColorB:
        return SetColorChannel(p_target, 2, p_value);
    case AnimatedProperty::ColorA:
        return SetColorChannel(p_target, 3, p_value);
    case AnimatedProperty::Sprite:
        return; // a sprite curve is applied by its own step
    default:
        // Whatever is not a transform, active, colour or sprite property goes on to the UI setter,
        // which ignores the ones it does not know.
        return SetUiProperty(p_target, p_property, p_value);
    }
}
} // namespace

// Finds the entry for a clip by its address, or adds one whose curves have no target yet. The
// entry holds plain pointers to the clip and its bindings, so the clip must outlive it.
Animator::BoundClip& Animator::Bind(const AnimationClip& p_clip)
{
    for (BoundClip& bound : m_bound)
        if (bound.clip == &p_clip)
            return bound;
    BoundClip bound;
    bound.clip = &p_clip;
    for (const CurveBinding& binding : p_clip.Bindings())
        bound.curves.push_back({&binding, nullptr, false});
    m_bound.push_back(std::move(bound));
    return m_bound.back();
}

// Maps p_time, in seconds, into the clip. With a length of 2, a time of 5 samples a looping state
// at 1 and a non-looping one at 2, its held last pose. A looping state at exactly 2 wraps to 0.
void Animator::Sample(const AnimatorState& p_state, double p_time)
{
    if (!p_state.clip)
        return;
    double length = p_state.clip->Length();
    double clipTime = p_time;
    // Also keeps a zero length away from fmod, which would give NaN.
    if (length <= 0.0)
        clipTime = 0.0;
    else if (p_state.loop)
        clipTime = std::fmod(p_time, length);
    else
        clipTime = std::min(p_time, length);
    // Bind by index: applying a curve may add clips to m_bound (never for this clip, but a
    // reference into the vector must not be held across Apply).
    size_t count = Bind(*p_state.clip).curves.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Looked up anew for each curve; this finds the entry made above and adds nothing.
        BoundClip& bound = Bind(*p_state.clip);
        Apply(bound.curves[i], clipTime);
    }
}

// The object a curve animates, found once by its path (null, warned once, when there is none).
GameObject* Animator::CurveTarget(BoundCurve& p_curve)
{
    const CurveBinding& binding = *p_curve.binding;
    if (GameObject* target = p_curve.target.Get())
        return target;
    // An empty path means the animator's own object.
    Transform* found = binding.path.empty() ? &GetTransform() : GetTransform().Find(binding.path);
    if (found == nullptr)
    {
        if (!p_curve.missingLogged)
            Log::WarningOnce("animation-path:" + GetGameObject().GetName() + ":" + binding.path,
                             "animator on \"", GetGameObject().GetName(), "\": no child \"", binding.path,
                             "\" to animate");
        // Only the warning is limited to once. The search runs again at the next sample, so a
        // child added later is still picked up.
        p_curve.missingLogged = true;
        return nullptr;
    }
    p_curve.target = &found->GetGameObject();
    return &found->GetGameObject();
}

void Animator::Apply(BoundCurve& p_curve, double p_clipTime)
{
    const CurveBinding& binding = *p_curve.binding;
    GameObject* target = CurveTarget(p_curve);
    if (target == nullptr)
        return;
    float t = static_cast<float>(p_clipTime);
    // Sprite curves hold paths rather than numbers, so they branch off before the numeric curve is
    // evaluated.
    if (binding.property == AnimatedProperty::Sprite)
    {
        ApplySprite(p_curve, *target, SpriteAt(binding.sprites, t));
        return;
    }
    SetProperty(*target, binding.property, binding.curve.Evaluate(t));
}

// Shows the sprite at p_path on the sprite renderers and UI images of p_target. An empty path
// leaves the current sprite in place.
void Animator::ApplySprite(BoundCurve& p_curve, GameObject& p_target, const std::string& p_path)
{
    if (p_path.empty() || p_path == p_curve.shownSprite)
        return;
    // Remembered before loading, so a path that fails is not loaded again at each sample. It is
    // tried again only after the curve has moved on to another path and come back.
    p_curve.shownSprite = p_path;
    SpritePtr sprite;
    try
    {
        sprite = GetEngine().GetSubsystem<RenderSystem>().LoadSprite(p_path);
    }
    catch (const ResourceError& error)
    {
        Log::WarningOnce("animation-sprite:" + p_path, "animator on \"", GetGameObject().GetName(),
                         "\": ", error.what());
        // The sprite shown before stays on the target.
        return;
    }
    for (SpriteRenderer* renderer : p_target.GetComponents<SpriteRenderer>())
        renderer->SetSprite(sprite);
    for (ui::Image* image : p_target.GetComponents<ui::Image>())
        image->SetSprite(sprite);
}

} // namespace engine
