#include "game/autoplay/TouchPlayer.h"

#include "engine/render/Camera.h"
#include "game/run/GameManager.h"

#include <algorithm>

namespace game
{

std::vector<TouchAction> TouchPlayer::Update(engine::Engine& p_engine, double p_now)
{
    double frame = m_lastFrame < 0.0 ? 1.0 / 60.0 : std::clamp(p_now - m_lastFrame, 0.0, 0.1);
    m_lastFrame = p_now;
    GameManager* manager = GameManager::Instance(p_engine);
    engine::Camera* camera = engine::Camera::Main(p_engine);
    if (manager == nullptr || camera == nullptr)
        return Release(nullptr);
    Look(p_engine, *camera, p_now);

    bool playing = manager->State() == GameManager::GameState::GAME_RUNNING ||
                   manager->State() == GameManager::GameState::GAME_END;
    if (!playing || manager->IsLost() || manager->IsPaused() || manager->IsOverlayEnabled())
        return Release(camera);
    return Play(p_engine, *camera, p_now, frame);
}

} // namespace game
