/*
 * Turns a clip's JSON into an AnimationClip and answers which sprite a list of keys shows at a
 * given time. FromJson hands each curve entry to ReadCurve and each event entry to ReadEvent, and
 * the results enter the clip through AddCurve, AddSpriteKeys and AddEvent, which also call Grow
 * with the latest time they bring. A stated length is applied after that. Two name tables decide
 * which properties a file may animate. Bad input ends in Fail, which throws a ResourceError naming
 * the clip, so a caller never receives a half-read clip.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Resources.h"
#include "engine/serial/JsonNumber.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{
using Json = nlohmann::json;

// The property names a clip file may use, matched exactly. The component names listed in
// VectorNames must also appear here, because ReadCurve looks them up with at().
const std::map<std::string, AnimatedProperty>& PropertyNames()
{
    static const std::map<std::string, AnimatedProperty> s_names = {
        {"localPosition.x", AnimatedProperty::LocalPositionX},
        {"localPosition.y", AnimatedProperty::LocalPositionY},
        {"localPosition.z", AnimatedProperty::LocalPositionZ},
        {"localRotation", AnimatedProperty::LocalRotation},
        {"localScale.x", AnimatedProperty::LocalScaleX},
        {"localScale.y", AnimatedProperty::LocalScaleY},
        {"localScale.z", AnimatedProperty::LocalScaleZ},
        {"active", AnimatedProperty::Active},
        {"color.r", AnimatedProperty::ColorR},
        {"color.g", AnimatedProperty::ColorG},
        {"color.b", AnimatedProperty::ColorB},
        {"color.a", AnimatedProperty::ColorA},
        {"sprite", AnimatedProperty::Sprite},
        {"fillAmount", AnimatedProperty::FillAmount},
        {"anchoredPosition.x", AnimatedProperty::AnchoredPositionX},
        {"anchoredPosition.y", AnimatedProperty::AnchoredPositionY},
        {"sizeDelta.x", AnimatedProperty::SizeDeltaX},
        {"sizeDelta.y", AnimatedProperty::SizeDeltaY},
        {"canvasGroup.alpha", AnimatedProperty::GroupAlpha},
    };
    return s_names;
}

// Vector shorthands: one curve entry whose key values are arrays drives several properties.
const std::map<std::string, std::vector<std::string>>& VectorNames()
{
    // The order of the names is the order of the numbers in a key's array: in "color", the third
    // number drives color.b.
    static const std::map<std::string, std::vector<std::string>> s_names = {
        {"localPosition", {"localPosition.x", "localPosition.y", "localPosition.z"}},
        {"localScale", {"localScale.x", "localScale.y", "localScale.z"}},
        {"color", {"color.r", "color.g", "color.b", "color.a"}},
        {"anchoredPosition", {"anchoredPosition.x", "anchoredPosition.y"}},
        {"sizeDelta", {"sizeDelta.x", "sizeDelta.y"}},
    };
    return s_names;
}

// Being noreturn lets ParseInterpolation and NumberOf end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& p_clip, const std::string& p_what)
{
    throw ResourceError("animation clip \"" + p_clip + "\": " + p_what);
}

CurveInterpolation ParseInterpolation(const std::string& p_clip, const std::string& p_name)
{
    if (p_name == "linear")
        return CurveInterpolation::Linear;
    if (p_name == "constant")
        return CurveInterpolation::Constant;
    if (p_name == "smooth")
        return CurveInterpolation::Smooth;
    Fail(p_clip, "unknown interpolation \"" + p_name + "\"");
}

// p_what is the subject of the error sentence, so callers pass a phrase such as "a key time".
float NumberOf(const std::string& p_clip, const Json& p_value, const std::string& p_what)
{
    if (auto value = JsonNumber::ToFloat(p_value))
        return *value;
    Fail(p_clip, p_what + " is not a number within the range of a float");
}

float KeyTime(const std::string& p_clip, const Json& p_key)
{
    // The size is tested before the elements are read, since indexing a const JSON array past its
    // end is undefined. Callers may use p_key[1] once this has returned, but must check its type
    // themselves.
    if (!p_key.is_array() || p_key.size() != 2 || !p_key[0].is_number())
        Fail(p_clip, "a key is [time, value]");
    float time = NumberOf(p_clip, p_key[0], "a key time");
    // Written as a negated comparison so that a NaN would be refused too.
    if (!(time >= 0.0f))
        Fail(p_clip, "key times are not negative");
    return time;
}
} // namespace

std::optional<AnimatedProperty> ParseAnimatedProperty(const std::string& p_name)
{
    // Shorthands such as "color" are not in this table and give nullopt; ReadCurve handles them
    // before it asks here.
    auto it = PropertyNames().find(p_name);
    if (it == PropertyNames().end())
        return std::nullopt;
    return it->second;
}

const std::string& SpriteAt(const std::vector<SpriteKey>& p_keys, float p_time)
{
    // Static, so that the reference returned for an empty list stays valid.
    static const std::string s_none;
    if (p_keys.empty())
        return s_none;
    const SpriteKey* shown = &p_keys.front();
    for (const SpriteKey& key : p_keys)
    {
        if (key.time > p_time)
            break;
        shown = &key;
    }
    return shown->sprite;
}

void AnimationClip::AddCurve(std::string p_path, AnimatedProperty p_property, AnimationCurve p_curve)
{
    // The end time has to be read before the curve is moved into the binding.
    Grow(p_curve.EndTime());
    CurveBinding binding;
    binding.path = std::move(p_path);
    binding.property = p_property;
    binding.curve = std::move(p_curve);
    m_bindings.push_back(std::move(binding));
}

void AnimationClip::AddSpriteKeys(std::string p_path, std::vector<SpriteKey> p_keys)
{
    // Stable, so keys with equal times keep their given order, and SpriteAt then shows the last of
    // them.
    std::stable_sort(p_keys.begin(), p_keys.end(),
                     [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
    if (!p_keys.empty())
        Grow(p_keys.back().time);
    CurveBinding binding;
    binding.path = std::move(p_path);
    binding.property = AnimatedProperty::Sprite;
    binding.sprites = std::move(p_keys);
    m_bindings.push_back(std::move(binding));
}

void AnimationClip::AddEvent(AnimationEvent p_event)
{
    Grow(p_event.time);
    // Keeps the events sorted by time, with a new one placed after those of equal time. FromJson
    // relies on this when it takes the last event as the latest.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), p_event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(p_event));
}

namespace
{
// One curve of a clip: sprite keys, the component curves of a vector property, or one value.
void ReadCurve(const Json& p_entry, const std::string& p_name, AnimationClip& p_clip)
{
    std::string path = p_entry.value("path", "");
    std::string property = p_entry.at("property").get<std::string>();
    const Json& keys = p_entry.at("keys");
    if (!keys.is_array() || keys.empty())
        Fail(p_name, "curve \"" + property + "\" has no keys");
    // Sprite keys hold paths, not numbers, so they leave here before any interpolation is read.
    if (property == "sprite")
    {
        std::vector<SpriteKey> sprites;
        for (const Json& key : keys)
        {
            float time = KeyTime(p_name, key);
            if (!key[1].is_string())
                Fail(p_name, "a sprite key's value is a sprite path");
            sprites.push_back({time, key[1].get<std::string>()});
        }
        p_clip.AddSpriteKeys(path, std::move(sprites));
        return;
    }
    CurveInterpolation interpolation = ParseInterpolation(p_name, p_entry.value("interpolation", "linear"));
    // The stated interpolation has been parsed by now, so an unknown name is an error even for
    // this property.
    if (property == "active")
        interpolation = CurveInterpolation::Constant; // a flag never blends

    auto vector = VectorNames().find(property);
    if (vector != VectorNames().end())
    {
        // [t, [x, y(, z)]]: as many component curves as the first key has values.
        size_t components = 0;
        // Checks every key before any curve is added. The first key sets the component count, and
        // 0 can mean "not set yet" because empty arrays are refused. The loop below can then index
        // key[1][c] within bounds.
        for (const Json& key : keys)
        {
            // Called only for its checks; the time is read again below.
            KeyTime(p_name, key);
            if (!key[1].is_array() || key[1].empty() || key[1].size() > vector->second.size())
                Fail(p_name, "curve \"" + property + "\" takes arrays of up to " +
                                 std::to_string(vector->second.size()) + " numbers");
            if (components == 0)
                components = key[1].size();
            else if (components != key[1].size())
                Fail(p_name, "curve \"" + property + "\" mixes key sizes");
        }
        // Splits the keys by component. For "localScale", the keys [0, [1, 2]] and [1, [3, 4]]
        // become an x curve from 1 to 3 and a y curve from 2 to 4, while z gets no curve.
        for (size_t c = 0; c < components; ++c)
        {
            std::vector<Keyframe> frames;
            for (const Json& key : keys)
                frames.push_back(
                    {KeyTime(p_name, key), NumberOf(p_name, key[1][c], "a value of \"" + property + "\"")});
            p_clip.AddCurve(path, PropertyNames().at(vector->second[c]),
                            AnimationCurve(std::move(frames), interpolation));
        }
        return;
    }

    auto single = ParseAnimatedProperty(property);
    if (!single)
        Fail(p_name, "unknown property \"" + property + "\"");
    std::vector<Keyframe> frames;
    for (const Json& key : keys)
    {
        float time = KeyTime(p_name, key);
        // Booleans become 1 or 0, whichever single property is named, so "active" can be written
        // with true and false.
        if (key[1].is_boolean())
            frames.push_back({time, key[1].get<bool>() ? 1.0f : 0.0f});
        else if (key[1].is_number())
            frames.push_back({time, NumberOf(p_name, key[1], "a value of \"" + property + "\"")});
        else
            Fail(p_name, "curve \"" + property + "\" takes numbers");
    }
    p_clip.AddCurve(path, *single, AnimationCurve(std::move(frames), interpolation));
}

// One event: its time, the function it calls and that function's arguments.
AnimationEvent ReadEvent(const Json& p_entry, const std::string& p_name)
{
    AnimationEvent event;
    event.time = NumberOf(p_name, p_entry.at("time"), "an event time");
    event.function = p_entry.at("function").get<std::string>();
    // An absent "int" or "float" leaves the argument at its default.
    if (p_entry.contains("int"))
    {
        auto value = JsonNumber::ToInt(p_entry.at("int"));
        if (!value)
            Fail(p_name, "an event's \"int\" is not a whole number within the range of an int");
        event.args.intValue = *value;
    }
    if (p_entry.contains("float"))
        event.args.floatValue = NumberOf(p_name, p_entry.at("float"), "an event's \"float\"");
    event.args.stringValue = p_entry.value("string", "");
    if (!(event.time >= 0.0f) || event.function.empty())
        Fail(p_name, "an event needs a time of at least 0 and a function");
    return event;
}
} // namespace

AnimationClip AnimationClip::FromJson(const Json& p_json, const std::string& p_name)
{
    if (!p_json.is_object())
        Fail(p_name, "a clip is a JSON object");
    AnimationClip clip;
    clip.m_name = p_name;
    // Missing fields and wrong types make the JSON library throw; the catch below rethrows them as
    // a clip error with the name attached.
    try
    {
        for (const Json& entry : p_json.value("curves", Json::array()))
            ReadCurve(entry, p_name, clip);
        for (const Json& entry : p_json.value("events", Json::array()))
            clip.AddEvent(ReadEvent(entry, p_name));
        if (p_json.contains("length"))
        {
            float length = NumberOf(p_name, p_json.at("length"), "the length");
            if (!(length >= 0.0f))
                Fail(p_name, "length is not negative");
            // An event past the end would never fire; say so instead of dropping it.
            if (!clip.m_events.empty() && clip.m_events.back().time > length)
                Fail(p_name, "event \"" + clip.m_events.back().function + "\" lies after the clip's length");
            // Set after all curves and events, so their Grow calls cannot change a length the file
            // states. An event exactly at the length is accepted.
            clip.m_length = length;
        }
    }
    catch (const Json::exception& error)
    {
        Fail(p_name, error.what());
    }
    return clip;
}

} // namespace engine
