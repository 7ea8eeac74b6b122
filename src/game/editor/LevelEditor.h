#pragma once
// The editor screen's controller. Shows the level on the bench as the run builds it (the
// same level template, pieces and background), and turns the pointer into edits: with a piece
// chosen, a tap places one; with "move", a drag carries the piece under the finger (or pans
// the view when there is none); with "erase", a tap removes the piece under it. Buttons call
// its operations (content binds them): "SelectTool" (string: a LevelDraft type, "move" or
// "erase"), "Undo", "Redo", "Width", "Height", "OneStar", "TwoStar", "ThreeStar" (int: the
// step), "Pan" (int: -1 or 1), "TestPlay", "Save", "UseTargets", "Back".
//
// Saving first has the automatic player play the level (LevelProver); only a level whose
// proof reaches the results is kept, and the editor shows what it reached against the targets
// and offers targets the proof supports.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/common/GameTypes.h"
#include "game/editor/LevelProver.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace engine
{
class Camera;
class GameObject;
class Transform;
namespace ui
{
class Text;
class Image;
} // namespace ui
} // namespace engine

namespace game
{

class CameraController;
class EditorSession;
class Level;
class LevelMapLoader;
class Parallax;

class LevelEditor : public engine::Component
{
  public:
    static constexpr const char* MOVE = "move";
    static constexpr const char* ERASE = "erase";
    static constexpr CharacterId CHARACTER = CharacterId::Tovia;

    LevelEditor();

    // Content (not owned).
    void SetLoader(LevelMapLoader& p_loader);
    void SetWorld(engine::Transform& p_world);
    void SetCamera(engine::Camera& p_camera, CameraController& p_follow);
    /// The line that says what the editor did.
    void SetStatusText(engine::ui::Text& p_status);
    /// Where a setting's value shows: "Width", "Height", "OneStar", "TwoStar", "ThreeStar".
    void SetValueText(const std::string& p_setting, engine::ui::Text& p_text);
    /// The highlight shown behind the chosen tool's button.
    void AddToolMark(const std::string& p_tool, engine::GameObject& p_mark);
    void SetUseTargetsButton(engine::GameObject& p_button) { m_useTargets = p_button; }
    /// The sprite that stands where the lead starts (the start itself builds nothing).
    void SetStartMarker(engine::GameObject& p_marker) { m_startMarker = p_marker; }

    void SelectTool(const std::string& p_tool);
    const std::string& Tool() const { return m_tool; }
    /// World point to grid cell of the level shown, and back.
    engine::Vec2 WorldToGrid(engine::Vec2 p_world) const;
    engine::Vec2 GridToWorld(engine::Vec2 p_grid) const;
    const std::string& Status() const { return m_statusText; }
    /// The last proof's outcome, while it still stands for the level as it is.
    const std::optional<ProofOutcome>& Proof() const { return m_proof; }

    void TestPlay();
    void Save();
    void UseTargets();

    void Start() override;
    void Update() override;

  private:
    void Rebuild();
    void Changed();
    void ShowTexts();
    void SetStatus(std::string p_text);
    void Pan(float p_columns);
    void PlaceView();
    void HandlePointer();
    void FinishProof(const ProofOutcome& p_outcome);
    void Keep(const ProofOutcome& p_outcome);

    EditorSession& Session();

    engine::Ref<LevelMapLoader> m_loader;
    engine::Ref<engine::Transform> m_world;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<CameraController> m_follow;
    std::map<std::string, engine::Ref<engine::ui::Text>> m_values;
    engine::Ref<engine::ui::Text> m_status;
    std::map<std::string, engine::Ref<engine::GameObject>> m_toolMarks;
    engine::Ref<engine::GameObject> m_useTargets;
    engine::Ref<engine::GameObject> m_startMarker;
    engine::Ref<Level> m_level;
    engine::Ref<engine::GameObject> m_background;
    std::string m_tool = "pod";
    std::string m_statusText;
    /// The piece a move drag carries (-1: the drag pans the view), and where the drag was.
    int m_dragging = -1;
    bool m_dragActive = false;
    engine::Vec2 m_lastPointer;
    bool m_proving = false;
    std::string m_provingText;
    std::optional<ProofOutcome> m_proof;
    std::array<int, 3> m_offered{};
};

} // namespace game
