/*
 * Builds a controller from JSON text, or through the Add methods in code, and turns bad input into
 * a ResourceError that names the controller. Parse reads parameters first, then states with their
 * clips, then transitions. That order is required: names become indices as they are read, states
 * refer to parameters, and transitions refer to both. The Add methods hold the checks on
 * duplicates, index ranges and condition modes, so controllers built either way obey the same
 * rules and the Animator can use the indices directly.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Resources.h"
#include "engine/serial/JsonNumber.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{
using Json = nlohmann::json;

// Being noreturn, it can end a function that must return a value, as in ParseType.
[[noreturn]] void Fail(const std::string& p_name, const std::string& p_what)
{
    throw ResourceError("animator controller \"" + p_name + "\": " + p_what);
}

AnimatorParameterType ParseType(const std::string& p_name, const std::string& p_type)
{
    if (p_type == "bool")
        return AnimatorParameterType::Bool;
    if (p_type == "int")
        return AnimatorParameterType::Int;
    if (p_type == "float")
        return AnimatorParameterType::Float;
    if (p_type == "trigger")
        return AnimatorParameterType::Trigger;
    Fail(p_name, "unknown parameter type \"" + p_type + "\"");
}

ConditionMode ParseMode(const std::string& p_name, const std::string& p_mode)
{
    static const std::map<std::string, ConditionMode> s_modes = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
    };
    auto it = s_modes.find(p_mode);
    if (it == s_modes.end())
        Fail(p_name, "unknown condition mode \"" + p_mode + "\"");
    return it->second;
}

// Floats take only greater and less. For the rest the mode's kind must match the parameter's: an
// int with equals gives false == false and fits, while a trigger with greater gives true == false
// and is refused.
bool ModeFits(ConditionMode p_mode, AnimatorParameterType p_type)
{
    bool flag = p_type == AnimatorParameterType::Bool || p_type == AnimatorParameterType::Trigger;
    bool boolMode = p_mode == ConditionMode::If || p_mode == ConditionMode::IfNot;
    if (p_type == AnimatorParameterType::Float)
        return p_mode == ConditionMode::Greater || p_mode == ConditionMode::Less;
    return flag == boolMode;
}
int IntOf(const std::string& p_name, const Json& p_value, const std::string& p_what)
{
    if (auto value = JsonNumber::ToInt(p_value))
        return *value;
    Fail(p_name, p_what + " is not a whole number within the range of an int");
}

float FloatOf(const std::string& p_name, const Json& p_value, const std::string& p_what)
{
    if (auto value = JsonNumber::ToFloat(p_value))
        return *value;
    Fail(p_name, p_what + " is not a number within the range of a float");
}

// The default applies only when the key is absent; a key that is present goes through FloatOf and
// can fail the load.
float FloatField(const std::string& p_name, const Json& p_entry, const char* p_key, float p_default)
{
    return p_entry.contains(p_key) ? FloatOf(p_name, p_entry.at(p_key), std::string("\"") + p_key + "\"")
                                   : p_default;
}
} // namespace

int AnimatorController::AddParameter(AnimatorParameter p_parameter)
{
    if (m_parameterIndex.count(p_parameter.name) != 0)
        Fail(m_name, "parameter \"" + p_parameter.name + "\" is declared twice");
    int index = static_cast<int>(m_parameters.size());
    // The name is used here before the parameter is moved from in the next statement; swapping the
    // two would index an unspecified name.
    m_parameterIndex[p_parameter.name] = index;
    m_parameters.push_back(std::move(p_parameter));
    return index;
}

int AnimatorController::AddState(AnimatorState p_state)
{
    if (FindState(p_state.name) >= 0)
        Fail(m_name, "state \"" + p_state.name + "\" is declared twice");
    // Written as a negated test so that NaN is refused too, which a plain "speed < 0" would let
    // through. A speed of 0 is allowed and holds the playhead still.
    if (!(p_state.speed >= 0.0f))
        Fail(m_name, "state \"" + p_state.name + "\" has a negative speed");
    m_states.push_back(std::move(p_state));
    return static_cast<int>(m_states.size()) - 1;
}

void AnimatorController::AddTransition(AnimatorTransition p_transition)
{
    // States and parameters must be added before the transitions that use them, since the indices
    // are checked against what exists now. Only from may be -1, which stands for any state.
    int states = static_cast<int>(m_states.size());
    if (p_transition.to < 0 || p_transition.to >= states || p_transition.from < -1 ||
        p_transition.from >= states)
        Fail(m_name, "a transition names a state that does not exist");
    for (const AnimatorCondition& condition : p_transition.conditions)
    {
        // The Animator indexes its values with this number without checking it again, and ModeFits
        // below needs it in range as well.
        if (condition.parameter < 0 || condition.parameter >= static_cast<int>(m_parameters.size()))
            Fail(m_name, "a condition names a parameter that does not exist");
        if (!ModeFits(condition.mode, m_parameters[condition.parameter].type))
            Fail(m_name,
                 "condition mode does not fit parameter \"" + m_parameters[condition.parameter].name + "\"");
    }
    if (p_transition.from == -1)
    {
        // Any-state transitions are tried before the current state's own.
        auto firstOwn = std::find_if(m_transitions.begin(), m_transitions.end(),
                                     [](const AnimatorTransition& t) { return t.from != -1; });
        // Inserting before the first state-bound transition keeps the any-state ones in the order
        // they were added: adding own A, any B, any C gives B, C, A.
        m_transitions.insert(firstOwn, std::move(p_transition));
    }
    else
    {
        m_transitions.push_back(std::move(p_transition));
    }
}

int AnimatorController::FindParameter(const std::string& p_name) const
{
    auto it = m_parameterIndex.find(p_name);
    return it == m_parameterIndex.end() ? -1 : it->second;
}

// Names are unique, as AddState refuses repeats, so the first match is the only one. The -1 for
// "not found" is also the any-state mark in a transition's from, so callers must tell the two
// apart.
int AnimatorController::FindState(const std::string& p_name) const
{
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == p_name)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const Resources& p_resources,
                                                                   const std::string& p_path)
{
    // The path doubles as the controller's name in error messages, and passing the resources lets
    // states name clips that are not inline.
    return Parse(p_resources.LoadText(p_path), p_path, &p_resources);
}

namespace
{
// The controller's parameters with their defaults.
void ReadParameters(const Json& p_root, const std::string& p_name, AnimatorController& p_controller)
{
    for (const Json& entry : p_root.value("parameters", Json::array()))
    {
        AnimatorParameter parameter;
        parameter.name = entry.at("name").get<std::string>();
        parameter.type = ParseType(p_name, entry.at("type").get<std::string>());
        // Without a default the parameter starts at 0 or false. A trigger may default to true, and
        // then it is already set when the animator starts.
        if (entry.contains("default"))
        {
            const Json& value = entry.at("default");
            switch (parameter.type)
            {
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                parameter.defaultBool = value.get<bool>();
                break;
            case AnimatorParameterType::Int:
                parameter.defaultInt = IntOf(p_name, value, "the default of " + parameter.name);
                break;
            case AnimatorParameterType::Float:
                parameter.defaultFloat = FloatOf(p_name, value, "the default of " + parameter.name);
                break;
            }
        }
        p_controller.AddParameter(std::move(parameter));
    }
}

// The controller's states, the clips they play (inline, or loaded through p_resources) and
// the default state.
void ReadStates(const Json& p_root, const std::string& p_name, AnimatorController& p_controller,
                const Resources* p_resources)
{
    // States naming the same clip share one object, which is read only once per controller.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    const Json inlineClips = p_root.value("clips", Json::object());
    auto clipNamed = [&](const std::string& p_clip) -> std::shared_ptr<const AnimationClip>
    {
        if (auto it = clips.find(p_clip); it != clips.end())
            return it->second;
        std::shared_ptr<const AnimationClip> clip;
        // Without resources, only clips written inside the controller can be found.
        if (!inlineClips.contains(p_clip) && p_resources == nullptr)
            Fail(p_name, "clip \"" + p_clip + "\" is not defined");
        try
        {
            // An inline clip wins over a resource path of the same name.
            if (inlineClips.contains(p_clip))
                clip =
                    std::make_shared<AnimationClip>(AnimationClip::FromJson(inlineClips.at(p_clip), p_clip));
            else
                clip = std::make_shared<AnimationClip>(
                    AnimationClip::FromJson(Json::parse(p_resources->LoadText(p_clip)), p_clip));
        }
        catch (const ResourceError& error)
        {
            // Only ResourceError is caught here; malformed JSON text in a clip file throws a Json
            // exception, which Parse converts.
            Fail(p_name, error.what()); // name the controller as well as the clip
        }
        clips[p_clip] = clip;
        return clip;
    };

    auto parameterNamed = [&](const Json& p_entry, const char* p_key)
    {
        // -1 means that no parameter is used, which the Animator tests for before it indexes.
        if (!p_entry.contains(p_key))
            return -1;
        std::string name = p_entry.at(p_key).get<std::string>();
        int index = p_controller.FindParameter(name);
        // The Animator reads just the float member of the value, so an int parameter would look
        // like a constant 0 here.
        if (index < 0 || p_controller.Parameters()[index].type != AnimatorParameterType::Float)
            Fail(p_name, "\"" + name + "\" is not a float parameter");
        return index;
    };

    const Json& states = p_root.at("states");
    // The Animator indexes the states with the default state unchecked, so an empty list must not
    // get through.
    if (!states.is_array() || states.empty())
        Fail(p_name, "a controller needs at least one state");
    for (const Json& entry : states)
    {
        AnimatorState state;
        state.name = entry.at("name").get<std::string>();
        if (entry.contains("clip"))
            state.clip = clipNamed(entry.at("clip").get<std::string>());
        state.speed = FloatField(p_name, entry, "speed", 1.0f);
        state.loop = entry.value("loop", false);
        state.cycleOffset = FloatField(p_name, entry, "cycleOffset", 0.0f);
        state.speedParameter = parameterNamed(entry, "speedParameter");
        state.cycleOffsetParameter = parameterNamed(entry, "cycleOffsetParameter");
        p_controller.AddState(std::move(state));
    }

    if (p_root.contains("defaultState"))
    {
        std::string name = p_root.at("defaultState").get<std::string>();
        // Looked up after all states are read, so the default may be any of them, wherever it
        // stands in the list.
        int index = p_controller.FindState(name);
        if (index < 0)
            Fail(p_name, "default state \"" + name + "\" does not exist");
        p_controller.SetDefaultState(index);
    }
}

// The transitions between the states, with their conditions.
void ReadTransitions(const Json& p_root, const std::string& p_name, AnimatorController& p_controller)
{
    for (const Json& entry : p_root.value("transitions", Json::array()))
    {
        AnimatorTransition transition;
        std::string from = entry.at("from").get<std::string>();
        std::string to = entry.at("to").get<std::string>();
        // "Any" as a source is reserved: a state with that name can be a target, but from "Any"
        // still means every state.
        transition.from = from == "Any" ? -1 : p_controller.FindState(from);
        transition.to = p_controller.FindState(to);
        // An unknown source and "Any" both leave from at -1, so the text itself has to be compared
        // to tell them apart.
        if ((from != "Any" && transition.from < 0) || transition.to < 0)
            Fail(p_name, "transition " + from + " -> " + to + " names a state that does not exist");
        for (const Json& item : entry.value("conditions", Json::array()))
        {
            AnimatorCondition condition;
            std::string parameter = item.at("parameter").get<std::string>();
            condition.parameter = p_controller.FindParameter(parameter);
            if (condition.parameter < 0)
                Fail(p_name, "condition on undeclared parameter \"" + parameter + "\"");
            condition.mode = ParseMode(p_name, item.at("mode").get<std::string>());
            // The flag modes, if and ifNot, do not look at the threshold, so it may be left out
            // there.
            condition.threshold = FloatField(p_name, item, "threshold", 0.0f);
            transition.conditions.push_back(condition);
        }
        // An absent exit time means no waiting, which differs from 0: in a looping state 0 waits
        // until the playhead crosses the next loop boundary.
        if (entry.contains("exitTime"))
            transition.exitTime = FloatOf(p_name, entry.at("exitTime"), "\"exitTime\"");
        transition.canTransitionToSelf = entry.value("canTransitionToSelf", false);
        p_controller.AddTransition(std::move(transition));
    }
}
} // namespace

std::shared_ptr<const AnimatorController>
AnimatorController::Parse(const std::string& p_json, const std::string& p_name, const Resources* p_resources)
{
    Json root;
    try
    {
        root = Json::parse(p_json);
    }
    catch (const Json::exception& error)
    {
        Fail(p_name, error.what());
    }
    if (!root.is_object())
        Fail(p_name, "a controller is a JSON object");

    // Filled as a local object and handed out as const only when complete; if a step throws, the
    // half-built controller is dropped.
    auto controller = std::make_shared<AnimatorController>(p_name);
    try
    {
        ReadParameters(root, p_name, *controller);
        ReadStates(root, p_name, *controller, p_resources);
        ReadTransitions(root, p_name, *controller);
    }
    catch (const Json::exception& error)
    {
        // Missing keys and wrongly typed values throw Json exceptions in the readers and are
        // converted here, while a ResourceError from Fail passes straight through.
        Fail(p_name, error.what());
    }
    return controller;
}

} // namespace engine
