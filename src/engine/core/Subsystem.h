#pragma once
// An engine module (physics, input, animation, rendering, audio) that the frame loop drives.
// Each hook runs at its place in the frame; the defaults do nothing.

namespace engine
{

class Engine;

class Subsystem
{
  public:
    explicit Subsystem(Engine& p_engine) : m_engine(p_engine) {}
    virtual ~Subsystem() = default;
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;

    /// First thing in a frame: gather input.
    virtual void PollInput() {}
    /// Before the FixedUpdate of every component, in each fixed step.
    virtual void BeginFixedStep() {}
    /// After every component's FixedUpdate: advance the simulation by p_step seconds.
    virtual void FixedStep(double /*p_step*/) {}
    /// After FixedStep: deliver what the step recorded (trigger and contact events).
    virtual void DeliverFixedStepEvents() {}
    /// Once a frame after its fixed steps (also when there were none). p_alpha, from 0 to 1, is
    /// how far the frame's time has got from the last step towards the next one.
    virtual void EndFixedSteps(double /*p_alpha*/) {}
    /// After coroutines: advance animations by the frame's scaled time.
    virtual void Animate(float /*p_deltaTime*/) {}
    /// After LateUpdate: draw the frame.
    virtual void Render() {}
    /// After deferred destroys and scene loads: the frame is over.
    virtual void EndFrame() {}

  protected:
    Engine& m_engine;
};

} // namespace engine
