#pragma once
// Plays an AnimatorController on its object: parameters set by game code drive transitions
// between states, each state plays a clip, and clip events call named operations on the
// object's components (GameObject::InvokeOperation). The AnimationSystem advances every
// enabled animator once per frame, after coroutines and before LateUpdate.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

enum class AnimatorUpdateMode
{
    /// Scaled frame time: pausing the game (time scale near 0) pauses the animation.
    Normal,
    /// Real frame time: for menus that animate while the game is paused.
    UnscaledTime
};

class Animator : public Component
{
  public:
    /// The controller is shared; the animator keeps its own parameters and playhead.
    /// Setting one resets parameters to their defaults and starts the default state.
    void SetController(std::shared_ptr<const AnimatorController> p_controller);
    /// Loads (once per engine, then shared) the controller file at resource path p_path.
    void SetController(const std::string& p_path);
    const AnimatorController* GetController() const { return m_controller.get(); }

    // Parameters. A name the controller does not declare, or of another type, is logged once
    // and otherwise ignored (getters then return the type's zero).
    void SetBool(const std::string& p_name, bool p_value);
    bool GetBool(const std::string& p_name) const;
    void SetInteger(const std::string& p_name, int p_value);
    int GetInteger(const std::string& p_name) const;
    void SetFloat(const std::string& p_name, float p_value);
    float GetFloat(const std::string& p_name) const;
    /// Stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(const std::string& p_name);
    void ResetTrigger(const std::string& p_name);
    bool HasParameter(const std::string& p_name) const;

    /// Playback speed multiplier; 0 freezes the animator (no time, no transitions, no events).
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float p_speed) { m_speed = p_speed < 0.0f ? 0.0f : p_speed; }
    AnimatorUpdateMode GetUpdateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode p_mode) { m_updateMode = p_mode; }
    /// Keep the state and playhead while the object is inactive (default: restart the
    /// default state when re-enabled; parameters are always kept).
    void SetKeepStateOnDisable(bool p_keep) { m_keepStateOnDisable = p_keep; }

    /// The state layer 0 is in ("" without a controller).
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& p_name) const { return CurrentStateName() == p_name; }
    /// Seconds the current state lasts at animator speed 1: clip length / state speed
    /// (0 for an empty state or a zero-length clip).
    float CurrentStateLength() const;
    /// Seconds played in the current state (grows past the length in looping states).
    float CurrentStateTime() const { return static_cast<float>(m_time); }
    /// Time in the state divided by the clip's length (0 for an empty state).
    float CurrentNormalizedTime() const;
    /// Jumps to the named state at p_normalizedTime; applied at the next animation step.
    void Play(const std::string& p_state, float p_normalizedTime = 0.0f);

    /// Advances by p_deltaTime seconds (before the speeds apply). The AnimationSystem calls it;
    /// calling it from inside a clip event is ignored.
    void Advance(float p_deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct ParameterValue
    {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct BoundCurve
    {
        const CurveBinding* binding = nullptr;
        Ref<GameObject> target;
        bool missingLogged = false;
        std::string shownSprite; // sprite curves: the path applied last
    };
    struct BoundClip
    {
        const AnimationClip* clip = nullptr;
        std::vector<BoundCurve> curves;
    };

    int Parameter(const std::string& p_name, AnimatorParameterType p_type, bool p_forWrite) const;
    void ResetParameters();
    void Enter(int p_state, double p_time);
    double StateRate() const;
    double StartTime(const AnimatorState& p_state) const;
    BoundClip& Bind(const AnimationClip& p_clip);
    void Sample(const AnimatorState& p_state, double p_time);
    GameObject* CurveTarget(BoundCurve& p_curve);
    void Apply(BoundCurve& p_curve, double p_clipTime);
    void ApplySprite(BoundCurve& p_curve, GameObject& p_target, const std::string& p_path);
    /// Fires events with p_from < time <= p_to (p_inclusive: p_from too). False when an event
    /// stopped this step (the animator was switched off, replaced, or jumped to a state).
    bool FireEvents(const AnimatorState& p_state, double p_from, double p_to, bool p_inclusive);
    bool ConditionsHold(const AnimatorTransition& p_transition) const;
    bool ExitTimeReached(const AnimatorTransition& p_transition, double p_from, double p_to) const;
    bool TryTransitions(double p_from, double p_to);
    bool StillRunning(unsigned long p_generation) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<ParameterValue> m_values;
    std::vector<BoundClip> m_bound;
    int m_state = -1;
    double m_time = 0.0;
    bool m_entered = false;         // the current state's first pose and time-0 events are done
    unsigned long m_generation = 0; // bumped by every state change, controller change, enable
    bool m_inEvent = false;
    float m_speed = 1.0f;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    bool m_keepStateOnDisable = false;
    bool m_registered = false;
};

} // namespace engine
