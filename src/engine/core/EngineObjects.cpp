/*
 * Creates objects in a scene's m_objects, which owns them, and takes them out again in two stages.
 * Destroy only sets m_destroyPending and queues a reference; FlushDestroys later runs the
 * callbacks and frees the memory, repeating until callbacks queue nothing more. Templates and
 * Build run their builders between BeginConstruction and EndConstruction, which holds Awake back
 * until the tree is complete. Callbacks can change the hierarchy at almost any step, so the
 * teardown code holds Ref handles across them and checks each one before use.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

// Making, instantiating, finding and destroying objects.

namespace engine
{

namespace
{
// Lists the object first and then its descendants, parents ahead of their children; DestroyNow
// relies on this order when it walks the list backwards.
void CollectTree(GameObject& p_object, std::vector<GameObject*>& p_out)
{
    p_out.push_back(&p_object);
    for (Transform* child : p_object.GetTransform().Children())
        CollectTree(child->GetGameObject(), p_out);
}
} // namespace

GameObject& Engine::NewObject(Scene& p_scene, const std::string& p_name)
{
    p_scene.m_objects.push_back(std::make_unique<GameObject>(*this, p_scene, p_name));
    return *p_scene.m_objects.back();
}

GameObject& Engine::CreateObject(const std::string& p_name, Transform* p_parent)
{
    // A child is created in its parent's scene even when another scene is active.
    Scene& scene = p_parent != nullptr ? p_parent->GetGameObject().GetScene() : *m_activeScene;
    GameObject& object = NewObject(scene, p_name);
    if (p_parent != nullptr)
        object.GetTransform().SetParent(p_parent, false);
    return object;
}

GameObject& Engine::Build(const std::string& p_name, const TemplateBuilder& p_builder, Transform* p_parent)
{
    BeginConstruction();
    try
    {
        GameObject& root = CreateObject(p_name, p_parent);
        p_builder(root);
        EndConstruction();
        return root;
    }
    catch (...)
    {
        EndConstruction();
        throw;
    }
}

GameObject& Engine::Instantiate(const std::string& p_template, Transform* p_parent, bool p_worldPositionStays)
{
    return InstantiateWith(p_template, p_parent,
                           [&](GameObject& p_root)
                           {
                               if (p_parent != nullptr)
                                   p_root.GetTransform().SetParent(p_parent, p_worldPositionStays);
                           });
}

GameObject& Engine::Instantiate(const std::string& p_template, Vec3 p_position, float p_rotation,
                                Transform* p_parent)
{
    return InstantiateWith(p_template, p_parent,
                           [&](GameObject& p_root)
                           {
                               // The parent is attached first, so the requested position and
                               // rotation are applied last and are not altered by the attachment.
                               if (p_parent != nullptr)
                                   p_root.GetTransform().SetParent(p_parent, true);
                               p_root.GetTransform().SetPosition(p_position);
                               p_root.GetTransform().SetRotation(p_rotation);
                           });
}

GameObject& Engine::InstantiateWith(const std::string& p_template, Transform* p_parent,
                                    const std::function<void(GameObject&)>& p_place)
{
    const TemplateBuilder& builder = m_resources->GetTemplate(p_template);
    // Names the object after the last path segment: "ui/Button" gives "Button". Without a slash,
    // find_last_of returns npos, and adding 1 wraps it to 0, so the whole string is kept.
    std::string name = p_template.substr(p_template.find_last_of('/') + 1);
    // Placed before EndConstruction, so Awake already sees the final parent and position.
    BeginConstruction();
    try
    {
        // The root is built without a parent, though already in the parent's scene; p_place
        // attaches it once the builder has filled it.
        GameObject& root =
            NewObject(p_parent != nullptr ? p_parent->GetGameObject().GetScene() : *m_activeScene, name);
        builder(root);
        p_place(root);
        EndConstruction();
        return root;
    }
    catch (...)
    {
        EndConstruction();
        throw;
    }
}

void Engine::MarkForDestroy(GameObject& p_object)
{
    // The whole subtree is flagged at once, so Find and FindObjectsOfType pass over the children
    // too, while Destroy queues just the top object.
    p_object.m_destroyPending = true;
    for (Transform* child : p_object.GetTransform().Children())
        MarkForDestroy(child->GetGameObject());
}

void Engine::Destroy(GameObject& p_object)
{
    if (p_object.m_destroyPending)
        return;
    MarkForDestroy(p_object);
    m_destroyQueue.emplace_back(&p_object);
}

void Engine::Destroy(Component& p_component)
{
    if (dynamic_cast<Transform*>(&p_component) != nullptr)
    {
        Log::Warning("a Transform cannot be destroyed on its own (\"", p_component.GetGameObject().GetName(),
                     "\")");
        return;
    }
    if (p_component.m_destroyPending)
        return;
    // The flag keeps a second Destroy from queuing the component again and stops AwakeAndEnable
    // from awaking or enabling it in the meantime.
    p_component.m_destroyPending = true;
    m_componentDestroyQueue.emplace_back(&p_component);
}

void Engine::Destroy(GameObject& p_object, double p_delay)
{
    if (p_delay <= 0.0)
    {
        Destroy(p_object);
        return;
    }
    // Stores an absolute time: a delay of 2 asked for at time 10 falls due at 12. The Ref lets the
    // entry lapse if the object is destroyed sooner.
    m_timedDestroys.push_back({Ref<GameObject>(&p_object), m_time.m_time + p_delay});
}

void Engine::FlushDestroys()
{
    if (!m_timedDestroys.empty())
    {
        std::vector<TimedDestroy> timed;
        // Entries that are not yet due are put back into the emptied m_timedDestroys; those whose
        // object is gone are dropped.
        timed.swap(m_timedDestroys);
        for (auto& entry : timed)
        {
            if (GameObject* object = entry.object.Get())
            {
                // The epsilon lets an entry fall due despite a tiny rounding shortfall in the
                // accumulated time.
                if (entry.at <= m_time.m_time + Time::STEP_EPSILON)
                    Destroy(*object);
                else
                    m_timedDestroys.push_back(entry);
            }
        }
    }
    // OnDisable and OnDestroy may destroy further things, so both queues are taken in batches
    // until they stay empty.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty())
    {
        std::vector<Ref<Component>> components;
        components.swap(m_componentDestroyQueue);
        for (auto& ref : components)
        {
            Component* component = ref.Get();
            if (component == nullptr)
                continue;
            GameObject& object = component->GetGameObject();
            if (object.m_destroyPending)
                continue; // goes with its object
            CallDisable(*component);
            // A component that never awoke gets no OnDestroy, so OnDestroy can count on Awake
            // having been called.
            if (component->m_awoken)
                Guard("OnDestroy", [&] { component->OnDestroy(); });
            auto& list = object.m_components;
            // Looked up only after the callbacks, which may have added or removed components and
            // shifted the list.
            auto it =
                std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
            if (it != list.end())
                list.erase(it);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(m_destroyQueue);
        for (auto& ref : objects)
            if (GameObject* object = ref.Get())
                DestroyNow(*object);
    }
    CompactRegistry();
}

void Engine::DestroyNow(GameObject& p_object)
{
    std::vector<GameObject*> tree;
    CollectTree(p_object, tree);
    for (GameObject* object : tree)
        object->m_destroyPending = true;

    // Every component in the tree gets its OnDisable before the first OnDestroy runs, so no
    // OnDestroy meets a sibling or child that is still enabled from before.
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (auto& ref : refs)
        if (GameObject* object = ref.Get())
            for (size_t i = 1; i < object->m_components.size(); ++i)
                CallDisable(*object->m_components[i]);
    for (auto& ref : refs)
    {
        GameObject* object = ref.Get();
        if (object == nullptr)
            continue;
        for (size_t i = 1; i < object->m_components.size(); ++i)
        {
            Component* component = object->m_components[i].get();
            component->StopAllCoroutines();
            if (component->m_awoken)
                Guard("OnDestroy", [&] { component->OnDestroy(); });
        }
    }
    // An OnDestroy callback may already have brought about the removal of the root, and then
    // p_object must not be touched again.
    if (!refs.front())
        return;

    Transform& transform = p_object.GetTransform();
    if (transform.m_parent != nullptr)
    {
        // Unlinked from the surviving parent, which would otherwise keep a pointer to a freed
        // transform.
        std::erase(transform.m_parent->m_children, &transform);
        transform.m_parent = nullptr;
        GameObject::HierarchyChanged();
    }
    // Children go before their parents. Callbacks may have re-parented things, so collect again.
    tree.clear();
    CollectTree(p_object, tree);
    // Walking backwards frees descendants first: a root with children A and B, where A has child
    // A1, is collected as root, A, A1, B and freed as B, A1, A, root.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    {
        GameObject* object = *it;
        // These children were freed in earlier turns, so the stale pointers are dropped before
        // this object goes.
        object->GetTransform().m_children.clear();
        auto& owned = object->m_scene->m_objects;
        auto found =
            std::find_if(owned.begin(), owned.end(), [&](const auto& o) { return o.get() == object; });
        if (found != owned.end())
        {
            // Ownership is taken out of the list before the object is freed, so m_objects is
            // already consistent while destructors run.
            std::unique_ptr<GameObject> doomed = std::move(*found);
            owned.erase(found);
            doomed.reset();
        }
    }
}

void Engine::DestroyScene(Scene& p_scene)
{
    p_scene.m_loaded = false;
    // Objects created by OnDestroy callbacks of this scene are destroyed too.
    while (!p_scene.m_objects.empty())
    {
        // Children go with their roots. The roots are held as Refs because destroying one may run
        // callbacks that remove another.
        std::vector<Ref<GameObject>> roots;
        for (const auto& object : p_scene.m_objects)
            if (object->GetTransform().Parent() == nullptr)
                roots.emplace_back(object.get());
        for (auto& ref : roots)
            if (GameObject* root = ref.Get())
                DestroyNow(*root);
    }
    CompactRegistry();
}

void Engine::MoveToScene(GameObject& p_object, Scene& p_target)
{
    std::vector<GameObject*> tree;
    CollectTree(p_object, tree);
    for (GameObject* object : tree)
    {
        Scene& source = *object->m_scene;
        // Besides saving work, this makes source and target different vectors, so the push_back
        // below cannot invalidate the iterator found.
        if (&source == &p_target)
            continue;
        auto found = std::find_if(source.m_objects.begin(), source.m_objects.end(),
                                  [&](const auto& o) { return o.get() == object; });
        if (found == source.m_objects.end())
            continue;
        // Only the owning pointer moves; the object keeps its address, so existing pointers and
        // Refs to it remain good.
        p_target.m_objects.push_back(std::move(*found));
        source.m_objects.erase(found);
        object->m_scene = &p_target;
    }
}

void Engine::DontDestroyOnLoad(GameObject& p_object)
{
    GameObject& root = p_object.GetTransform().Root().GetGameObject();
    if (&root != &p_object)
        Log::Warning("DontDestroyOnLoad on \"", p_object.GetName(), "\" keeps its root \"", root.GetName(),
                     "\"");
    MoveToScene(root, *m_scenes.front());
}

GameObject* Engine::Find(const std::string& p_name) const
{
    // Scenes are searched in load order, the persistent one first, so with duplicate names the
    // earliest scene wins.
    for (const auto& scene : m_scenes)
        for (const auto& object : scene->m_objects)
            if (object->GetName() == p_name && !object->m_destroyPending && object->ActiveInHierarchy())
                return object.get();
    return nullptr;
}

} // namespace engine
