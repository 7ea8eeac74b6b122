#include "game/level/PlatformRow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"

#include <cmath>
#include <vector>

namespace game
{

namespace
{
// Cells closer than this to a grid step apart count as neighbours.
constexpr float PLACE_TOLERANCE = 0.01f;
} // namespace

void PlatformRow::Start()
{
    if (m_cellCount == 0)
        return;
    engine::Transform* parent = GetTransform().Parent();
    if (parent == nullptr)
        return;
    // Every cell on the same parent, found by where it sits.
    std::vector<PlatformRow*> cells;
    for (engine::Transform* child : parent->Children())
        if (auto* cell = child->GetComponent<PlatformRow>();
            cell != nullptr && cell != this && cell->m_cellCount > 0)
            cells.push_back(cell);
    engine::Vec3 at = GetTransform().Position();
    auto cellAt = [&](float p_x) -> PlatformRow*
    {
        for (PlatformRow* cell : cells)
        {
            engine::Vec3 other = cell->GetTransform().Position();
            if (std::fabs(other.x - p_x) < PLACE_TOLERANCE && std::fabs(other.y - at.y) < PLACE_TOLERANCE)
                return cell;
        }
        return nullptr;
    };
    if (cellAt(at.x - m_CellSize) != nullptr)
        return; // the row's head gathers this cell
    int count = 1;
    while (PlatformRow* next = cellAt(at.x + static_cast<float>(count) * m_CellSize))
    {
        next->JoinRow();
        ++count;
    }
    SpanCells(count);
}

void PlatformRow::JoinRow()
{
    m_cellCount = 0;
    if (m_Body)
        m_Body->SetEnabled(false);
    if (m_Surface)
        m_Surface->SetEnabled(false);
}

void PlatformRow::SpanCells(int p_cells)
{
    m_cellCount = p_cells;
    float width = m_CellSize * static_cast<float>(p_cells);
    float centre = (width - m_CellSize) * 0.5f;
    if (m_Body)
    {
        engine::Vec2 size = m_Body->Size();
        m_Body->SetSize({width, size.y});
        m_Body->SetOffset({centre, m_Body->Offset().y});
    }
    if (m_Surface && m_Surface->Points().size() >= 2)
    {
        // The surface's far end moves to the row's end; a lip at its front stays where it is.
        std::vector<engine::Vec2> points = m_Surface->Points();
        points.back().x += width - m_CellSize;
        m_Surface->SetPoints(points);
    }
}

} // namespace game
