/*
 * Turns one pointer's input into a series of Line objects. Update reads touch or mouse, and a
 * two-state machine passes the positions to the begin, continue and end steps. Lines age and empty
 * by themselves, after which CleanUp destroys their objects, so a stored line reference can be
 * null and is checked before use. m_currentColor indexes the gradients, the colour particles and
 * the out-particle holders alike, and moves on when a stroke ends.
 */
#include "game/drawing/WorldCanvas.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameSettings.h"
#include "game/drawing/Line.h"
#include "game/level/Level.h"

#include <stdexcept>

namespace game
{

void WorldCanvas::Start()
{
    m_State = CanvasState::IDLE;
    m_LineDistanceTreshold = GameSettings::Instance(GetEngine()).m_LineDistanceTreshold;
    m_lines.clear();
    m_currentColor = 0;
}

void WorldCanvas::SetLevel(Level* p_level)
{
    m_Level = p_level;
    SetEnabled(true);
}

std::vector<Line*> WorldCanvas::Lines() const
{
    std::vector<Line*> result;
    for (const auto& line : m_lines)
        if (Line* live = line.Get())
            result.push_back(live);
    return result;
}

engine::Vec2 WorldCanvas::ScreenToWorld(engine::Vec2 p_screen) const
{
    engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (camera == nullptr)
        throw std::runtime_error("drawing needs a main camera");
    return camera->ScreenToWorldPoint({p_screen.x, p_screen.y, 0.0f}).XY();
}

void WorldCanvas::Update()
{
    // While strokes are not read the clean-up waits too, so emptied lines stay until reading
    // resumes.
    if (!m_readsStrokes)
        return;
    if (m_inputRoad == InputRoad::Touch)
        ReadTouch();
    else
        ReadMouse();
    CleanUp();
}

void WorldCanvas::ReadTouch()
{
    const engine::Input& input = GetEngine().GetSubsystem<engine::Input>();
    if (m_State == CanvasState::IDLE)
    {
        // Only the frame in which the touch begins can start a stroke: a finger that began on the
        // UI and slid off it, or is still down after ForceEnd, draws nothing until it touches down
        // anew.
        if (input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began &&
            !GetEngine().GetSubsystem<engine::ui::UiSystem>().IsPointerOverUi())
            OnBeginDrawing(input.GetTouch(0).position);
    }
    else if (input.TouchCount() == 0)
        OnEndDrawing();
    else
    {
        const engine::Touch& touch = input.GetTouch(0);
        // Every position in moves is passed on, so a fast drag keeps its bends. A resting finger
        // is passed on as well, because its line may have run empty and need a successor.
        if (touch.phase == engine::TouchPhase::Moved)
            for (engine::Vec2 point : touch.moves)
                OnContinueDrawing(point);
        else if (touch.phase == engine::TouchPhase::Stationary)
            OnContinueDrawing(touch.position);
        else
            OnEndDrawing();
    }
}

void WorldCanvas::ReadMouse()
{
    const engine::Input& input = GetEngine().GetSubsystem<engine::Input>();
    if (m_State == CanvasState::IDLE)
    {
        if (input.GetMouseButtonDown(0) &&
            !GetEngine().GetSubsystem<engine::ui::UiSystem>().IsPointerOverUi())
            OnBeginDrawing(input.MousePosition());
    }
    else if (input.GetMouseButton(0))
        OnContinueDrawing(input.MousePosition());
    else
        OnEndDrawing();
}

void WorldCanvas::CleanUp()
{
    // Backwards, so that an erase shifts only entries already visited.
    for (size_t i = m_lines.size(); i-- > 0;)
    {
        Line* line = m_lines[i].Get();
        if (line != nullptr && !line->IsEmpty())
            continue;
        // This can be the line still being drawn; OnContinueDrawing then finds no line and starts
        // another.
        if (line != nullptr)
            GetEngine().Destroy(line->GetGameObject());
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void WorldCanvas::OnBeginDrawing(engine::Vec2 p_touchPoint)
{
    m_State = CanvasState::DRAWING;
    engine::Vec2 world = ScreenToWorld(p_touchPoint);
    engine::Vec3 at{world.x, world.y, 0.0f};
    if (m_inParticleHolder)
        m_inParticleHolder->SetPosition(at);
    if (m_tapAnim)
    {
        m_tapAnim->GetTransform().SetPosition(at);
        m_tapAnim->SetTrigger("Start");
    }
    // The pen starts where the finger is, not where the last stroke ended.
    MovePen(world);
    for (auto& system : m_particles)
        if (system)
            system->Play();
    if (m_currentColor < static_cast<int>(m_colorParticles.size()))
        if (auto* system = m_colorParticles[static_cast<size_t>(m_currentColor)].Get())
            system->Play();
    CreateNewPoint(world);
}

void WorldCanvas::CreateNewPoint(engine::Vec2 p_point)
{
    // Read again for each line, so a changed setting applies from the next line on.
    m_LineDistanceTreshold = GameSettings::Instance(GetEngine()).m_LineDistanceTreshold;
    engine::GameObject& object = GetEngine().Instantiate(m_lineTemplate, &GetTransform(), true);
    Line* line = object.GetComponent<Line>();
    if (line == nullptr)
        throw std::runtime_error("line template '" + m_lineTemplate + "' has no Line");
    m_currentLine = line;
    line->AddPoint({p_point.x, p_point.y, 0.0f});
    // The colour lists are separate and may differ in length, so each is checked against the index
    // on its own.
    size_t colour = static_cast<size_t>(m_currentColor);
    if (colour < m_colors.size())
        line->SetColor(m_colors[colour]);
    if (colour < m_outParticleHolders.size())
        line->SetOutParticle(m_outParticleHolders[colour].Get());
    line->Pause(m_isPaused);
    m_lines.emplace_back(line);
}

void WorldCanvas::OnContinueDrawing(engine::Vec2 p_touchPoint)
{
    engine::Vec2 world = ScreenToWorld(p_touchPoint);
    Line* line = m_currentLine.Get();
    // The colour stays the same here, since only OnEndDrawing advances it.
    if (line == nullptr || line->IsEmpty())
    {
        // The line ran empty under a finger held still longer than its lifetime: the stroke
        // goes on with a fresh line from where the finger is now.
        CreateNewPoint(world);
        return;
    }
    engine::Vec3 last = line->GetLastPoint();
    // Measured from the last accepted point, so slow movement adds up. With a threshold of 1 and
    // that point at (0, 0), a finger at (0.6, 0) adds nothing, and at (1.2, 0) it adds points at x
    // = 0.3, 0.6, 0.9 and 1.2.
    if (engine::Vec2::Distance(world, last.XY()) <= m_LineDistanceTreshold)
        return;
    MovePen(world);
    line->AddPoint({world.x, world.y, 0.0f});
}

void WorldCanvas::MovePen(engine::Vec2 p_world)
{
    if (!m_particles.empty() && m_particles[0])
        if (engine::Transform* pen = m_particles[0]->GetTransform().Parent())
            pen->SetPosition({p_world.x, p_world.y, 0.0f});
}

void WorldCanvas::OnEndDrawing()
{
    m_State = CanvasState::IDLE;
    for (auto& system : m_particles)
        if (system)
            system->Stop();
    // Has to come before the index moves on, or the next colour's system would be stopped instead
    // of this one.
    if (m_currentColor < static_cast<int>(m_colorParticles.size()))
        if (auto* system = m_colorParticles[static_cast<size_t>(m_currentColor)].Get())
            system->Stop();
    if (Line* line = m_currentLine.Get())
        line->End();
    m_currentLine.Reset();
    ++m_currentColor;
    // With three colour particle systems the index runs 0, 1, 2, 0; with none it stays 0.
    if (m_currentColor >= static_cast<int>(m_colorParticles.size()))
        m_currentColor = 0;
}

void WorldCanvas::Pause(bool p_value)
{
    m_isPaused = p_value;
    for (Line* line : Lines())
        line->Pause(p_value);
}

bool WorldCanvas::IsSpaceEmpty(engine::Vec2 p_touchPoint) const
{
    Level* level = m_Level.Get();
    // Without a level every point counts as free, and no camera is needed.
    return level == nullptr || level->IsSpaceEmpty(ScreenToWorld(p_touchPoint));
}

} // namespace game
