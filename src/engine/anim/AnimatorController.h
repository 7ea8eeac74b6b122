#pragma once
// An animator controller: parameters, states with clips, and the transitions between them.
// Controllers are data (JSON under assets/, loaded by path) or built in code; once built they
// are immutable and shared by every Animator that plays them.
//
// File format (comments are not allowed in the file itself):
//
//   {
//     "parameters": [                              bool | int | float | trigger
//       {"name": "IsShowing", "type": "bool", "default": false},
//       {"name": "Clicked", "type": "trigger"}
//     ],
//     "defaultState": "Hidden",                    optional; else the first state
//     "states": [
//       {"name": "Hidden", "clip": "PopupHidden"},
//       {"name": "Show", "clip": "PopupShow", "speed": 1.0, "loop": false,
//        "speedParameter": "Speed",                optional float multiplying "speed"
//        "cycleOffset": 0.0,                       optional start offset, fraction of the clip
//        "cycleOffsetParameter": "Delay"}          optional float added to "cycleOffset"
//     ],
//     "transitions": [                             tried in file order, "Any" ones first
//       {"from": "Hidden", "to": "Show", "conditions": [{"parameter": "IsShowing", "mode": "if"}]},
//       {"from": "Any", "to": "Pop", "conditions": [{"parameter": "Clicked", "mode": "if"}],
//        "canTransitionToSelf": false},
//       {"from": "Show", "to": "Idle", "exitTime": 1.0}
//     ],
//     "clips": {"PopupShow": { ...clip... }}        clips named by states; a name not found
//   }                                              here is loaded as a clip file by path
//
// Condition modes: "if" / "ifNot" (bool, trigger), "greater" / "less" / "equals" / "notEqual"
// with "threshold" (int, float). A transition without "exitTime" fires as soon as its
// conditions hold; with one it waits until the state's normalized time reaches it (1 = the
// end of the clip; in a looping state a value below 1 is checked once per loop). Triggers
// used by a transition are consumed when it fires. At most one transition fires per frame.
//
// Clip:
//   {
//     "length": 0.25,                              optional; else the last key or event time
//     "curves": [
//       {"path": "Panel", "property": "localScale", "interpolation": "smooth",
//        "keys": [[0, [0.5, 0.5]], [0.25, [1, 1]]]},
//       {"property": "color.a", "keys": [[0, 0], [0.25, 1]]},
//       {"property": "sprite", "keys": [[0, "Runner/run0"], [0.1, "Runner/run1"]]},
//       {"property": "active", "keys": [[0, true]]}
//     ],
//     "events": [{"time": 0.25, "function": "OnShowAnimEnded", "int": 0, "float": 0, "string": ""}]
//   }
// "path" is a child path below the animated object ("" or absent: the object itself).
// Properties: localPosition(.x .y .z), localRotation (degrees), localScale(.x .y .z), active,
// color(.r .g .b .a) of sprite renderers, images and texts, sprite, fillAmount,
// anchoredPosition(.x .y), sizeDelta(.x .y), canvasGroup.alpha. Vector names take arrays.
// Interpolation: linear (default), constant, smooth; "active" and "sprite" always step.
#include "engine/anim/AnimationClip.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

class Resources;

enum class AnimatorParameterType
{
    Bool,
    Int,
    Float,
    Trigger
};

struct AnimatorParameter
{
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode
{
    If,
    IfNot,
    Greater,
    Less,
    Equals,
    NotEqual
};

struct AnimatorCondition
{
    int parameter = -1; // index into Parameters()
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorState
{
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be null: an empty state
    float speed = 1.0f;
    bool loop = false;
    int speedParameter = -1;
    float cycleOffset = 0.0f;
    int cycleOffsetParameter = -1;
};

struct AnimatorTransition
{
    int from = -1; // state index; -1 means any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    bool canTransitionToSelf = false; // any-state transitions only
};

class AnimatorController
{
  public:
    /// Parses the format above; clips not defined inline are loaded through p_resources (may
    /// be null, then they must be inline). Throws ResourceError naming p_name on any fault.
    static std::shared_ptr<const AnimatorController>
    Parse(const std::string& p_json, const std::string& p_name, const Resources* p_resources = nullptr);
    /// Loads the controller file at resource path p_path.
    static std::shared_ptr<const AnimatorController> Load(const Resources& p_resources,
                                                          const std::string& p_path);

    // Building in code: add parameters and states first, then transitions.
    explicit AnimatorController(std::string p_name = "controller") : m_name(std::move(p_name)) {}
    int AddParameter(AnimatorParameter p_parameter);
    int AddState(AnimatorState p_state);
    void AddTransition(AnimatorTransition p_transition);
    void SetDefaultState(int p_index) { m_defaultState = p_index; }

    const std::string& Name() const { return m_name; }
    const std::vector<AnimatorParameter>& Parameters() const { return m_parameters; }
    const std::vector<AnimatorState>& States() const { return m_states; }
    const std::vector<AnimatorTransition>& Transitions() const { return m_transitions; }
    int DefaultState() const { return m_defaultState; }
    /// Index of the named parameter or state, or -1.
    int FindParameter(const std::string& p_name) const;
    int FindState(const std::string& p_name) const;

  private:
    std::string m_name;
    std::vector<AnimatorParameter> m_parameters;
    std::map<std::string, int> m_parameterIndex;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions; // any-state transitions first, then file order
    int m_defaultState = 0;
};

} // namespace engine
