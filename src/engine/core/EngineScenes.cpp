/*
 * Records scene load and unload requests and carries them out together in ProcessSceneChanges,
 * unloads before loads. Each load makes a scene, runs its registered builder in construction mode,
 * marks the operation done, tells the listeners and then flushes destroys. Requests made while
 * this runs wait for the next call, because the pending lists are swapped out first.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

// Numbered scenes: loads and unloads, applied between frames, and the loaded notification.

namespace engine
{

void Engine::RegisterScene(int p_index, const std::string& p_name, SceneBuilder p_builder)
{
    m_sceneRegistry[p_index] = SceneEntry{p_name, std::move(p_builder)};
}

void Engine::LoadScene(int p_index, LoadSceneMode p_mode)
{
    LoadSceneAsync(p_index, p_mode);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int p_index, LoadSceneMode p_mode)
{
    // An unknown index fails here, at the caller, which lets ProcessSceneChanges look the entry up
    // with at().
    if (m_sceneRegistry.count(p_index) == 0)
        throw std::out_of_range("no scene with index " + std::to_string(p_index));
    auto operation = std::make_shared<AsyncOperation>();
    m_pendingLoads.push_back({p_index, p_mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(int p_index)
{
    auto operation = std::make_shared<AsyncOperation>();
    m_pendingUnloads.push_back({p_index, operation});
    return operation;
}

std::vector<Scene*> Engine::LoadedScenes() const
{
    std::vector<Scene*> scenes;
    for (const auto& scene : m_scenes)
        scenes.push_back(scene.get());
    return scenes;
}

Scene* Engine::GetSceneByIndex(int p_index) const
{
    // If the same index was loaded additively twice, the older scene is returned.
    for (const auto& scene : m_scenes)
        if (scene->Index() == p_index)
            return scene.get();
    return nullptr;
}

void Engine::ProcessSceneChanges()
{
    auto removeScene = [this](Scene* p_scene)
    {
        DestroyScene(*p_scene);
        // Read after DestroyScene, whose callbacks may have changed the active scene.
        bool wasActive = m_activeScene == p_scene;
        std::erase_if(m_scenes, [&](const auto& s) { return s.get() == p_scene; });
        if (wasActive)
        {
            // With just the persistent scene left, an empty "Untitled" scene is added, so new
            // objects do not land in the persistent one.
            if (m_scenes.size() < 2)
                m_scenes.push_back(std::make_unique<Scene>(-1, "Untitled"));
            m_activeScene = m_scenes.back().get();
        }
    };

    std::vector<PendingUnload> unloads;
    unloads.swap(m_pendingUnloads);
    for (auto& unload : unloads)
    {
        if (Scene* scene = GetSceneByIndex(unload.index);
            scene != nullptr && scene->Index() != Scene::PERSISTENT_INDEX)
            removeScene(scene);
        // Also set when no such scene was loaded, so whoever waits on the operation is not left
        // hanging.
        unload.operation->isDone = true;
    }

    std::vector<PendingLoad> loads;
    loads.swap(m_pendingLoads);
    for (auto& load : loads)
    {
        const SceneEntry& entry = m_sceneRegistry.at(load.index);
        if (load.mode == LoadSceneMode::Single)
        {
            m_time.SetSpeed(1); // fast-forward belongs to the screen that asked for it
            // Gathered first, because erasing from m_scenes would upset a loop running over it.
            std::vector<Scene*> doomed;
            for (auto& scene : m_scenes)
                if (scene->Index() != Scene::PERSISTENT_INDEX)
                    doomed.push_back(scene.get());
            for (Scene* scene : doomed)
            {
                DestroyScene(*scene);
                std::erase_if(m_scenes, [&](const auto& s) { return s.get() == scene; });
            }
        }
        m_scenes.push_back(std::make_unique<Scene>(load.index, entry.name));
        Scene& scene = *m_scenes.back();
        Scene* previousActive = load.mode == LoadSceneMode::Additive ? m_activeScene : nullptr;
        // The new scene is active while its builder and the Awakes run, so objects created without
        // a parent land in it. An additive load then gives the role back to the previous scene; a
        // single load keeps it.
        m_activeScene = &scene;
        BeginConstruction();
        try
        {
            entry.builder(*this, scene);
        }
        catch (...)
        {
            EndConstruction();
            HandleCallbackError("scene build");
        }
        // After a builder that threw, the catch block has already brought the depth back to 0, and
        // a second decrement would make it negative.
        if (m_constructionDepth > 0)
            EndConstruction();
        if (previousActive != nullptr)
            m_activeScene = previousActive;
        load.operation->isDone = true;

        std::erase_if(m_listeners, [](const Listener& l) { return l.owned && l.owner.expired(); });
        // A copy, so callbacks can add or remove listeners; one added now first hears of the next
        // load.
        std::vector<Listener> listeners = m_listeners;
        for (auto& listener : listeners)
        {
            // An earlier listener in this loop may have destroyed the owner of this one.
            if (listener.owned && listener.owner.expired())
                continue;
            Guard("scene loaded", [&] { listener.callback(scene, load.mode); });
        }
        FlushDestroys();
    }
    CompactRegistry();
}

int Engine::AddSceneLoadedListener(SceneLoadedListener p_listener, const Object* p_owner)
{
    // The owned flag is needed because an empty weak_ptr also reports expired; without it,
    // listeners that have no owner would be dropped at the next load.
    Listener listener{m_nextListenerId++, std::move(p_listener), p_owner != nullptr, {}};
    if (p_owner != nullptr)
        listener.owner = p_owner->LifeToken();
    m_listeners.push_back(std::move(listener));
    return m_listeners.back().id;
}

void Engine::RemoveSceneLoadedListener(int p_id)
{
    std::erase_if(m_listeners, [p_id](const Listener& l) { return l.id == p_id; });
}

} // namespace engine
