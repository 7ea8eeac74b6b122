/*
 * Registers the scene that lists the player's own levels. The builder lays out the fixed controls
 * and an empty rows container, then gives the MyLevels component that container and a callback
 * that builds one row. Rows are therefore made when the component calls back, not while the scene
 * is built. Buttons in the rows and around them send named operations to the same MyLevels object.
 */
#include "content/editor/MyLevelsContent.h"

#include "content/editor/BoundButton.h"
#include "content/kit/UiKit.h"
#include "content/screens/ScreensContent.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/editor/MyLevels.h"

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

// Rows are 112 high, so this step leaves a gap of 20 between them.
constexpr float ROW_STEP = 132.0f;
constexpr float ACTION_SCALE = 100.0f / 160.0f; // a row's buttons, of the 160 px round ones
const Color BROKEN{1.0f, 0.72f, 0.78f, 1.0f};   // light enough to read on the row

engine::OperationArgs Named(const std::string& p_name)
{
    engine::OperationArgs args;
    args.stringValue = p_name;
    return args;
}

// Builds one row at p_row steps below the container's origin: row 0 sits at 0 and row 2 at -264. A
// level without a stage gets its name and error text, and no stars or buttons.
void BuildRow(Engine& p_engine, Transform& p_rows, GameObject& p_screen, const game::CustomLevel& p_level,
              int p_stars, int p_row)
{
    engine::ui::RectTransform& row =
        AddRect(p_engine, p_rows, "Row_" + p_level.name, {0.0f, -ROW_STEP * static_cast<float>(p_row)},
                {1160.0f, 112.0f});
    row.GetGameObject().AddComponent<engine::ui::Image>(ArtSprite(p_engine, "ui/dim"));
    Transform& at = row.GetTransform();
    // A broken level's name moves up by 22 to make room for the reason beneath it.
    AddText(p_engine, at, "Name", p_level.name, {-360.0f, p_level.stage ? 0.0f : 22.0f}, {420.0f, 60.0f},
            40.0f, palette::PAPER, true);
    if (!p_level.stage)
    {
        // Broken: said as it is, with nothing to press that could not work.
        AddText(p_engine, at, "Reason", "Broken: " + p_level.error, {0.0f, -24.0f}, {1120.0f, 50.0f}, 24.0f,
                BROKEN);
        return;
    }
    // Stars with an index below p_stars are full: a count of 2 gives full, full, empty, at x -80,
    // -4 and 72.
    for (int star = 0; star < 3; ++star)
        AddImage(p_engine, at, "Star" + std::to_string(star),
                 star < p_stars ? "ui/star_small_full" : "ui/star_small_empty",
                 {-80.0f + 76.0f * static_cast<float>(star), 0.0f}, {0.5f, 0.5f}, {66.0f, 66.0f})
            .SetRaycastTarget(false);
    // The first string is the operation called on the screen object, the second its sprite.
    const std::pair<const char*, const char*> actions[] = {
        {"Play", "button_play"}, {"Edit", "button_editor"}, {"Share", "button_code"}};
    float x = 250.0f;
    for (const auto& [operation, sprite] : actions)
    {
        // The level's name travels as the argument, which tells the shared operation which row was
        // pressed.
        BoundButton(p_engine, at, p_screen, std::string(operation) + "_" + p_level.name, sprite, {x, 0.0f},
                    {0.5f, 0.5f}, operation, Named(p_level.name), ACTION_SCALE);
        x += 120.0f;
    }
}

void BuildMyLevels(Engine& p_engine, engine::Scene&)
{
    MakeMainCamera(p_engine, Color::Hex(0xBFE8FF));
    AddPersistentObjects(p_engine, ScreenId::SCREEN_CUSTOMLEVELSELECT);
    GameObject& canvas = MakeCanvas(p_engine, "Canvas", 0);
    Transform& root = AddScreenFrame(p_engine, canvas.GetTransform(), palette::INK).GetTransform();
    AddText(p_engine, root, "Title", "My levels", {0.0f, -80.0f}, {800.0f, 100.0f}, 72.0f, palette::INK, true)
        .GetRectTransform()
        .SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    AddBackButton(p_engine, root, {110.0f, -110.0f}, ScreenId::SCREEN_LEVELSELECT);

    GameObject& screen = p_engine.CreateObject("MyLevels");
    auto& levels = screen.AddComponent<game::MyLevels>();
    BoundButton(p_engine, root, screen, "New", "button_editor", {-110.0f, -110.0f}, {1.0f, 1.0f}, "New");
    BoundButton(p_engine, root, screen, "Paste", "button_paste", {-290.0f, -110.0f}, {1.0f, 1.0f}, "Paste");
    // One Page operation serves both arrows, with -1 for up and 1 for down.
    engine::OperationArgs up, down;
    up.intValue = -1;
    down.intValue = 1;
    BindClick(AddAnimButton(p_engine, root, "PageUp", "ui/arrow_up", {-110.0f, 120.0f}, {1.0f, 0.5f}), screen,
              "Page", up);
    BindClick(AddAnimButton(p_engine, root, "PageDown", "ui/arrow_down", {-110.0f, -120.0f}, {1.0f, 0.5f}),
              screen, "Page", down);

    // Shifted 60 left, so the rows span -640 to 520 and keep away from the arrows on the right
    // edge.
    engine::ui::RectTransform& rows = AddRect(p_engine, root, "Rows", {-60.0f, 250.0f}, {1160.0f, 10.0f});
    levels.SetRows(rows.GetTransform());
    // Runs after this function has returned, so it captures references to the engine and the
    // screen object, which outlive the call, and none to plain locals.
    levels.SetRowBuilder(
        [&p_engine, &screen](Transform& p_rows, const game::CustomLevel& p_level, int p_stars, int p_row)
        { BuildRow(p_engine, p_rows, screen, p_level, p_stars, p_row); });
    engine::ui::Text& status =
        AddText(p_engine, root, "Status", "", {0.0f, 90.0f}, {1300.0f, 90.0f}, 30.0f, palette::INK, true);
    status.GetRectTransform().SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    levels.SetStatus(status);
}
} // namespace

void RegisterMyLevelsContent(Engine& p_engine)
{
    p_engine.RegisterScene(static_cast<int>(ScreenId::SCREEN_CUSTOMLEVELSELECT), "MyLevels", BuildMyLevels);
}

} // namespace content
