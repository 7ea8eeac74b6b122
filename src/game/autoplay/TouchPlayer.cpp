/*
 * Drives one frame of the automatic finger: the screen is looked at first, then the finger either
 * plays or is lifted. Looking comes before the state checks, so the view is followed through
 * pauses and lost runs too.
 */
#include "game/autoplay/TouchPlayer.h"

#include "engine/render/Camera.h"
#include "game/context/Run.h"

#include <algorithm>

namespace game
{

std::vector<TouchAction> TouchPlayer::Update(engine::Engine& p_engine, const Run* p_run, double p_now)
{
    // The first call counts as 1/60 s. Later steps are held to 0 to 0.1 s: a 3 s stall passes as
    // 0.1, which MovesInFrame turns into 6 moves.
    double frame = m_lastFrame < 0.0 ? 1.0 / 60.0 : std::clamp(p_now - m_lastFrame, 0.0, 0.1);
    m_lastFrame = p_now;
    const Run* manager = p_run;
    engine::Camera* camera = engine::Camera::Main(p_engine);
    if (manager == nullptr || camera == nullptr)
        return Release(nullptr);
    Look(p_engine, *manager, *camera, p_now);

    bool playing =
        manager->State() == Run::GameState::GAME_RUNNING || manager->State() == Run::GameState::GAME_END;
    if (!playing || manager->IsLost() || manager->IsPaused() || manager->IsOverlayEnabled())
        return Release(camera);
    return Play(p_engine, *camera, p_now, frame);
}

std::vector<TouchAction> TouchPlayer::GiveWay(engine::Engine& p_engine)
{
    return Release(engine::Camera::Main(p_engine));
}

} // namespace game
