#include "game/scenery/Parallax.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/LandmarkId.h"
#include "game/context/Global.h"
#include "game/scenery/CameraController.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game
{

namespace
{
// Share of the stretched width that each sliding layer does NOT travel: the far layer moves
// least, the near ones most.
constexpr float LAYER1_SHARE = 0.75f;
constexpr float LAYER2_SHARE = 0.67f;
constexpr float LAYER3_SHARE = 0.5f;
constexpr float LAYER4_TILED_SHARE = 0.33f;
constexpr float LAYER4_SIMPLE_HALF_RANGE = 0.45f;
constexpr float MIN_CAMERA_SPAN = 1e-3f;
// World units the front layer reaches past each screen edge.
constexpr float FRONT_OVERLAP = 2.0f;
// A change of the half view width smaller than this is rounding, not a new window shape.
constexpr float VIEW_CHANGE = 1e-3f;

bool ValidIndex(int p_index)
{
    return p_index >= 0 && p_index < Parallax::LAYER_COUNT;
}

// Pre-order walk below p_parent, skipping objects switched off and everything under them.
// Judged on the objects' own flags so that a background still inactive while it is set up
// is handled like an active one.
template <typename F> void ForEachSpriteBelow(engine::Transform& p_parent, F&& p_visit)
{
    for (engine::Transform* child : p_parent.Children())
    {
        engine::GameObject& object = child->GetGameObject();
        if (!object.ActiveSelf())
            continue;
        for (engine::SpriteRenderer* renderer : object.GetComponents<engine::SpriteRenderer>())
            p_visit(*renderer);
        ForEachSpriteBelow(*child, p_visit);
    }
}
} // namespace

void Parallax::SetLayer(int p_index, engine::SpriteRenderer* p_renderer)
{
    if (!ValidIndex(p_index))
        throw std::out_of_range("background layer " + std::to_string(p_index) + " does not exist (0 to 5)");
    m_Level[static_cast<size_t>(p_index)] = p_renderer;
}

engine::SpriteRenderer* Parallax::GetLayer(int p_index) const
{
    return ValidIndex(p_index) ? m_Level[static_cast<size_t>(p_index)].Get() : nullptr;
}

float Parallax::LayerStart(int p_index) const
{
    return p_index >= 1 && p_index <= 4 ? m_Range[static_cast<size_t>(p_index)].start : 0.0f;
}

float Parallax::LayerEnd(int p_index) const
{
    return p_index >= 1 && p_index <= 4 ? m_Range[static_cast<size_t>(p_index)].end : 0.0f;
}

void Parallax::MoveX(engine::Transform& p_transform, float p_x)
{
    engine::Vec3 position = p_transform.Position();
    position.x = p_x;
    p_transform.SetPosition(position);
}

void Parallax::SetWidth(engine::SpriteRenderer& p_sprite, float p_width)
{
    if (p_sprite.DrawMode() == engine::SpriteDrawMode::Tiled)
        p_sprite.SetSize({p_width, p_sprite.Size().y});
    float x = p_sprite.GetTransform().Position().x;
    ForEachSpriteBelow(p_sprite.GetTransform(),
                       [&](engine::SpriteRenderer& p_below)
                       {
                           if (p_below.DrawMode() == engine::SpriteDrawMode::Tiled)
                               p_below.SetSize({p_width, p_below.Size().y});
                           MoveX(p_below.GetTransform(), x);
                       });
}

void Parallax::SetupLevel(CameraController* p_camera, engine::Bounds p_bounds)
{
    if (p_camera == nullptr)
        throw std::invalid_argument("Parallax.SetupLevel needs the camera controller");
    // The engine camera sits on the controller's object or below it (ahead of the followed point).
    engine::Camera* camera = p_camera->GetComponentInChildren<engine::Camera>();
    if (camera == nullptr)
        throw std::invalid_argument("Parallax.SetupLevel: the camera controller's object has no Camera");
    for (int required = 0; required <= 2; ++required)
        if (GetLayer(required) == nullptr)
            throw std::invalid_argument("background \"" + GetGameObject().GetName() + "\" has no layer " +
                                        std::to_string(required));

    m_Camera = p_camera;
    m_LevelBounds = p_bounds;

    float width = p_bounds.Size().x + m_WidthAllowance;
    float centre = p_bounds.center.x + m_XAllowance;
    auto setRange = [&](int p_index, float p_halfRange) {
        m_Range[static_cast<size_t>(p_index)] = {centre - p_halfRange, centre + p_halfRange};
    };

    engine::SpriteRenderer& level0 = *GetLayer(0);
    SetWidth(level0, width);
    MoveX(level0.GetTransform(), centre);

    // Layer 1 takes the full width whatever its draw mode; what is below it keeps its own.
    engine::SpriteRenderer& level1 = *GetLayer(1);
    setRange(1, (width - LAYER1_SHARE * width) / 2.0f);
    level1.SetSize({width, level1.Size().y});
    MoveX(level1.GetTransform(), LayerStart(1));

    engine::SpriteRenderer& level2 = *GetLayer(2);
    setRange(2, (width - LAYER2_SHARE * width) / 2.0f);
    SetWidth(level2, width);
    MoveX(level2.GetTransform(), LayerStart(2));

    if (engine::SpriteRenderer* level3 = GetLayer(3))
    {
        setRange(3, (width - LAYER3_SHARE * width) / 2.0f);
        SetWidth(*level3, width);
        MoveX(level3->GetTransform(), LayerStart(3));
    }

    if (engine::SpriteRenderer* level4 = GetLayer(4))
    {
        if (level4->DrawMode() == engine::SpriteDrawMode::Simple)
            setRange(4, LAYER4_SIMPLE_HALF_RANGE * width);
        else if (level4->DrawMode() == engine::SpriteDrawMode::Tiled)
        {
            setRange(4, (width - LAYER4_TILED_SHARE * width) / 2.0f);
            SetWidth(*level4, width);
        }
        MoveX(level4->GetTransform(), LayerStart(4));
    }

    FitView(*camera);
    PlaceLandmarks();
}

void Parallax::FitView(const engine::Camera& p_camera)
{
    float width = m_LevelBounds.Size().x + m_WidthAllowance;
    m_ViewWidth = p_camera.OrthographicSize() * p_camera.Aspect();
    m_CameraStart = m_LevelBounds.Min().x + m_Camera->Offset() + 0.5f * m_ViewWidth;
    m_CameraEnd = width + m_CameraStart - 2.0f * m_ViewWidth;

    // The front layer rides under the camera: tiled, it is made as wide as the view (and a
    // little more), so that it reaches both screen edges whatever their distance.
    if (engine::SpriteRenderer* front = GetLayer(FRONT_LAYER);
        front != nullptr && front->DrawMode() == engine::SpriteDrawMode::Tiled)
        SetWidth(*front, 2.0f * (m_ViewWidth + FRONT_OVERLAP));
}

const engine::Camera* Parallax::View() const
{
    CameraController* controller = m_Camera.Get();
    return controller != nullptr ? controller->GetComponentInChildren<engine::Camera>() : nullptr;
}

float Parallax::CameraViewWidth() const
{
    const engine::Camera* camera = View();
    return camera != nullptr ? camera->OrthographicSize() * camera->Aspect() : m_ViewWidth;
}

void Parallax::PlaceLandmarks()
{
    const Global* global = Global::Instance(GetEngine());
    const LevelInfoObject* level = global != nullptr ? global->CurrentLevelInfo() : nullptr;
    if (level == nullptr || !level->Landmarks)
        return;

    engine::Engine& engine = GetEngine();
    for (const LandmarkInfo& landmark : *level->Landmarks)
    {
        std::string path = "Landmarks/" + std::string(LandmarkName(landmark.Type));
        // Layers 1 to 5 by number (4 and 5 may be missing: then the scene root); anything else
        // goes to the sky layer.
        engine::SpriteRenderer* parent =
            landmark.Layer >= 1 && landmark.Layer <= 5 ? GetLayer(landmark.Layer) : GetLayer(0);
        engine::Transform* parentTransform = parent != nullptr ? &parent->GetTransform() : nullptr;
        engine::GameObject& placed = engine.Instantiate(path, parentTransform);
        placed.GetTransform().SetLocalPosition({landmark.Position.x, landmark.Position.y, 0.0f});

        // Drawn just over its own layer and under the next one.
        if (parent != nullptr)
            for (engine::SpriteRenderer* renderer :
                 placed.GetComponentsInChildren<engine::SpriteRenderer>(true))
            {
                renderer->SetSortingLayerName(parent->SortingLayerName());
                renderer->SetSortingOrder(parent->SortingOrder() + 1);
            }
    }
}

float Parallax::Progress(float p_cameraX) const
{
    float span = m_CameraEnd - m_CameraStart;
    // A level just as wide as the view leaves no camera travel to map (only rounding noise,
    // which would fling the layers away): nothing slides.
    if (std::fabs(span) < MIN_CAMERA_SPAN || !std::isfinite(span))
        return 0.0f;
    return std::max(p_cameraX - m_CameraStart, 0.0f) / span;
}

void Parallax::LateUpdate()
{
    CameraController* camera = m_Camera.Get();
    if (camera == nullptr)
        return;
    // A window resized (or made fullscreen) during the run changes the view: the camera range
    // and the front layer follow it. On a phone the screen never changes and this never runs.
    const engine::Camera* view = View();
    if (view != nullptr && std::fabs(CameraViewWidth() - m_ViewWidth) > VIEW_CHANGE)
        FitView(*view);
    float cameraX = camera->GetTransform().Position().x;
    // The front layer spans the view, wherever the view rides relative to the followed point.
    float viewX = view != nullptr ? view->GetTransform().Position().x : cameraX;
    float t = Progress(cameraX);
    for (int index = 1; index <= 4; ++index)
        if (engine::SpriteRenderer* layer = GetLayer(index))
            MoveX(layer->GetTransform(), LayerStart(index) + t * (LayerEnd(index) - LayerStart(index)));
    if (engine::SpriteRenderer* front = GetLayer(FRONT_LAYER))
        MoveX(front->GetTransform(), viewX);
}

} // namespace game
