#pragma once
// A level being made in the editor: a Stage changed one step at a time, each step undoable.
// Positions snap to half cells; there is at most one start (placing another moves it); the
// star targets stay in order (one <= two <= three) and at least 1.
#include "engine/core/Math.h"
#include "game/level/Stage.h"

#include <array>
#include <string>
#include <vector>

namespace game
{

class LevelDraft
{
  public:
    /// The kinds of object the editor places, in palette order.
    static constexpr std::array<const char*, 5> TYPES{"start", "pod", "platform", "blackhole", "bomb"};
    static constexpr float SNAP = 0.5f;
    static constexpr float MIN_WIDTH = 12.0f;
    static constexpr float MAX_WIDTH = 400.0f;
    static constexpr float MIN_HEIGHT = 6.0f;
    static constexpr float MAX_HEIGHT = 30.0f;
    /// Steps kept for undo; the oldest go first.
    static constexpr std::size_t MAX_UNDO = 200;

    /// A fresh level: 40 x 12 cells, a start near the left edge, targets 1/2/3.
    LevelDraft();
    /// Edits p_stage (an absent object list reads as empty; objects of other types and children
    /// are kept as they are).
    explicit LevelDraft(Stage p_stage);

    const Stage& GetStage() const { return m_stage; }
    const std::vector<Object>& Objects() const { return *m_stage.objects; }
    static bool IsPlaceable(const std::string& p_type);
    static engine::Vec2 Snap(engine::Vec2 p_grid);
    /// p_grid snapped and kept inside the level (0 to width, 0.5 to height).
    engine::Vec2 Clamp(engine::Vec2 p_grid) const;

    /// Places an object of p_type at p_grid (snapped); the index it has. A start moves the one
    /// there is. -1 (and nothing changes) for a type the editor does not place.
    int Place(const std::string& p_type, engine::Vec2 p_grid);
    /// The object nearest p_grid within p_reach cells, or -1.
    int Find(engine::Vec2 p_grid, float p_reach = 0.8f) const;
    /// Moves object p_index to p_grid (snapped). A drag calls it every frame: only the first
    /// move after BeginDrag is an undo step.
    bool Move(int p_index, engine::Vec2 p_grid);
    void BeginDrag() { m_dragStepTaken = false; }
    bool Remove(int p_index);
    /// Width and height in cells, kept within the limits above; objects past the new right edge
    /// or top stay where they are (the proof shows what that does).
    void SetSize(float p_width, float p_height);
    /// Sets the targets, lifting two and three so they stay in order.
    void SetTargets(int p_one, int p_two, int p_three);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();

    int Count(const std::string& p_type) const;
    /// What keeps the level from being played: no start, no pods. Empty when it can be.
    std::vector<std::string> Problems() const;
    /// Targets a proof that brought p_score runners to the goal supports: three stars at that
    /// score, two and one at about 70% and 40% of it (at least 1, in order). The current
    /// targets when p_score is 0.
    std::array<int, 3> TargetsFor(int p_score) const;

  private:
    void Step();

    Stage m_stage;
    std::vector<Stage> m_undo;
    std::vector<Stage> m_redo;
    bool m_dragStepTaken = false;
};

} // namespace game
