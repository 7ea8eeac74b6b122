#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

#include <atomic>
#include <stdexcept>

namespace engine
{

GameObject::GameObject(Engine& p_engine, Scene& p_scene, std::string p_name)
    : m_engine(p_engine), m_scene(&p_scene), m_name(std::move(p_name))
{
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    m_transform->m_gameObject = this;
    m_transform->m_awoken = true; // the transform has no callbacks; it never enters the registry
    m_transform->m_started = true;
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject()
{
    // Components go in reverse order so that later ones (which may refer to earlier ones) go first.
    while (!m_components.empty())
        m_components.pop_back();
}

void GameObject::SetLayer(int p_layer)
{
    if (p_layer < 0 || p_layer >= Layers::COUNT)
        throw std::out_of_range("layer out of range for \"" + m_name + "\": " + std::to_string(p_layer));
    m_layer = p_layer;
}

namespace
{
// Bumped by every change that can turn an object on or off in its tree; an object's cached
// answer holds while the version it was worked out at is the current one.
std::atomic<std::uint64_t> s_hierarchyVersion{1};
} // namespace

void GameObject::HierarchyChanged()
{
    s_hierarchyVersion.fetch_add(1, std::memory_order_relaxed);
}

bool GameObject::ActiveInHierarchy() const
{
    std::uint64_t version = s_hierarchyVersion.load(std::memory_order_relaxed);
    if (m_activeVersion != version)
    {
        const Transform* parent = m_transform != nullptr ? m_transform->Parent() : nullptr;
        m_activeInHierarchy =
            m_activeSelf && (parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
        m_activeVersion = version;
    }
    return m_activeInHierarchy;
}

void GameObject::SetActive(bool p_active)
{
    if (m_activeSelf == p_active)
        return;
    bool wasActive = ActiveInHierarchy();
    m_activeSelf = p_active;
    HierarchyChanged();
    bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive)
        return;
    if (nowActive)
        m_engine.ActivateTree(*this);
    else
        m_engine.DeactivateTree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> p_component)
{
    Component& component = *p_component;
    // Owner and list entry must be set before registration, since Awake may run inside it and use
    // them.
    component.m_gameObject = this;
    m_components.push_back(std::move(p_component));
    m_engine.RegisterComponent(component);
}

bool GameObject::InvokeOperation(const std::string& p_name, const OperationArgs& p_args)
{
    bool found = false;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < m_components.size(); ++i)
    {
        Component* component = m_components[i].get();
        if (component->m_destroyPending)
            continue;
        // The call stands left of || so that an earlier success does not skip later components.
        m_engine.Guard(p_name.c_str(), [&] { found = component->InvokeOperation(p_name, p_args) || found; });
    }
    return found;
}

} // namespace engine
