#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the virtual callbacks;
// game code overrides the ones it needs and never calls them itself.
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

class Collider2D;
class Collision2D;
class Engine;
class GameObject;
class Time;
class Transform;

/// Argument of a named operation called by an animation event or a content binding.
struct OperationArgs
{
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

using CoroutineId = std::uint64_t;

class Component : public Object
{
  public:
    ~Component() override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;

    /// Disabled components get no callbacks except OnDisable/OnDestroy; Awake still runs.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool p_enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool p_includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // --- Engine callbacks (called by the engine only). Inside any of them, objects may be
    // created, destroyed (deferred), activated and moved; the engine walks copies of its lists.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Physics events, delivered after the physics step that produced them.
    virtual void OnTriggerEnter2D(Collider2D& /*p_other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*p_other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*p_collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*p_collision*/) {}
    virtual void OnApplicationPause(bool /*p_paused*/) {}
    virtual void OnApplicationFocus(bool /*p_focused*/) {}

    // --- Coroutines: run once per frame after Update, in scaled time.
    /// Runs p_routine at once until its first wait. The component owns it from then on.
    CoroutineId StartCoroutine(Coroutine p_routine);
    void StopCoroutine(CoroutineId p_id);
    void StopAllCoroutines();
    bool IsCoroutineRunning(CoroutineId p_id) const;

    // --- Named operations: what animation events and content bindings call by name.
    using Operation = std::function<void(const OperationArgs&)>;
    /// Makes p_name callable on this component (a later registration of the name replaces it).
    void RegisterOperation(const std::string& p_name, Operation p_operation);
    /// Calls the operation if this component registered it; returns whether it did.
    bool InvokeOperation(const std::string& p_name, const OperationArgs& p_args);

  private:
    friend class Engine;
    friend class GameObject;

    struct RunningCoroutine
    {
        CoroutineId id = 0;
        Coroutine routine;
        bool stopped = false;
    };

    void StepCoroutines();

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false; // OnEnable ran without a matching OnDisable yet
    bool m_started = false;
    bool m_destroyPending = false;
    bool m_steppingCoroutines = false;
    size_t m_registryIndex = SIZE_MAX;
    std::vector<size_t> m_typeLists; // the engine's type lists this component is in
    std::vector<std::unique_ptr<RunningCoroutine>> m_coroutines;
    std::vector<std::pair<std::string, Operation>> m_operations;
};

} // namespace engine
