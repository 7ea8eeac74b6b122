/*
 * Registers a scene whose builder assembles the level editor: it prepares a run entry, makes the
 * camera, world, map loader and start marker, and hands them to one LevelEditor component. The
 * buttons come after that component because its object is their click target, to which they send
 * an operation name with an int, a string or no argument. BuildPalette and BuildSettings also pass
 * the rings, value texts, status text and targets button they create back to the editor.
 */
#include "content/editor/EditorContent.h"

#include "content/action/ActionLevel.h"
#include "content/action/LevelPieces.h"
#include "content/action/LevelTemplates.h"
#include "content/editor/BoundButton.h"
#include "content/kit/UiKit.h"
#include "content/screens/ScreensContent.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/editor/CustomRun.h"
#include "game/editor/LevelDraft.h"
#include "game/editor/LevelEditor.h"
#include "game/level/LevelMapLoader.h"
#include "game/scenery/CameraController.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace content
{

namespace
{
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using game::ScreenId;

constexpr float EDITOR_VIEW_SIZE = 15.0f;
constexpr float EDITOR_VIEW_Y = -2.2f;

// Fills the integer alone and leaves the other arguments at their defaults; the setting and pan
// buttons use it for a signed step.
engine::OperationArgs Int(int p_value)
{
    engine::OperationArgs args;
    args.intValue = p_value;
    return args;
}

// The string counterpart of Int, used to tell SelectTool which tool was pressed.
engine::OperationArgs Text(const std::string& p_value)
{
    engine::OperationArgs args;
    args.stringValue = p_value;
    return args;
}

// The palette of pieces and tools along the top, each with the ring that marks the chosen one.
void BuildPalette(Engine& p_engine, Transform& p_root, game::LevelEditor& p_editor)
{
    // Copied into a growable list so that the move and erase tools can follow the piece types in
    // the same row.
    std::vector<std::string> tools(game::LevelDraft::TYPES.begin(), game::LevelDraft::TYPES.end());
    tools.push_back(game::LevelEditor::MOVE);
    tools.push_back(game::LevelEditor::ERASE);
    const float step = 140.0f;
    // Centres the row on the top anchor whatever the number of tools: seven would run from -420 to
    // 420 in steps of 140.
    float x = -step * static_cast<float>(tools.size() - 1) / 2.0f;
    for (const std::string& tool : tools)
    {
        // The ring shares its button's position and is created first. At 139 wide with a step of
        // 140, neighbouring rings do not overlap.
        engine::ui::Image& ring = AddImage(p_engine, p_root, "Mark_" + tool, "ui/tool_ring", {x, -90.0f},
                                           {0.5f, 1.0f}, {139.0f, 139.0f});
        // Without this the ring could take the tap meant for the button at the same spot.
        ring.SetRaycastTarget(false);
        // The ring is filed under the same string that the button sends with SelectTool, so the
        // two must stay equal for the mark to match the choice.
        p_editor.AddToolMark(tool, ring.GetGameObject());
        BoundButton(p_engine, p_root, p_editor.GetGameObject(), "Tool_" + tool, "button_tool_" + tool,
                    {x, -90.0f}, {0.5f, 1.0f}, "SelectTool", Text(tool), 0.75f);
        x += step;
    }
}

// Along the bottom: what the editor did, and each setting with its value and the buttons that
// change it (narrow enough for a 4:3 screen).
void BuildSettings(Engine& p_engine, Transform& p_root, game::LevelEditor& p_editor)
{
    engine::ui::RectTransform& strip =
        AddRect(p_engine, p_root, "Settings", {0.0f, 125.0f}, {1440.0f, 250.0f}, {0.5f, 0.0f});
    strip.GetGameObject().AddComponent<engine::ui::Image>(ArtSprite(p_engine, "ui/dim"));
    Transform& bar = strip.GetTransform();
    GameObject& editor = p_editor.GetGameObject();
    // These strings serve twice, as the key for SetValueText and as the operation name that both
    // buttons call, so renaming one means changing the editor too.
    const char* settings[] = {"Width", "Height", "OneStar", "TwoStar", "ThreeStar"};
    // Five columns 260 apart from -520 put the middle one at 0 and the last at 520. With texts 250
    // wide the outer edges lie at 645 either side, inside the strip's 720.
    float x = -520.0f;
    for (const char* setting : settings)
    {
        engine::ui::Text& value = AddText(p_engine, bar, std::string("Value_") + setting, "", {x, 10.0f},
                                          {250.0f, 50.0f}, 32.0f, palette::PAPER, true);
        p_editor.SetValueText(setting, value);
        // Less and More call the same operation and differ only in the sign of the step, -1 here
        // and 1 below.
        BoundButton(p_engine, bar, editor, std::string(setting) + "Less", "button_minus", {x - 55.0f, -70.0f},
                    {0.5f, 0.5f}, setting, Int(-1), 0.55f);
        BoundButton(p_engine, bar, editor, std::string(setting) + "More", "button_plus", {x + 55.0f, -70.0f},
                    {0.5f, 0.5f}, setting, Int(1), 0.55f);
        x += 260.0f;
    }
    // Off centre to leave room for the targets button: the text spans -690 to 450, and the button
    // is centred at 580.
    engine::ui::Text& status =
        AddText(p_engine, bar, "Status", "", {-120.0f, 80.0f}, {1140.0f, 80.0f}, 28.0f, palette::PAPER, true);
    p_editor.SetStatusText(status);
    game::AnimButton& use = BoundButton(p_engine, bar, editor, "UseTargets", "button_wide_ok",
                                        {580.0f, 80.0f}, {0.5f, 0.5f}, "UseTargets", {}, 0.55f);
    // The editor receives the button's whole object, not just its click.
    p_editor.SetUseTargetsButton(use.GetGameObject());
}

void BuildEditor(Engine& p_engine, engine::Scene&)
{
    AddPersistentObjects(p_engine, ScreenId::SCREEN_EDITOR);
    // The editor shows the level the way a run of it would: the character's entry lends the
    // background and landmarks, and the distraction is the character's.
    game::CharacterId character = game::LevelEditor::CHARACTER;
    // Must come before PrepareActionLevel, which takes the entry returned here. The entry is held
    // by reference, not copied.
    const game::LevelInfoObject& entry =
        p_engine.GetSubsystem<game::CustomRun>().Prepare("editor", "", character, ScreenId::SCREEN_EDITOR);
    PrepareActionLevel(p_engine, entry);

    GameObject& cameraObject = p_engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(Color::Hex(0x2E4A3A));
    // Zoomed out from the run's view, so a level's whole height shows between the controls.
    camera.SetOrthographicSize(EDITOR_VIEW_SIZE);
    cameraObject.GetTransform().SetPosition({0.0f, EDITOR_VIEW_Y, -10.0f});
    // Never follows anything here: the background reads the camera through it.
    auto& follow = cameraObject.AddComponent<game::CameraController>();
    follow.SetEnabled(false);

    GameObject& world = p_engine.CreateObject("World");
    auto& loader = p_engine.CreateObject("LevelMapLoader").AddComponent<game::LevelMapLoader>();
    loader.SetLevelTemplate(LevelTemplateFor(p_engine, nullptr));
    loader.SetPod(LEVEL_POD);
    loader.SetPlatform(LEVEL_PLATFORM);
    loader.SetIdolBomb(LEVEL_BOMB);

    // A copy of the character's name, lowercased in place because it becomes part of the sprite
    // path below.
    std::string runner(game::CharacterName(character));
    // The parameter is unsigned char because std::tolower has undefined behaviour for negative
    // values other than EOF, which a plain char may hold.
    std::transform(runner.begin(), runner.end(), runner.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A child of the world object, so it shares the transform that the editor is given through
    // SetWorld.
    GameObject& marker = p_engine.CreateObject("StartMarker", &world.GetTransform());
    auto& sprite = marker.AddComponent<engine::SpriteRenderer>(
        p_engine.GetSubsystem<engine::RenderSystem>().LoadSprite("art/runners/" + runner + "_idle"));
    sprite.SetSortingOrder(50);

    GameObject& editorObject = p_engine.CreateObject("LevelEditor");
    auto& editor = editorObject.AddComponent<game::LevelEditor>();
    // The editor gets its scene objects before the palette and settings are built, since those
    // builders already call into it.
    editor.SetLoader(loader);
    editor.SetWorld(world.GetTransform());
    editor.SetCamera(camera, follow);
    editor.SetStartMarker(marker);

    GameObject& canvas = MakeCanvas(p_engine, "Canvas", 0);
    Transform& root = AddScreenFrame(p_engine, canvas.GetTransform(), palette::INK).GetTransform();
    AddBackButton(p_engine, root, {110.0f, -110.0f}, ScreenId::SCREEN_TITLE);
    AddScreenButton(p_engine, root, "MyLevels", "ui/button_levels", {110.0f, -280.0f},
                    ScreenId::SCREEN_CUSTOMLEVELSELECT, {0.0f, 1.0f});
    BuildPalette(p_engine, root, editor);
    // Anchored to the middle of the right edge, so negative x offsets lead inwards. The four
    // buttons below form a column at -110, spaced 150 apart.
    const Vec2 right{1.0f, 0.5f};
    BoundButton(p_engine, root, editorObject, "Undo", "button_undo", {-110.0f, 250.0f}, right, "Undo", {},
                0.85f);
    BoundButton(p_engine, root, editorObject, "Redo", "button_redo", {-110.0f, 100.0f}, right, "Redo", {},
                0.85f);
    BoundButton(p_engine, root, editorObject, "TestPlay", "button_play", {-110.0f, -50.0f}, right, "TestPlay",
                {}, 0.85f);
    BoundButton(p_engine, root, editorObject, "Save", "button_save", {-110.0f, -200.0f}, right, "Save", {},
                0.85f);
    // Both arrows call Pan and differ in the sign of their argument. The right one sits at -280 to
    // stay clear of the button column at -110.
    BoundButton(p_engine, root, editorObject, "PanLeft", "arrow_left", {90.0f, 60.0f}, {0.0f, 0.5f}, "Pan",
                Int(-1));
    BoundButton(p_engine, root, editorObject, "PanRight", "arrow_right", {-280.0f, 60.0f}, right, "Pan",
                Int(1));
    BuildSettings(p_engine, root, editor);
}
} // namespace

void RegisterEditorContent(Engine& p_engine)
{
    p_engine.RegisterScene(static_cast<int>(ScreenId::SCREEN_EDITOR), "Editor", BuildEditor);
}

} // namespace content
