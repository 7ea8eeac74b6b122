#pragma once
// A clip: keyframed curves on properties of the animated object (or its descendants, by path)
// and events at clip times. Clips are immutable once loaded and shared by every animator
// whose controller uses them.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

/// What a curve drives. Colour reaches every sprite renderer, image and text of the target;
/// sprite swaps reach its sprite renderer and image.
enum class AnimatedProperty
{
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalRotation,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Active,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Sprite,
    FillAmount,
    AnchoredPositionX,
    AnchoredPositionY,
    SizeDeltaX,
    SizeDeltaY,
    GroupAlpha
};

/// The property named in a clip file ("localScale.x", "color.a", ...), or nullopt.
std::optional<AnimatedProperty> ParseAnimatedProperty(const std::string& p_name);

struct SpriteKey
{
    float time = 0.0f;
    std::string sprite; // resource path of the sprite
};

struct CurveBinding
{
    std::string path; // child path below the animated object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve;           // every property but Sprite
    std::vector<SpriteKey> sprites; // Sprite only, sorted by time
};

struct AnimationEvent
{
    float time = 0.0f;
    std::string function; // the named operation called on the animated object's components
    OperationArgs args;
};

class AnimationClip
{
  public:
    /// Reads one clip object (see AnimatorController.h for the format). Throws ResourceError.
    static AnimationClip FromJson(const nlohmann::json& p_json, const std::string& p_name);

    const std::string& Name() const { return m_name; }
    /// Seconds; the explicit "length", else the time of the last key or event.
    float Length() const { return m_length; }
    const std::vector<CurveBinding>& Bindings() const { return m_bindings; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return m_events; }

    void SetName(std::string p_name) { m_name = std::move(p_name); }
    void SetLength(float p_length) { m_length = p_length; }
    /// For clips built in code.
    void AddCurve(std::string p_path, AnimatedProperty p_property, AnimationCurve p_curve);
    void AddSpriteKeys(std::string p_path, std::vector<SpriteKey> p_keys);
    void AddEvent(AnimationEvent p_event);

  private:
    void Grow(float p_time) { m_length = m_length < p_time ? p_time : m_length; }

    std::string m_name;
    float m_length = 0.0f;
    std::vector<CurveBinding> m_bindings;
    std::vector<AnimationEvent> m_events;
};

/// The sprite shown at p_time by sprite keys (the last key at or before it; the first before all).
const std::string& SpriteAt(const std::vector<SpriteKey>& p_keys, float p_time);

} // namespace engine
