#pragma once
// The drawing surface of the action screen: one finger's strokes become chalk lines. A touch
// that begins outside the UI starts a line, moving the finger far enough adds points, lifting
// it ends the line. Colours cycle per stroke. The surface owns its lines and removes each one
// once it has run empty; it is also the parent of the level and the background.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Gradient.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class ParticleSystem;
class Transform;
} // namespace engine

namespace game
{

class Level;
class Line;

class WorldCanvas : public engine::Component
{
  public:
    enum class CanvasState : std::int32_t
    {
        IDLE = 0,
        DRAWING = 1,
    };

    /// Where a stroke's input comes from: touch 0 on a device, the primary mouse button on
    /// the desktop (the mouse standing in for touch 0).
    enum class InputRoad
    {
        Touch,
        Mouse
    };

    // Content.
    /// Template of every line.
    std::string m_lineTemplate = "Drawing/Line";
    engine::Ref<engine::Animator> m_tapAnim;
    engine::Ref<engine::Transform> m_inParticleHolder;
    std::vector<engine::Ref<engine::Transform>> m_outParticleHolders;
    /// The pen effect; the parent of the first one follows the finger.
    std::vector<engine::Ref<engine::ParticleSystem>> m_particles;
    /// One per colour; its length is the length of the colour cycle.
    std::vector<engine::Ref<engine::ParticleSystem>> m_colorParticles;
    std::vector<engine::Gradient> m_colors;
    InputRoad m_inputRoad = InputRoad::Touch;

    /// Stores the level and enables the surface.
    void SetLevel(Level* p_level);
    /// Whether the enabled surface reads strokes. The run switches it off while its level
    /// loads and on when the run begins; a surface without a run reads them at once.
    void SetReadsStrokes(bool p_value) { m_readsStrokes = p_value; }
    bool ReadsStrokes() const { return m_readsStrokes; }
    /// The three stroke steps; points are in screen pixels.
    void OnBeginDrawing(engine::Vec2 p_touchPoint);
    void OnContinueDrawing(engine::Vec2 p_touchPoint);
    void OnEndDrawing();
    /// Starts a new line at a world point.
    void CreateNewPoint(engine::Vec2 p_point);
    /// Ends the stroke in progress (or, while idle, just advances the colour).
    void ForceEnd() { OnEndDrawing(); }
    /// Pauses or resumes the ageing of every line (and of lines begun while paused); the
    /// stroke in progress goes on.
    void Pause(bool p_value);
    /// Whether the screen point is free of ramps.
    bool IsSpaceEmpty(engine::Vec2 p_touchPoint) const;

    CanvasState State() const { return m_State; }
    int CurrentColor() const { return m_currentColor; }
    Line* CurrentLine() const { return m_currentLine.Get(); }
    std::vector<Line*> Lines() const;

    void Start() override;
    /// The input step, then the clean-up of empty lines.
    void Update() override;

  private:
    engine::Vec2 ScreenToWorld(engine::Vec2 p_screen) const;
    void ReadTouch();
    void ReadMouse();
    void MovePen(engine::Vec2 p_world);
    void CleanUp();

    CanvasState m_State = CanvasState::IDLE;
    std::vector<engine::Ref<Line>> m_lines;
    engine::Ref<Line> m_currentLine;
    int m_currentColor = 0;
    float m_LineDistanceTreshold = 1.0f;
    engine::Ref<Level> m_Level;
    bool m_isPaused = false;
    bool m_readsStrokes = true;
};

} // namespace game
