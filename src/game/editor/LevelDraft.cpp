#include "game/editor/LevelDraft.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
Object MakeObject(const std::string& p_type, engine::Vec2 p_grid)
{
    Object object;
    object.type = p_type;
    object.position = Position{p_grid.x, p_grid.y};
    return object;
}
} // namespace

LevelDraft::LevelDraft()
{
    m_stage.id = 1;
    m_stage.oneStar = 1;
    m_stage.twoStar = 2;
    m_stage.threeStar = 3;
    m_stage.width = 40.0f;
    m_stage.height = 12.0f;
    m_stage.objects = std::vector<Object>{MakeObject("start", {1.0f, 0.5f})};
}

LevelDraft::LevelDraft(Stage p_stage) : m_stage(std::move(p_stage))
{
    if (!m_stage.objects)
        m_stage.objects.emplace();
}

bool LevelDraft::IsPlaceable(const std::string& p_type)
{
    return std::find(TYPES.begin(), TYPES.end(), p_type) != TYPES.end();
}

engine::Vec2 LevelDraft::Snap(engine::Vec2 p_grid)
{
    return {std::round(p_grid.x / SNAP) * SNAP, std::round(p_grid.y / SNAP) * SNAP};
}

engine::Vec2 LevelDraft::Clamp(engine::Vec2 p_grid) const
{
    engine::Vec2 snapped = Snap(p_grid);
    return {std::clamp(snapped.x, 0.0f, std::max(m_stage.width, 0.0f)),
            std::clamp(snapped.y, SNAP, std::max(m_stage.height, SNAP))};
}

void LevelDraft::Step()
{
    m_undo.push_back(m_stage);
    if (m_undo.size() > MAX_UNDO)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
}

int LevelDraft::Place(const std::string& p_type, engine::Vec2 p_grid)
{
    if (!IsPlaceable(p_type))
        return -1;
    engine::Vec2 at = Clamp(p_grid);
    std::vector<Object>& objects = *m_stage.objects;
    if (p_type == "start")
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].type == "start")
            {
                Step();
                objects[i].position = Position{at.x, at.y};
                return static_cast<int>(i);
            }
    Step();
    objects.push_back(MakeObject(p_type, at));
    return static_cast<int>(objects.size()) - 1;
}

int LevelDraft::Find(engine::Vec2 p_grid, float p_reach) const
{
    int best = -1;
    float bestDistance = p_reach * p_reach;
    const std::vector<Object>& objects = *m_stage.objects;
    // The last drawn lies on top: on a tie it is the one found.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (!objects[i].position || !objects[i].type || !IsPlaceable(*objects[i].type))
            continue;
        float dx = objects[i].position->x - p_grid.x;
        float dy = objects[i].position->y - p_grid.y;
        float distance = dx * dx + dy * dy;
        if (distance <= bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool LevelDraft::Move(int p_index, engine::Vec2 p_grid)
{
    std::vector<Object>& objects = *m_stage.objects;
    if (p_index < 0 || static_cast<size_t>(p_index) >= objects.size())
        return false;
    engine::Vec2 at = Clamp(p_grid);
    Object& object = objects[static_cast<size_t>(p_index)];
    if (object.position && object.position->x == at.x && object.position->y == at.y)
        return true;
    if (!m_dragStepTaken)
    {
        Step();
        m_dragStepTaken = true;
    }
    object.position = Position{at.x, at.y};
    return true;
}

bool LevelDraft::Remove(int p_index)
{
    std::vector<Object>& objects = *m_stage.objects;
    if (p_index < 0 || static_cast<size_t>(p_index) >= objects.size())
        return false;
    Step();
    objects.erase(objects.begin() + p_index);
    return true;
}

void LevelDraft::SetSize(float p_width, float p_height)
{
    float width = std::clamp(std::round(p_width), MIN_WIDTH, MAX_WIDTH);
    float height = std::clamp(std::round(p_height), MIN_HEIGHT, MAX_HEIGHT);
    if (width == m_stage.width && height == m_stage.height)
        return;
    Step();
    m_stage.width = width;
    m_stage.height = height;
}

void LevelDraft::SetTargets(int p_one, int p_two, int p_three)
{
    int one = std::max(p_one, 1);
    int two = std::max(p_two, one);
    int three = std::max(p_three, two);
    if (one == m_stage.oneStar && two == m_stage.twoStar && three == m_stage.threeStar)
        return;
    Step();
    m_stage.oneStar = one;
    m_stage.twoStar = two;
    m_stage.threeStar = three;
}

bool LevelDraft::Undo()
{
    if (m_undo.empty())
        return false;
    m_redo.push_back(std::move(m_stage));
    m_stage = std::move(m_undo.back());
    m_undo.pop_back();
    return true;
}

bool LevelDraft::Redo()
{
    if (m_redo.empty())
        return false;
    m_undo.push_back(std::move(m_stage));
    m_stage = std::move(m_redo.back());
    m_redo.pop_back();
    return true;
}

int LevelDraft::Count(const std::string& p_type) const
{
    return m_stage.getTotalObjects(p_type);
}

std::vector<std::string> LevelDraft::Problems() const
{
    std::vector<std::string> problems;
    if (Count("start") == 0)
        problems.push_back("place a start");
    if (Count("pod") == 0)
        problems.push_back("place a pod: its runner is the score");
    return problems;
}

std::array<int, 3> LevelDraft::TargetsFor(int p_score) const
{
    if (p_score <= 0)
        return {m_stage.oneStar, m_stage.twoStar, m_stage.threeStar};
    int three = p_score;
    int two = std::clamp(static_cast<int>(std::ceil(p_score * 0.7)), 1, three);
    int one = std::clamp(static_cast<int>(std::ceil(p_score * 0.4)), 1, two);
    return {one, two, three};
}

} // namespace game
