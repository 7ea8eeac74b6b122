/*
 * Collects a scene's parentless objects from its full list, leaving out those already waiting to
 * be destroyed.
 */
#include "engine/core/Scene.h"

namespace engine
{

std::vector<GameObject*> Scene::RootObjects() const
{
    std::vector<GameObject*> roots;
    for (const auto& object : m_objects)
        if (object->GetTransform().Parent() == nullptr && !object->IsDestroyPending())
            roots.push_back(object.get());
    return roots;
}

} // namespace engine
