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
// One animated property of p_target set to p_value.
void SetProperty(GameObject& p_target, AnimatedProperty p_property, float p_value)
{
    float v = p_value;
    Transform& transform = p_target.GetTransform();
    auto setColor = [&](int p_channel)
    {
        auto channel = [&](Color& c) -> float& {
            return p_channel == 0 ? c.r : p_channel == 1 ? c.g : p_channel == 2 ? c.b : c.a;
        };
        for (ui::Graphic* graphic : p_target.GetComponents<ui::Graphic>())
        {
            Color c = graphic->GetColor();
            channel(c) = v;
            graphic->SetColor(c);
        }
        for (SpriteRenderer* renderer : p_target.GetComponents<SpriteRenderer>())
        {
            Color c = renderer->GetColor();
            channel(c) = v;
            renderer->SetColor(c);
        }
    };
    switch (p_property)
    {
    case AnimatedProperty::LocalPositionX:
    {
        Vec3 p = transform.LocalPosition();
        p.x = v;
        transform.SetLocalPosition(p);
        break;
    }
    case AnimatedProperty::LocalPositionY:
    {
        Vec3 p = transform.LocalPosition();
        p.y = v;
        transform.SetLocalPosition(p);
        break;
    }
    case AnimatedProperty::LocalPositionZ:
    {
        Vec3 p = transform.LocalPosition();
        p.z = v;
        transform.SetLocalPosition(p);
        break;
    }
    case AnimatedProperty::LocalRotation:
        transform.SetLocalRotation(v);
        break;
    case AnimatedProperty::LocalScaleX:
    {
        Vec3 s = transform.LocalScale();
        s.x = v;
        transform.SetLocalScale(s);
        break;
    }
    case AnimatedProperty::LocalScaleY:
    {
        Vec3 s = transform.LocalScale();
        s.y = v;
        transform.SetLocalScale(s);
        break;
    }
    case AnimatedProperty::LocalScaleZ:
    {
        Vec3 s = transform.LocalScale();
        s.z = v;
        transform.SetLocalScale(s);
        break;
    }
    case AnimatedProperty::Active:
        if (p_target.ActiveSelf() != (v >= 0.5f))
            p_target.SetActive(v >= 0.5f);
        break;
    case AnimatedProperty::ColorR:
        setColor(0);
        break;
    case AnimatedProperty::ColorG:
        setColor(1);
        break;
    case AnimatedProperty::ColorB:
        setColor(2);
        break;
    case AnimatedProperty::ColorA:
        setColor(3);
        break;
    case AnimatedProperty::FillAmount:
        if (auto* image = p_target.GetComponent<ui::Image>())
            image->SetFillAmount(v);
        break;
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY:
        if (auto* rect = p_target.GetComponent<ui::RectTransform>())
        {
            Vec2 p = rect->AnchoredPosition();
            (p_property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = v;
            rect->SetAnchoredPosition(p);
        }
        break;
    case AnimatedProperty::SizeDeltaX:
    case AnimatedProperty::SizeDeltaY:
        if (auto* rect = p_target.GetComponent<ui::RectTransform>())
        {
            Vec2 s = rect->SizeDelta();
            (p_property == AnimatedProperty::SizeDeltaX ? s.x : s.y) = v;
            rect->SetSizeDelta(s);
        }
        break;
    case AnimatedProperty::GroupAlpha:
        if (auto* group = p_target.GetComponent<ui::CanvasGroup>())
            group->SetAlpha(v);
        break;
    case AnimatedProperty::Sprite:
        break;
    }
}
} // namespace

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

void Animator::Sample(const AnimatorState& p_state, double p_time)
{
    if (!p_state.clip)
        return;
    double length = p_state.clip->Length();
    double clipTime = p_time;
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
    Transform* found = binding.path.empty() ? &GetTransform() : GetTransform().Find(binding.path);
    if (found == nullptr)
    {
        if (!p_curve.missingLogged)
            Log::WarningOnce("animation-path:" + GetGameObject().GetName() + ":" + binding.path,
                             "animator on \"", GetGameObject().GetName(), "\": no child \"", binding.path,
                             "\" to animate");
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
    if (binding.property == AnimatedProperty::Sprite)
    {
        ApplySprite(p_curve, *target, SpriteAt(binding.sprites, t));
        return;
    }
    SetProperty(*target, binding.property, binding.curve.Evaluate(t));
}

void Animator::ApplySprite(BoundCurve& p_curve, GameObject& p_target, const std::string& p_path)
{
    if (p_path.empty() || p_path == p_curve.shownSprite)
        return;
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
        return;
    }
    for (SpriteRenderer* renderer : p_target.GetComponents<SpriteRenderer>())
        renderer->SetSprite(sprite);
    for (ui::Image* image : p_target.GetComponents<ui::Image>())
        image->SetSprite(sprite);
}

} // namespace engine
