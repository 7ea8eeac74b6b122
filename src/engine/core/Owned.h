#pragma once
// Game-wide state owned by one engine: an object of the game's (its progress store, its tuning
// settings, its analytics wrapper) kept as a subsystem, so it lives and dies with that engine and
// a second engine in the same process has its own.
//
// The game's Instance accessors take the engine whose object they hand on (a component passes
// GetEngine(), a command the engine it made). That engine is always at hand where the game runs,
// and it says plainly which state is meant: there is no "current engine" to set and restore
// around callbacks, nothing a call made between frames (a test, a tool) could find unset, and
// two engines on two threads each reach only their own.
#include "engine/core/Engine.h"
#include "engine/core/Subsystem.h"

namespace engine
{

/// Holds one T, made from the engine (T(Engine&)) on the first GetOwned<T>. Destroyed with the
/// other subsystems, after every scene: components may still reach it from OnDestroy.
template <typename T> class Owned : public Subsystem
{
  public:
    explicit Owned(Engine& p_engine) : Subsystem(p_engine), m_value(p_engine) {}
    T& Get() { return m_value; }

  private:
    T m_value;
};

/// The engine's T, made on first request.
template <typename T> T& GetOwned(Engine& p_engine)
{
    return p_engine.GetSubsystem<Owned<T>>().Get();
}

/// The one component of type T an engine keeps for the whole run (the game context, the screen
/// and sound managers, the run controller): claimed in Awake, given up in OnDestroy. Holds no
/// ownership; the component belongs to its scene as every other.
template <typename T> class SoleInstance : public Subsystem
{
  public:
    explicit SoleInstance(Engine& p_engine) : Subsystem(p_engine) {}
    /// True when p_candidate is (now) the instance; false when another one holds the place.
    bool Claim(T& p_candidate)
    {
        if (m_instance != nullptr && m_instance != &p_candidate)
            return false;
        m_instance = &p_candidate;
        return true;
    }
    /// Puts p_newest in the place over any instance (the run controller: the newest one counts).
    void Replace(T& p_newest) { m_instance = &p_newest; }
    /// Empties the place if p_leaving holds it.
    void Release(const T& p_leaving)
    {
        if (m_instance == &p_leaving)
            m_instance = nullptr;
    }

    /// The engine's instance, or nullptr when none has claimed the place.
    static T* Of(const Engine& p_engine)
    {
        const SoleInstance* place = p_engine.FindSubsystem<SoleInstance>();
        return place != nullptr ? place->m_instance : nullptr;
    }

  private:
    T* m_instance = nullptr;
};

} // namespace engine
