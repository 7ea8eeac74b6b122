#pragma once
// The layered background of a level, on the root of a background template. Set up once with
// the camera and the level's bounds, it stretches its layers over the level, places the level
// entry's landmarks into them, and every frame slides layers 1 to 4 each across its own range
// in proportion to the camera's progress, and keeps layer 5 under the camera. A tiled layer 5
// is made as wide as the view; when the view changes (a window resized during the run), the
// camera range and layer 5 follow it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>

namespace engine
{
class Camera;
class SpriteRenderer;
} // namespace engine

namespace game
{

class CameraController;

class Parallax : public engine::Component
{
  public:
    static constexpr int LAYER_COUNT = 6;
    /// The sky, which stays put behind everything.
    static constexpr int SKY_LAYER = 0;
    /// The fringe in front of the play field, riding with the camera.
    static constexpr int FRONT_LAYER = 5;
    static constexpr float WIDTH_ALLOWANCE = 24.0f;
    static constexpr float X_ALLOWANCE = -2.0f;

    /// Content: the renderer of layer p_index (0 to 5); 0, 1 and 2 are required, 3 to 5 may be
    /// null. Not owned; the renderer's object is the layer (tiles and landmarks go below it).
    void SetLayer(int p_index, engine::SpriteRenderer* p_renderer);
    engine::SpriteRenderer* GetLayer(int p_index) const;

    /// Called once, after the level is built and before the background's first frame. Reads
    /// the Camera on p_camera's object (or below it) and Global's current level entry for the landmarks.
    /// Throws std::invalid_argument without a camera or a required layer, and ResourceError
    /// for a landmark template that does not exist.
    void SetupLevel(CameraController* p_camera, engine::Bounds p_bounds);

    /// Makes every tiled sprite from p_sprite down p_width wide and moves every sprite below
    /// p_sprite to its x (y and z kept). Objects switched off (and what is below them) are skipped.
    static void SetWidth(engine::SpriteRenderer& p_sprite, float p_width);

    /// The world x range layer p_index (1 to 4) slides across; 0 to 0 when it does not slide.
    float LayerStart(int p_index) const;
    float LayerEnd(int p_index) const;
    /// The camera x range that maps onto the layer ranges.
    float CameraStart() const { return m_CameraStart; }
    float CameraEnd() const { return m_CameraEnd; }
    /// Half the visible width of the camera, as taken at set-up or at the last change of view.
    float ViewWidth() const { return m_ViewWidth; }
    engine::Bounds LevelBounds() const { return m_LevelBounds; }
    bool IsSetUp() const { return m_Camera.Get() != nullptr; }
    /// Progress of p_cameraX through the camera range: 0 at or before its start, 1 at its end,
    /// beyond 1 past it.
    float Progress(float p_cameraX) const;

    void LateUpdate() override;

  private:
    struct Range
    {
        float start = 0.0f;
        float end = 0.0f;
    };

    void PlaceLandmarks();
    /// The view-dependent part of the set-up: view width, camera range, front layer width.
    void FitView(const engine::Camera& p_camera);
    /// Half the visible width of the camera now.
    float CameraViewWidth() const;
    /// The engine camera on the controller's object or below it; null before set-up.
    const engine::Camera* View() const;
    static void MoveX(engine::Transform& p_transform, float p_x);

    engine::Ref<CameraController> m_Camera;
    engine::Bounds m_LevelBounds;
    std::array<engine::Ref<engine::SpriteRenderer>, LAYER_COUNT> m_Level;
    std::array<Range, LAYER_COUNT> m_Range; // [1] to [4] are used
    float m_CameraStart = 0.0f;
    float m_CameraEnd = 0.0f;
    float m_WidthAllowance = WIDTH_ALLOWANCE;
    float m_XAllowance = X_ALLOWANCE;
    float m_ViewWidth = 0.0f;
};

} // namespace game
