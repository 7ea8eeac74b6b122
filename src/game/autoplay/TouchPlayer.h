#pragma once
// A player that draws through the touch input: between two frames it looks at the action
// screen and moves one finger for the next frame, while a run is on and not paused.
#include "game/autoplay/TouchAction.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine
{
class Camera;
class Engine;
} // namespace engine

namespace game
{

class Run;

class TouchPlayer
{
  public:
    virtual ~TouchPlayer() = default;

    /// Called once between two frames: looks at the screen and returns the finger's moves for
    /// the next frame (none, or several in order: a long frame carries several moves of a
    /// moving finger). p_run is the run of the action screen now open (null: none, and the
    /// finger stays up); p_now is the real time in seconds.
    std::vector<TouchAction> Update(engine::Engine& p_engine, const Run* p_run, double p_now);

    /// Lifts the finger now when it is down, for a person's click in the window (it becomes
    /// touch 0 only once this finger is up); the moves to send, none when it is up.
    std::vector<TouchAction> GiveWay(engine::Engine& p_engine);

    /// Strokes begun so far.
    virtual int Strokes() const = 0;

  protected:
    /// Looks at what the camera shows; every frame, also while no run is on.
    virtual void Look(engine::Engine& p_engine, const Run& p_run, const engine::Camera& p_camera,
                      double p_now) = 0;
    /// The finger's moves while the run is on; p_frame is the time since the last call.
    virtual std::vector<TouchAction> Play(engine::Engine& p_engine, const engine::Camera& p_camera,
                                          double p_now, double p_frame) = 0;
    /// Lifts the finger when it is down (p_camera is null when there is none).
    virtual std::vector<TouchAction> Release(const engine::Camera* p_camera) = 0;
    /// The time of the last call of Update.
    double LastFrame() const { return m_lastFrame; }
    /// How many moves a finger that is moving makes in a frame of p_frame seconds: the
    /// platform sends a moving finger's position about every steady frame, so a long frame
    /// brings several.
    static int MovesInFrame(double p_frame)
    {
        return std::max(1, static_cast<int>(std::ceil(p_frame * MOVES_PER_SECOND - 1e-6)));
    }
    static constexpr double MOVES_PER_SECOND = 60.0;

  private:
    double m_lastFrame = -1.0;
};

} // namespace game
