#pragma once
// Frame and physics time as components see it.

namespace engine
{

class Time
{
  public:
    static constexpr double FIXED_STEP = 0.02;
    /// Slack for comparing engine times that were summed from steps (a delay due "now" fires now).
    static constexpr double STEP_EPSILON = 1e-9;
    /// A frame longer than this counts as this long (and runs at most this many fixed steps).
    static constexpr double MAXIMUM_DELTA = 0.1;
    /// The fastest fast-forward: whole frames run for each frame the window shows.
    static constexpr int MAXIMUM_SPEED = 3;

    /// Scaled seconds of this frame; inside FixedUpdate and physics callbacks, the fixed step.
    float DeltaTime() const { return m_inFixedStep ? static_cast<float>(FIXED_STEP) : m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float FixedDeltaTime() const { return static_cast<float>(FIXED_STEP); }
    /// Scaled seconds since start; inside fixed steps, the time of the step.
    double TimeSinceStart() const { return m_inFixedStep ? m_fixedTime : m_time; }
    double UnscaledTime() const { return m_unscaledTime; }
    double FixedTime() const { return m_fixedTime; }
    /// Unscaled, from the frame clock (deterministic in headless runs).
    double RealtimeSinceStartup() const { return m_unscaledTime; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float p_scale) { m_timeScale = p_scale < 0.0f ? 0.0f : p_scale; }
    /// Fast-forward: how many whole frames (each with its own fixed steps of FIXED_STEP) the
    /// window runs for each frame it shows, 1 to MAXIMUM_SPEED. No step gets longer, so a run
    /// goes the same way at every speed. Loading a scene sets it back to 1.
    int Speed() const { return m_speed; }
    void SetSpeed(int p_speed)
    {
        m_speed = p_speed < 1 ? 1 : (p_speed > MAXIMUM_SPEED ? MAXIMUM_SPEED : p_speed);
    }
    /// Number of the frame in progress (1 in the first frame); between frames, the last one.
    long FrameCount() const { return m_frameCount; }
    bool InFixedStep() const { return m_inFixedStep; }
    /// How far this frame has come from the last fixed step towards the next (0 to 1): bodies
    /// that interpolate are drawn that far between their last two steps.
    float FixedStepAlpha() const { return m_fixedAlpha; }

    /// Everything the clock carries from frame to frame. A replay starts from the clock of
    /// its first frame, so that its fixed steps fall where the recorded ones did.
    struct Clock
    {
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double fixedAccumulator = 0.0;
        float timeScale = 1.0f;
        long frameCount = 0;
    };
    Clock GetClock() const
    {
        return {m_time, m_unscaledTime, m_fixedTime, m_fixedAccumulator, m_timeScale, m_frameCount};
    }
    /// Only between frames.
    void SetClock(const Clock& p_clock)
    {
        m_time = p_clock.time;
        m_unscaledTime = p_clock.unscaledTime;
        m_fixedTime = p_clock.fixedTime;
        m_fixedAccumulator = p_clock.fixedAccumulator;
        SetTimeScale(p_clock.timeScale);
        m_frameCount = p_clock.frameCount;
    }

  private:
    friend class Engine;

    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    double m_fixedAccumulator = 0.0;
    float m_timeScale = 1.0f;
    long m_frameCount = 0;
    int m_speed = 1;
    bool m_inFixedStep = false;
    float m_fixedAlpha = 0.0f;
};

} // namespace engine
