#pragma once
// A named node of a scene: tag, layer, active flag, a Transform and the components it owns.
// Scenes own objects; objects own components. Hold Ref<GameObject> across frames, never a
// raw pointer.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine
{

class Scene;

class GameObject final : public Object
{
  public:
    GameObject(Engine& p_engine, Scene& p_scene, std::string p_name);
    ~GameObject() override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string p_name) { m_name = std::move(p_name); }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string p_tag) { m_tag = std::move(p_tag); }
    bool CompareTag(const std::string& p_tag) const { return m_tag == p_tag; }
    /// Layer index 0..31 (names are in the engine's Layers table).
    int GetLayer() const { return m_layer; }
    void SetLayer(int p_layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    /// Marks every object's cached ActiveInHierarchy stale: called wherever an active flag or a
    /// parent changes (the engine asks the question of every component, every frame).
    static void HierarchyChanged();
    /// Runs OnEnable/OnDisable on the components whose activity changes (Awake first where it
    /// has not run yet); deactivation stops their coroutines.
    void SetActive(bool p_active);
    /// Marked for destruction; it is removed after the current step.
    bool IsDestroyPending() const { return m_destroyPending; }

    Transform& GetTransform() const { return *m_transform; }
    Engine& GetEngine() const { return m_engine; }
    Scene& GetScene() const { return *m_scene; }

    /// Adds a component; Awake (and OnEnable) run at once when the object is active, or when
    /// the template or scene being built is finished.
    template <typename T, typename... Args> T& AddComponent(Args&&... p_args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto component = std::make_unique<T>(std::forward<Args>(p_args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <typename T> T* GetComponent() const
    {
        for (const auto& component : m_components)
            if (auto* typed = As<T>(component.get()); typed != nullptr && !component->m_destroyPending)
                return typed;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (const auto& component : m_components)
            if (auto* typed = As<T>(component.get()); typed != nullptr && !component->m_destroyPending)
                result.push_back(typed);
        return result;
    }
    /// p_component as a T, or nullptr. A final class is told by its exact type, which is much
    /// cheaper than a dynamic_cast that fails (UI layout asks every frame for every object).
    template <typename T> static T* As(Component* p_component)
    {
        if constexpr (std::is_final_v<T>)
            return typeid(*p_component) == typeid(T) ? static_cast<T*>(p_component) : nullptr;
        else
            return dynamic_cast<T*>(p_component);
    }
    /// Self first, then children depth first; inactive objects only with p_includeInactive.
    template <typename T> T* GetComponentInChildren(bool p_includeInactive = false) const
    {
        if (!p_includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (Transform* child : m_transform->Children())
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(p_includeInactive))
                return found;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool p_includeInactive = false) const
    {
        std::vector<T*> result;
        CollectInChildren<T>(result, p_includeInactive);
        return result;
    }
    /// Self first, then each parent up to the root.
    template <typename T> T* GetComponentInParent() const
    {
        for (Transform* t = m_transform; t != nullptr; t = t->Parent())
            if (T* found = t->GetGameObject().GetComponent<T>())
                return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// Calls the named operation on every component of this object that registered it.
    /// Returns false when none did.
    bool InvokeOperation(const std::string& p_name, const OperationArgs& p_args = {});

  private:
    friend class Engine;
    friend class Transform;

    void Attach(std::unique_ptr<Component> p_component);
    template <typename T> void CollectInChildren(std::vector<T*>& p_out, bool p_includeInactive) const
    {
        if (!p_includeInactive && !ActiveInHierarchy())
            return;
        for (T* found : GetComponents<T>())
            p_out.push_back(found);
        for (Transform* child : m_transform->Children())
            child->GetGameObject().CollectInChildren<T>(p_out, p_includeInactive);
    }

    Engine& m_engine;
    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    mutable bool m_activeInHierarchy = false; // as of m_activeVersion
    mutable std::uint64_t m_activeVersion = 0;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components; // [0] is the Transform
};

template <typename T> T* Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}
template <typename T> T* Component::GetComponentInChildren(bool p_includeInactive) const
{
    return m_gameObject->GetComponentInChildren<T>(p_includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const
{
    return m_gameObject->GetComponentInParent<T>();
}

} // namespace engine
