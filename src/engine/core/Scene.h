#pragma once
// A loaded scene: its index, name and the objects it owns.
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

enum class LoadSceneMode
{
    Single,
    Additive
};

class Scene
{
  public:
    /// Index of the persistent scene that holds objects kept across loads.
    static constexpr int PERSISTENT_INDEX = -2;

    Scene(int p_index, std::string p_name) : m_index(p_index), m_name(std::move(p_name)) {}

    int Index() const { return m_index; }
    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    /// Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return m_objects.size(); }

  private:
    friend class Engine;
    friend class Transform;

    int m_index;
    std::string m_name;
    bool m_loaded = true;
    std::vector<std::unique_ptr<GameObject>> m_objects; // every object of the scene, children too
};

} // namespace engine
