#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/AutoPlayerTuning.h"

#include <algorithm>
#include <cmath>

// The path the automatic player plans: the places it must be at a height (rows of blocks, pods),
// the bridges over short gaps between them, and its height anywhere along the way.

namespace game
{

using namespace auto_player;

// The known blocks and active pods, and the posts, as the player has had time to see them.
void AutoPlayer::GatherKnown(double p_now, std::vector<engine::Vec2>& p_blocks,
                             std::vector<engine::Vec2>& p_pods)
{
    auto known = [&](const Seen& p_seen)
    { return p_seen.present && p_seen.firstSeen <= p_now - m_settings.reactionSeconds + 1e-9; };
    m_posts.clear();
    for (const auto& [key, seen] : m_seen)
    {
        if (!known(seen))
            continue;
        if (seen.kind == Kind::Block)
            p_blocks.push_back(seen.position);
        else if (seen.kind == Kind::Pod && seen.active)
            p_pods.push_back(seen.position);
        else if (seen.kind == Kind::Post)
            m_posts.push_back({seen.position.x - seen.size.x * 0.5f, seen.position.x + seen.size.x * 0.5f,
                               seen.position.y - seen.size.y * 0.5f, seen.position.y + seen.size.y * 0.5f});
    }
}

// Rows of touching blocks, each with its top and underside.
std::vector<AutoPlayer::Row> AutoPlayer::RowsOf(std::vector<engine::Vec2> p_blocks)
{
    std::sort(p_blocks.begin(), p_blocks.end(),
              [](engine::Vec2 p_a, engine::Vec2 p_b)
              { return Key(p_a.y) != Key(p_b.y) ? p_a.y < p_b.y : p_a.x < p_b.x; });
    std::vector<Row> rows;
    for (engine::Vec2 block : p_blocks)
    {
        if (!rows.empty() && Key(rows.back().top - HALF_CELL) == Key(block.y) &&
            block.x - HALF_CELL - rows.back().right < 0.3f)
        {
            rows.back().right = block.x + HALF_CELL;
            continue;
        }
        rows.push_back({block.x - HALF_CELL, block.x + HALF_CELL, block.y + HALF_CELL, block.y - HALF_CELL});
    }
    return rows;
}

// The stretches the path must be at a height: low rows, rows with a pod on top, pods in the air,
// and then any row the path would run into, so runners never meet a block's side.
void AutoPlayer::PlaceFeatures(std::vector<Row>& p_rows, const std::vector<engine::Vec2>& p_pods)
{
    m_features.clear();
    for (Row& row : p_rows)
    {
        bool low = row.bottom < m_floorTop + HEADROOM;
        bool podOnTop = std::any_of(p_pods.begin(), p_pods.end(),
                                    [&](engine::Vec2 p_pod)
                                    {
                                        return p_pod.x >= row.left - 0.3f && p_pod.x <= row.right + 0.3f &&
                                               p_pod.y >= row.top && p_pod.y <= row.top + POD_REACH;
                                    });
        if (low || podOnTop)
        {
            row.used = true;
            m_features.push_back({row.left, row.right, row.top + LINE_LIFT, true});
        }
    }
    for (engine::Vec2 pod : p_pods)
    {
        float feet = pod.y - POD_FEET;
        if (feet > m_floorTop + LINE_LIFT + 0.3f)
            m_features.push_back({pod.x - POD_HALF, pod.x + POD_HALF, feet, false});
    }
    for (int pass = 0; pass < 2; ++pass)
        for (Row& row : p_rows)
        {
            if (row.used)
                continue;
            float highest = std::max(
                {PathHeight(row.left), PathHeight(row.right), PathHeight((row.left + row.right) * 0.5f)});
            if (highest > row.bottom - 1.0f && highest < row.top + 0.5f)
            {
                row.used = true;
                m_features.push_back({row.left, row.right, row.top + LINE_LIFT, true});
            }
        }
}

// A short gap between two places is bridged straight: a dip at line speed throws runners.
void AutoPlayer::BridgeGaps()
{
    m_bridges.clear();
    for (const Feature& from : m_features)
    {
        const Feature* next = nullptr;
        for (const Feature& to : m_features)
            if (to.left > from.right && to.left - from.right <= BRIDGE_GAP &&
                (next == nullptr || to.left < next->left))
                next = &to;
        if (next != nullptr)
            m_bridges.push_back({from.right, next->left, from.top, next->top});
    }
}

void AutoPlayer::Plan(double p_now)
{
    std::vector<engine::Vec2> blocks;
    std::vector<engine::Vec2> pods;
    GatherKnown(p_now, blocks, pods);
    std::vector<Row> rows = RowsOf(std::move(blocks));
    PlaceFeatures(rows, pods);
    BridgeGaps();
}

float AutoPlayer::StrokeHeight(float p_x) const
{
    return std::min(PathHeight(p_x), m_capY + SLOPE_LATE * std::max(p_x - m_capX, 0.0f));
}

float AutoPlayer::PathHeight(float p_x) const
{
    float height = m_floorTop + LINE_LIFT;
    for (const Feature& feature : m_features)
    {
        float rise = p_x < feature.left    ? SLOPE * (feature.left - p_x)
                     : p_x > feature.right ? SLOPE_DOWN * (p_x - feature.right)
                                           : 0.0f;
        height = std::max(height, feature.top - rise);
    }
    for (const Bridge& bridge : m_bridges)
        if (p_x >= bridge.left && p_x <= bridge.right)
            height =
                std::max(height, bridge.leftTop + (bridge.rightTop - bridge.leftTop) * (p_x - bridge.left) /
                                                      (bridge.right - bridge.left));
    // A path that would run into a post dips under it, falling to it and climbing away as
    // steeply as runners follow. The dip is wider than the post by more than a finger's move
    // in a frame, so that the line drawn between two of its points keeps under it too.
    for (const Post& post : m_posts)
    {
        float under = post.bottom - POST_ROOM;
        float left = post.left - POST_APRON;
        float right = post.right + POST_APRON;
        float beside = p_x < left ? left - p_x : p_x > right ? p_x - right : 0.0f;
        if (height > under && height < post.top + POST_ROOM)
            height = std::min(height, under + SLOPE_DOWN * beside);
    }
    return height;
}

} // namespace game
