#include "game/editor/LevelEditor.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/context/Global.h"
#include "game/editor/CustomLevels.h"
#include "game/editor/CustomRun.h"
#include "game/editor/EditorSession.h"
#include "game/editor/StageWriter.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/run/GameManager.h"
#include "game/scenery/CameraController.h"
#include "game/scenery/Parallax.h"
#include "game/screens/PrimaryPointer.h"
#include "game/screens/ScreenManager.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr float CELL = 1.5f; // LevelMapLoader's grid cell, in world units
constexpr float PAN_COLUMNS = 8.0f;

std::string Targets(const std::array<int, 3>& p_targets)
{
    return std::to_string(p_targets[0]) + "/" + std::to_string(p_targets[1]) + "/" +
           std::to_string(p_targets[2]);
}

std::array<int, 3> TargetsOf(const Stage& p_stage)
{
    return {p_stage.oneStar, p_stage.twoStar, p_stage.threeStar};
}

std::string StarsText(int p_stars)
{
    return p_stars == 1 ? "1 star" : std::to_string(p_stars) + " stars";
}
} // namespace

LevelEditor::LevelEditor()
{
    RegisterOperation("SelectTool",
                      [this](const engine::OperationArgs& p_args) { SelectTool(p_args.stringValue); });
    RegisterOperation("Undo",
                      [this](const engine::OperationArgs&)
                      {
                          if (Session().Draft().Undo())
                              Changed();
                      });
    RegisterOperation("Redo",
                      [this](const engine::OperationArgs&)
                      {
                          if (Session().Draft().Redo())
                              Changed();
                      });
    auto size = [this](float p_width, float p_height)
    {
        const Stage& stage = Session().Draft().GetStage();
        Session().Draft().SetSize(stage.width + p_width, stage.height + p_height);
        Changed();
    };
    RegisterOperation("Width", [size](const engine::OperationArgs& p_args)
                      { size(4.0f * static_cast<float>(p_args.intValue), 0.0f); });
    RegisterOperation("Height", [size](const engine::OperationArgs& p_args)
                      { size(0.0f, static_cast<float>(p_args.intValue)); });
    auto target = [this](int p_which, int p_step)
    {
        std::array<int, 3> targets = TargetsOf(Session().Draft().GetStage());
        targets[static_cast<size_t>(p_which)] += p_step;
        // Lowering one below the one under it takes that one down too.
        for (int i = p_which - 1; i >= 0; --i)
            targets[static_cast<size_t>(i)] =
                std::min(targets[static_cast<size_t>(i)], targets[static_cast<size_t>(i + 1)]);
        Session().Draft().SetTargets(targets[0], targets[1], targets[2]);
        Changed();
    };
    RegisterOperation("OneStar",
                      [target](const engine::OperationArgs& p_args) { target(0, p_args.intValue); });
    RegisterOperation("TwoStar",
                      [target](const engine::OperationArgs& p_args) { target(1, p_args.intValue); });
    RegisterOperation("ThreeStar",
                      [target](const engine::OperationArgs& p_args) { target(2, p_args.intValue); });
    RegisterOperation("Pan", [this](const engine::OperationArgs& p_args)
                      { Pan(PAN_COLUMNS * static_cast<float>(p_args.intValue)); });
    RegisterOperation("TestPlay", [this](const engine::OperationArgs&) { TestPlay(); });
    RegisterOperation("Save", [this](const engine::OperationArgs&) { Save(); });
    RegisterOperation("UseTargets", [this](const engine::OperationArgs&) { UseTargets(); });
    RegisterOperation("Back",
                      [this](const engine::OperationArgs&)
                      {
                          if (ScreenManager* screens = ScreenManager::Instance(GetEngine()))
                              screens->LoadNextLevel(ScreenId::SCREEN_TITLE);
                      });
}

EditorSession& LevelEditor::Session()
{
    return GetEngine().GetSubsystem<EditorSession>();
}

void LevelEditor::SetLoader(LevelMapLoader& p_loader)
{
    m_loader = p_loader;
}

void LevelEditor::SetWorld(engine::Transform& p_world)
{
    m_world = p_world;
}

void LevelEditor::SetCamera(engine::Camera& p_camera, CameraController& p_follow)
{
    m_camera = p_camera;
    m_follow = p_follow;
}

void LevelEditor::SetStatusText(engine::ui::Text& p_status)
{
    m_status = p_status;
}

void LevelEditor::SetValueText(const std::string& p_setting, engine::ui::Text& p_text)
{
    m_values[p_setting] = p_text;
}

void LevelEditor::AddToolMark(const std::string& p_tool, engine::GameObject& p_mark)
{
    m_toolMarks[p_tool] = p_mark;
}

void LevelEditor::SelectTool(const std::string& p_tool)
{
    if (!LevelDraft::IsPlaceable(p_tool) && p_tool != MOVE && p_tool != ERASE)
        return;
    m_tool = p_tool;
    for (auto& [tool, mark] : m_toolMarks)
        if (engine::GameObject* object = mark.Get())
            object->SetActive(tool == m_tool);
}

void LevelEditor::Start()
{
    Rebuild();
    PlaceView();
    ShowTexts();
    SelectTool(m_tool);
    if (m_useTargets)
        m_useTargets->SetActive(false);
    SetStatus(Session().Name().empty() ? "A new level: choose a piece above and tap the level to place it."
                                       : "Editing " + Session().Name() + ".");
}

engine::Vec2 LevelEditor::GridToWorld(engine::Vec2 p_grid) const
{
    float origin = 0.0f;
    if (const Level* level = m_level.Get(); level != nullptr && level->GetTransform().ChildCount() > 0)
        origin = level->GetTransform().GetChild(0).GetChild(0).Position().x;
    float height = const_cast<LevelEditor*>(this)->Session().Draft().GetStage().height;
    return {origin + p_grid.x * CELL, (p_grid.y - height / 2.0f - 0.5f) * CELL};
}

engine::Vec2 LevelEditor::WorldToGrid(engine::Vec2 p_world) const
{
    engine::Vec2 zero = GridToWorld({0.0f, 0.0f});
    return {(p_world.x - zero.x) / CELL, (p_world.y - zero.y) / CELL};
}

void LevelEditor::Rebuild()
{
    if (!m_loader || !m_world)
        return;
    for (engine::GameObject* old : {m_level ? &m_level->GetGameObject() : nullptr, m_background.Get()})
        if (old != nullptr)
        {
            old->SetActive(false); // gone from this frame's picture, removed after it
            GetEngine().Destroy(*old);
        }
    const Stage& stage = Session().Draft().GetStage();
    Level& level = m_loader->GenerateLevel(*m_world, stage);
    m_level = level;
    if (Global* global = Global::Instance(GetEngine()))
    {
        engine::GameObject& background = GetEngine().Instantiate(
            "BG/" + std::string(BackgroundName(global->CurrentBackground())), m_world.Get());
        m_background = background;
        if (Parallax* parallax = background.GetComponent<Parallax>(); parallax != nullptr && m_follow)
            parallax->SetupLevel(m_follow.Get(), level.CalculateBounds());
    }
    if (engine::GameObject* marker = m_startMarker.Get())
    {
        marker->SetActive(stage.getTotalObjects("start") > 0);
        marker->GetTransform().SetPosition(level.StartPosition);
    }
}

void LevelEditor::Changed()
{
    Rebuild();
    ShowTexts();
    // A proof stands for the level it played, not for this one.
    m_proof.reset();
    if (m_useTargets)
        m_useTargets->SetActive(false);
    std::vector<std::string> problems = Session().Draft().Problems();
    SetStatus(problems.empty() ? "Save to have the automatic player prove it, or play it now."
                               : "To play it: " + problems.front() + ".");
}

void LevelEditor::ShowTexts()
{
    const Stage& stage = Session().Draft().GetStage();
    const std::pair<const char*, std::string> values[] = {
        {"Width", "Width " + std::to_string(static_cast<int>(stage.width))},
        {"Height", "Height " + std::to_string(static_cast<int>(stage.height))},
        {"OneStar", "1 star: " + std::to_string(stage.oneStar)},
        {"TwoStar", "2 stars: " + std::to_string(stage.twoStar)},
        {"ThreeStar", "3 stars: " + std::to_string(stage.threeStar)},
    };
    for (const auto& [setting, text] : values)
        if (auto it = m_values.find(setting); it != m_values.end() && it->second)
            it->second->SetText(text);
}

void LevelEditor::SetStatus(std::string p_text)
{
    m_statusText = std::move(p_text);
    if (m_status)
        m_status->SetText(m_statusText);
}

void LevelEditor::Pan(float p_columns)
{
    float width = Session().Draft().GetStage().width;
    Session().ViewColumn =
        std::clamp(Session().ViewColumn + p_columns, 0.0f, std::max(width - PAN_COLUMNS, 0.0f));
    PlaceView();
}

void LevelEditor::PlaceView()
{
    engine::Camera* camera = m_camera.Get();
    if (camera == nullptr)
        return;
    // The first column shown sits a little in from the left edge of the view.
    float halfWidth = camera->OrthographicSize() * camera->Aspect();
    engine::Vec2 left = GridToWorld({Session().ViewColumn, 0.0f});
    engine::Transform& transform = camera->GetTransform();
    engine::Vec3 at = transform.Position();
    transform.SetPosition({left.x + halfWidth - 2.0f * CELL, at.y, at.z});
}

void LevelEditor::HandlePointer()
{
    engine::Input& input = GetEngine().GetSubsystem<engine::Input>();
    engine::Camera* camera = m_camera.Get();
    if (camera == nullptr)
        return;
    auto gridAt = [&](engine::Vec2 p_screen)
    {
        engine::Vec3 world = camera->ScreenToWorldPoint({p_screen.x, p_screen.y, 0.0f});
        return WorldToGrid({world.x, world.y});
    };
    LevelDraft& draft = Session().Draft();
    if (PrimaryPointer::WentDown(input))
    {
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current(GetEngine());
        if (events != nullptr && events->IsPointerOverGameObject())
            return; // a button's
        engine::Vec2 screen = PrimaryPointer::Position(input);
        engine::Vec2 grid = gridAt(screen);
        m_lastPointer = screen;
        if (m_tool == MOVE)
        {
            m_dragActive = true;
            m_dragging = draft.Find(grid);
            draft.BeginDrag();
        }
        else if (m_tool == ERASE)
        {
            if (draft.Remove(draft.Find(grid)))
                Changed();
        }
        else if (draft.Place(m_tool, grid) >= 0)
            Changed();
        return;
    }
    if (m_dragActive && PrimaryPointer::IsHeld(input))
    {
        engine::Vec2 screen = PrimaryPointer::Position(input);
        if (m_dragging >= 0)
        {
            std::optional<Position> before = draft.Objects()[static_cast<size_t>(m_dragging)].position;
            draft.Move(m_dragging, gridAt(screen));
            std::optional<Position> after = draft.Objects()[static_cast<size_t>(m_dragging)].position;
            if (!before || before->x != after->x || before->y != after->y)
                Changed();
        }
        else
        {
            // The level follows the finger.
            float columns = (gridAt(m_lastPointer).x - gridAt(screen).x);
            float width = draft.GetStage().width;
            Session().ViewColumn =
                std::clamp(Session().ViewColumn + columns, 0.0f, std::max(width - PAN_COLUMNS, 0.0f));
            PlaceView();
        }
        m_lastPointer = screen;
    }
    if (!PrimaryPointer::IsHeld(input))
    {
        m_dragActive = false;
        m_dragging = -1;
    }
}

void LevelEditor::Update()
{
    engine::Input& input = GetEngine().GetSubsystem<engine::Input>();
    bool control = input.GetKey(engine::KeyCode::LeftControl) || input.GetKey(engine::KeyCode::RightControl);
    if (control && input.GetKeyDown(engine::KeyCode::Z))
        InvokeOperation("Undo", {});
    if (control && input.GetKeyDown(engine::KeyCode::Y))
        InvokeOperation("Redo", {});
    if (input.GetKeyDown(engine::KeyCode::LeftArrow))
        Pan(-PAN_COLUMNS);
    if (input.GetKeyDown(engine::KeyCode::RightArrow))
        Pan(PAN_COLUMNS);
    HandlePointer();
    if (m_proving)
        if (std::optional<ProofOutcome> outcome = GetEngine().GetSubsystem<LevelProver>().Take())
        {
            m_proving = false;
            if (outcome->levelText != m_provingText ||
                m_provingText != StageWriter::Write(Session().Draft().GetStage()))
                SetStatus("The level changed while it was proven: save again.");
            else
                FinishProof(*outcome);
        }
}

void LevelEditor::TestPlay()
{
    std::vector<std::string> problems = Session().Draft().Problems();
    if (!problems.empty())
    {
        SetStatus("To play it: " + problems.front() + ".");
        return;
    }
    ScreenManager* screens = ScreenManager::Instance(GetEngine());
    Global* global = Global::Instance(GetEngine());
    if (screens == nullptr || global == nullptr)
        return;
    std::string name = Session().Name().empty() ? "new-level" : Session().Name();
    const LevelInfoObject& entry = GetEngine().GetSubsystem<CustomRun>().Prepare(
        name, StageWriter::Write(Session().Draft().GetStage()), CHARACTER, ScreenId::SCREEN_EDITOR);
    global->SetCurrentLevelInfo(&entry);
    global->SetCurrentGameInfo(nullptr);
    screens->LoadNextLevel(ScreenId::SCREEN_ACTION);
}

void LevelEditor::Save()
{
    if (m_proving)
        return;
    std::vector<std::string> problems = Session().Draft().Problems();
    if (!problems.empty())
    {
        SetStatus("Not kept: " + problems.front() + ".");
        return;
    }
    if (GetEngine().GetSubsystem<LevelProver>().Busy())
    {
        SetStatus("The automatic player is still on an earlier level: save again in a moment.");
        return;
    }
    m_proving = true;
    m_provingText = StageWriter::Write(Session().Draft().GetStage());
    GetEngine().GetSubsystem<LevelProver>().Start(m_provingText, std::string(CharacterName(CHARACTER)));
    SetStatus("The automatic player is playing your level...");
}

void LevelEditor::FinishProof(const ProofOutcome& p_outcome)
{
    if (!p_outcome.error.empty())
    {
        SetStatus("Not kept: the automatic player could not play it (" + p_outcome.error + ").");
        return;
    }
    if (!p_outcome.reachedResults)
    {
        SetStatus(
            "Not kept: the automatic player could not bring the lead to the goal. Give the way a floor.");
        return;
    }
    Keep(p_outcome);
}

void LevelEditor::Keep(const ProofOutcome& p_outcome)
{
    LevelDraft& draft = Session().Draft();
    std::string text = StageWriter::Write(draft.GetStage());
    try
    {
        std::filesystem::path folder = CustomLevels::Folder(GetEngine());
        std::string name = Session().Name().empty() ? CustomLevels::FreeName(folder) : Session().Name();
        CustomLevels::Save(folder, name, text);
        Session().SetName(name);
    }
    catch (const std::exception& error)
    {
        SetStatus(std::string("Not kept: ") + error.what());
        return;
    }
    m_proof = p_outcome;
    m_offered = draft.TargetsFor(p_outcome.score);
    std::array<int, 3> targets = TargetsOf(draft.GetStage());
    std::string said = "Kept as " + Session().Name() + ". The automatic player brought " +
                       std::to_string(p_outcome.score) + " of " + std::to_string(p_outcome.pods) +
                       " runners home: " + StarsText(p_outcome.stars) + " against " + Targets(targets) + ".";
    bool offer = m_offered != targets;
    if (offer)
        said += " Its run supports " + Targets(m_offered) + ".";
    SetStatus(said);
    if (m_useTargets)
        m_useTargets->SetActive(offer);
}

void LevelEditor::UseTargets()
{
    if (!m_proof)
        return;
    ProofOutcome proof = *m_proof;
    Session().Draft().SetTargets(m_offered[0], m_offered[1], m_offered[2]);
    ShowTexts();
    // The run does not change with the targets: the same proof now earns what it supports.
    proof.stars = GameManager::CalculateStars(proof.score, m_offered[0], m_offered[1], m_offered[2]);
    Keep(proof);
}

} // namespace game
