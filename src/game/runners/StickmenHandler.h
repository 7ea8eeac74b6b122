#pragma once
// The runners of one run: the lead (followed by the camera, never destroyed) and the list of
// runners released by pods, with the counts the run controller draws its gauge, score and end
// of run from. Every runner is a child of this object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace game
{

class Stickman;

class StickmenHandler : public engine::Component
{
  public:
    Stickman* Lead() const { return m_Lead.Get(); }
    void SetLead(Stickman* p_lead) { m_Lead = p_lead; }
    /// Runners added since the run began; never falls during a run.
    int ReleasedStickmenCount() const { return m_ReleasedStickmenCount; }
    void SetReleasedStickmenCount(int p_value) { m_ReleasedStickmenCount = p_value; }
    /// Added less those that died before the goal (and less those Hide removed).
    int ActiveStickmenCount() const { return m_ActiveStickmenCount; }
    void SetActiveStickmenCount(int p_value) { m_ActiveStickmenCount = p_value; }
    /// Released runners still alive (the lead not counted).
    int AliveStickmenCount() const { return m_aliveStickmenCount; }
    /// The released runners still alive, in the order they were added.
    std::vector<Stickman*> Stickmen() const;

    /// Creates the lead from the current character's runner template at p_startPosition, as a
    /// child of this object. It stays stopped until StartStickmen.
    void PrepLead(engine::Vec3 p_startPosition);
    /// Adopts a runner just released by a pod: counts it, lets it pass through the other
    /// released runners, names it and makes it a child of this object.
    void Add(Stickman& p_stickman);
    /// A runner dies. The lead is stopped and hidden; a released runner is removed and
    /// destroyed, and counted down only while it is still listed.
    void SetDead(Stickman& p_stickman);
    void ReachGoal(Stickman& p_stickman);
    /// No released runner is alive (the lead is not considered).
    bool IsAllDead() const { return m_aliveStickmenCount <= 0; }
    /// The lead has died (a deadly object or the death zone): it can never reach the goal.
    bool IsLeadDead() const { return m_leadDead; }
    /// Begins the run: clears the list, starts the lead, zeroes the counts.
    void StartStickmen();
    /// Removes and destroys every listed runner; the lead is untouched.
    void Hide();
    /// Pauses or resumes the lead, then every listed runner.
    void Pause(bool p_value);

    /// The list exists from creation, so the run controller's start-up may use it at once.
    void Awake() override;

  private:
    engine::Ref<Stickman> m_Lead;
    int m_ReleasedStickmenCount = 0;
    int m_ActiveStickmenCount = 0;
    std::vector<engine::Ref<Stickman>> m_Stickmen;
    int m_aliveStickmenCount = 0;
    bool m_leadDead = false;
};

} // namespace game
