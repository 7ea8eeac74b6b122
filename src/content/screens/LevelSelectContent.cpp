// The level select: a chalk-paper map with one island per character, a dotted path along the
// unlock order and one button per level entry, in a scroll view; the briefing card on its own
// canvas above it.
#include "content/hud/HudContent.h"
#include "content/kit/BetweenMargins.h"
#include "content/kit/ContentData.h"
#include "content/kit/InnerBorder.h"
#include "content/kit/ScreenAnimators.h"
#include "content/kit/UiKit.h"
#include "content/screens/MapScreens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/context/LevelInfoObject.h"
#include "game/hud/Number.h"
#include "game/level/LevelMapLoader.h"
#include "game/screens/Briefing.h"
#include "game/screens/ButtonSE.h"
#include "game/screens/LevelListItem.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/WholeInView.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace content
{

using namespace engine;
using game::ScreenId;

namespace
{
constexpr Vec2 MAP_SIZE{3400.0f, 2200.0f};
constexpr float TILE = 512.0f;
constexpr float BUTTON_SIZE = 128.0f;
constexpr float DOT_SPACING = 46.0f;
constexpr float DOT_CLEARANCE = 96.0f; // no dots under a button

// The map shows through a frame: the header (back button, title, up arrow) above it, a band
// with the down arrow below and one with the side arrows at each side, so that no fixed
// control ever lies over a level button.
constexpr float HEADER = 200.0f;
constexpr float FOOTER = 110.0f;
constexpr float SIDE = 130.0f;
// The card fits the map's view below the header: 1100 art pixels into about 700 units.
constexpr float CARD_SCALE = 0.64f;

// A rect placed in page coordinates (anchored at the page's top-left corner).
ui::RectTransform& Place(ui::RectTransform& p_rect)
{
    p_rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    return p_rect;
}

void AddTiles(Engine& p_engine, Transform& p_page)
{
    ui::RectTransform& tiles = AddStretched(p_engine, p_page, "Tiles");
    for (float y = 0.0f; y < MAP_SIZE.y; y += TILE)
        for (float x = 0.0f; x < MAP_SIZE.x; x += TILE)
        {
            ui::Image& tile = AddImage(p_engine, tiles.GetTransform(), "Tile", "levelselect/map_tile",
                                       {x + 0.5f * TILE, -y - 0.5f * TILE}, {0.0f, 1.0f});
            tile.GetRectTransform().SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        }
}

void AddIslands(Engine& p_engine, Transform& p_page,
                const std::vector<const game::LevelInfoObject*>& p_levels, const LevelMap& p_map,
                game::WholeInView& p_whole)
{
    std::map<int, game::BackgroundId> themes;
    for (const game::LevelInfoObject* level : p_levels)
        themes.emplace(static_cast<int>(level->Character), level->Background);
    ui::RectTransform& islands = AddStretched(p_engine, p_page, "Islands");
    for (int c = 0; c < game::CHARACTER_COUNT; ++c)
    {
        auto theme = themes.find(c);
        std::string name = LowerName(
            game::BackgroundName(theme != themes.end() ? theme->second : game::BackgroundId::School));
        std::string character(game::CharacterName(static_cast<game::CharacterId>(c)));
        ui::Image& island =
            AddImage(p_engine, islands.GetTransform(), character, "levelselect/island_" + name,
                     p_map.islands[static_cast<std::size_t>(c)], {0.0f, 1.0f});
        Place(island.GetRectTransform());
        // The character's name on a plate at the island's foot, clear of its level buttons.
        ui::Image& plate = AddImage(p_engine, island.GetTransform(), "Name", "", {0.0f, -222.0f},
                                    {0.5f, 0.5f}, {250.0f, 58.0f});
        plate.SetColor({palette::PAPER.r, palette::PAPER.g, palette::PAPER.b, 0.92f});
        p_whole.AddItem(&plate.GetRectTransform());
        AddText(p_engine, plate.GetTransform(), "Text", character, {}, {250.0f, 58.0f}, 38.0f, palette::INK,
                true);
    }
}

// Dots from one button to the next along a gentle curve, clear of both buttons.
void AddPathDots(Engine& p_engine, Transform& p_path, Vec2 p_from, Vec2 p_to, float p_bend)
{
    Vec2 delta = p_to - p_from;
    float length = delta.Length();
    if (length <= 2.0f * DOT_CLEARANCE)
        return;
    Vec2 normal{-delta.y / length, delta.x / length};
    Vec2 control = (p_from + p_to) * 0.5f + normal * (p_bend * length);
    auto at = [&](float t)
    {
        float u = 1.0f - t;
        return p_from * (u * u) + control * (2.0f * u * t) + p_to * (t * t);
    };
    // Walk the curve finely and drop a dot every DOT_SPACING of arc length.
    Vec2 previous = p_from;
    float travelled = 0.0f;
    float next = DOT_CLEARANCE;
    const int steps = 200;
    for (int i = 1; i <= steps; ++i)
    {
        Vec2 point = at(static_cast<float>(i) / steps);
        travelled += Vec2::Distance(point, previous);
        previous = point;
        if (travelled < next)
            continue;
        if (Vec2::Distance(point, p_to) < DOT_CLEARANCE)
            break;
        ui::Image& dot = AddImage(p_engine, p_path, "Dot", "levelselect/path_dot", point, {0.0f, 1.0f});
        Place(dot.GetRectTransform());
        dot.GetTransform().SetLocalScale({0.6f, 0.6f, 1.0f});
        next += DOT_SPACING;
    }
}

void AddPath(Engine& p_engine, Transform& p_page, const std::map<std::string, Vec2>& p_spots,
             const std::vector<const game::LevelInfoObject*>& p_levels)
{
    ui::RectTransform& path = AddStretched(p_engine, p_page, "Path");
    float bend = 0.12f;
    for (const game::LevelInfoObject* level : p_levels)
    {
        auto from = p_spots.find(level->Name);
        if (from == p_spots.end())
            continue;
        for (const game::LevelInfoObject* unlock : level->Unlocks)
        {
            auto to = p_spots.find(unlock->Name);
            if (to == p_spots.end())
                continue;
            AddPathDots(p_engine, path.GetTransform(), from->second, to->second, bend);
            bend = -bend; // alternate, so the path wiggles rather than curls
        }
    }
}

game::LevelListItem& AddLevelButton(Engine& p_engine, Transform& p_holder,
                                    const game::LevelInfoObject& p_level, Vec2 p_position,
                                    game::WholeInView& p_whole)
{
    ui::Image& image = AddImage(p_engine, p_holder, "Level_" + p_level.Name, "ui/level_button_locked",
                                p_position, {0.0f, 1.0f}, {BUTTON_SIZE, BUTTON_SIZE});
    Place(image.GetRectTransform());
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(true);
    GameObject& object = image.GetGameObject();
    auto& button = object.AddComponent<ui::Button>();
    button.SetTransition(ui::SelectableTransition::None); // the animator gives the feedback
    Transform& inside = object.GetTransform();

    // A bouncing arrow over a highlighted button: tap again to open.
    ui::Image& pointer = AddImage(p_engine, inside, "Pointer", "ui/arrow_down", {0.0f, 130.0f});
    pointer.GetTransform().SetLocalScale({0.7f, 0.7f, 1.0f});
    pointer.GetGameObject().SetActive(false);
    p_whole.AddItem(&pointer.GetRectTransform(), true, 30.0f); // it bounces 20 units up, at 0.7

    ui::Image& row = AddImage(p_engine, inside, "Stars", "ui/star_row_bg", {0.0f, -86.0f});
    row.GetTransform().SetLocalScale({0.85f, 0.85f, 1.0f});
    std::array<ui::Image*, 3> filled{};
    for (int k = 0; k < 3; ++k)
    {
        Vec2 at{(static_cast<float>(k) - 1.0f) * 50.0f, 0.0f};
        AddImage(p_engine, row.GetTransform(), "Empty" + std::to_string(k), "ui/star_small_empty", at);
        filled[static_cast<std::size_t>(k)] =
            &AddImage(p_engine, row.GetTransform(), "Star" + std::to_string(k), "ui/star_small_full", at);
    }
    row.GetGameObject().SetActive(false);

    ui::Image& badge = AddImage(p_engine, inside, "New", "ui/badge_new", {58.0f, 58.0f});
    badge.GetTransform().SetLocalScale({0.7f, 0.7f, 1.0f});
    auto& badgeAnimator = badge.GetGameObject().AddComponent<Animator>();
    badgeAnimator.SetController(NEW_BADGE_CONTROLLER);
    badge.GetGameObject().SetActive(false);

    auto& animator = object.AddComponent<Animator>();
    animator.SetController(LEVEL_BUTTON_CONTROLLER);
    auto& item = object.AddComponent<game::LevelListItem>();
    item.SetLevelInfo(&p_level);
    item.SetAnimator(&animator);
    item.SetFilledStars(filled);
    item.SetNewBadge(&badge.GetGameObject(), &badgeAnimator);
    return item;
}

// An arrow at a screen edge, nudging outwards (p_direction: Left, Right, Up or Down) while more
// map lies there.
Animator& AddEdgeArrow(Engine& p_engine, Transform& p_parent, const std::string& p_sprite, Vec2 p_position,
                       Vec2 p_anchor, const std::string& p_direction)
{
    ui::RectTransform& rect =
        AddRect(p_engine, p_parent, "Arrow_" + p_sprite, p_position, {106.0f, 96.0f}, p_anchor);
    AddImage(p_engine, rect.GetTransform(), "Image", "ui/arrow_" + p_sprite, {})
        .GetGameObject()
        .SetActive(false);
    auto& animator = rect.GetGameObject().AddComponent<Animator>();
    animator.SetController(EDGE_ARROW_CONTROLLER_PREFIX + p_direction);
    return animator;
}

game::Briefing& AddBriefing(Engine& p_engine, const BetweenMargins& p_screenArea)
{
    GameObject& canvas = MakeCanvas(p_engine, "Briefing", 10);
    // Between the same margin bars as the screen, centred on the map's view.
    ui::RectTransform& area = AddStretched(p_engine, canvas.GetTransform(), "Area");
    area.GetGameObject().AddComponent<BetweenMargins>().SetBars(p_screenArea);
    ui::Image& card = AddImage(p_engine, area.GetTransform(), "Card", "ui/briefing_card",
                               {-1550.0f, 0.5f * (FOOTER - HEADER)});
    card.SetRaycastTarget(true); // taps on the card do not reach the map
    // The close button on the corner and START on the bottom rim, where the art puts them.
    card.GetGameObject()
        .AddComponent<InnerBorder>()
        .Set({760.0f, 1100.0f}, PANEL_RIM)
        .AllowOverhang("Close")
        .AllowOverhang("Start");
    card.GetTransform().SetLocalScale({CARD_SCALE, CARD_SCALE, 1.0f});
    Transform& inside = card.GetTransform();

    // The picture circle is about 460 px across; the pictures are 520 px.
    ui::RectTransform& picture = AddRect(p_engine, inside, "Picture", {0.0f, 220.0f}, {520.0f, 520.0f});
    picture.GetTransform().SetLocalScale({0.86f, 0.86f, 1.0f});
    ui::Image& character =
        AddImage(p_engine, picture.GetTransform(), "Character", "characters/tovia_happy", {});

    NumberStyle digits;
    digits.digitHeight = 64.0f;
    digits.spacing = 42;
    game::Number& goal = AddNumber(card.GetGameObject(), "Goal", 205.0f, -152.0f, digits);
    game::Number& total = AddNumber(card.GetGameObject(), "Total", 205.0f, -252.0f, digits);

    std::array<GameObject*, 3> stars{};
    for (int k = 0; k < 3; ++k)
    {
        ui::Image& star = AddImage(p_engine, inside, "CardStar" + std::to_string(k), "ui/star_full",
                                   {(static_cast<float>(k) - 1.0f) * 120.0f, -352.0f});
        star.GetTransform().SetLocalScale({0.72f, 0.72f, 1.0f});
        stars[static_cast<std::size_t>(k)] = &star.GetGameObject();
    }

    auto& briefing = canvas.AddComponent<game::Briefing>();
    auto& animator = AddUiAnimator(canvas, BRIEFING_CONTROLLER);
    briefing.SetCanvas(&canvas);
    briefing.SetAnimator(&animator);
    briefing.SetBackground(&character);
    std::vector<SpritePtr> pictures;
    for (int c = 0; c < game::CHARACTER_COUNT; ++c)
        pictures.push_back(ArtSprite(
            p_engine,
            "characters/" + LowerName(game::CharacterName(static_cast<game::CharacterId>(c))) + "_happy"));
    briefing.SetBackgroundSprites(std::move(pictures));
    briefing.SetDisplays(&goal, &total);
    briefing.SetStars(stars);

    AddScreenButton(p_engine, inside, "Start", "ui/button_wide_start", {0.0f, -462.0f},
                    ScreenId::SCREEN_ACTION);
    game::AnimButton& close = AddAnimButton(p_engine, inside, "Close", "ui/button_close", {318.0f, 480.0f});
    close.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    close.GetGameObject().AddComponent<game::ButtonSE>().SetIsBackButton(true);
    BindClick(close, canvas, "Hide");
    canvas.SetActive(false);
    return briefing;
}
struct MapView
{
    ui::RectTransform& viewport;
    ui::RectTransform& page;
    game::WholeInView& whole;
};

// The scroll view: drag or wheel to move the map.
MapView AddMapView(Engine& p_engine, Transform& p_root)
{
    ui::RectTransform& viewport = AddStretched(p_engine, p_root, "Viewport");
    viewport.SetSizeDelta({-2.0f * SIDE, -(HEADER + FOOTER)});
    viewport.SetAnchoredPosition({0.0f, 0.5f * (FOOTER - HEADER)});
    viewport.GetGameObject().AddComponent<ui::RectMask>();
    auto& catcher = viewport.GetGameObject().AddComponent<ui::Image>();
    catcher.SetColor({1.0f, 1.0f, 1.0f, 0.0f}); // invisible, but catches the drag
    ui::RectTransform& page = AddRect(p_engine, viewport.GetTransform(), "Map", {}, MAP_SIZE, {0.0f, 1.0f});
    page.SetPivot({0.0f, 1.0f});
    page.SetAnchoredPosition({0.0f, 0.0f});
    auto& scroll = viewport.GetGameObject().AddComponent<ui::ScrollRect>();
    scroll.SetContent(&page);
    scroll.SetScrollSensitivity(90.0f);
    // At rest, no island's name and no selection arrow is cut by the view's edge.
    auto& whole = viewport.GetGameObject().AddComponent<game::WholeInView>();
    whole.SetScrollRect(&scroll);
    return {viewport, page, whole};
}

// The map's paper, islands, path and level buttons; returns the holder of the buttons.
ui::RectTransform& AddMapContents(Engine& p_engine, const MapView& p_view,
                                  const std::vector<const game::LevelInfoObject*>& p_levels,
                                  const LevelMap& p_map)
{
    Transform& page = p_view.page.GetTransform();
    AddTiles(p_engine, page);
    AddIslands(p_engine, page, p_levels, p_map, p_view.whole);
    AddPath(p_engine, page, p_map.spots, p_levels);
    ui::RectTransform& holder = AddStretched(p_engine, page, "Buttons");
    for (const game::LevelInfoObject* level : p_levels)
    {
        auto spot = p_map.spots.find(level->Name);
        if (spot == p_map.spots.end())
            continue; // an entry the map has no place for yet
        AddLevelButton(p_engine, holder.GetTransform(), *level, spot->second, p_view.whole);
    }
    return holder;
}

struct FrameControls
{
    game::BackButton& back;
    Animator& left;
    Animator& right;
    Animator& top;
    Animator& bottom;
};

// In the frame around the map: title, back button and the edge arrows.
FrameControls AddFrameControls(Engine& p_engine, Transform& p_root)
{
    ui::Image& title =
        AddImage(p_engine, p_root, "Title", "ui/label_select_level", {0.0f, -56.0f}, {0.5f, 1.0f});
    title.GetTransform().SetLocalScale({0.7f, 0.7f, 1.0f});
    game::BackButton& back = AddBackButton(p_engine, p_root, {100.0f, -100.0f}, ScreenId::SCREEN_TITLE);
    back.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    // The player's own levels, made in the editor or pasted as codes.
    AddScreenButton(p_engine, p_root, "MyLevels", "ui/button_editor", {-100.0f, -100.0f},
                    ScreenId::SCREEN_CUSTOMLEVELSELECT, {1.0f, 1.0f})
        .GetTransform()
        .SetLocalScale({0.8f, 0.8f, 1.0f});
    const float middle = 0.5f * (FOOTER - HEADER);
    Animator& left = AddEdgeArrow(p_engine, p_root, "left", {0.5f * SIDE, middle}, {0.0f, 0.5f}, "Left");
    Animator& right = AddEdgeArrow(p_engine, p_root, "right", {-0.5f * SIDE, middle}, {1.0f, 0.5f}, "Right");
    // Under the title, nudging up into the header's free space.
    Animator& top = AddEdgeArrow(p_engine, p_root, "up", {0.0f, -160.0f}, {0.5f, 1.0f}, "Up");
    top.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    Animator& bottom = AddEdgeArrow(p_engine, p_root, "down", {0.0f, 0.5f * FOOTER}, {0.5f, 0.0f}, "Down");
    return {back, left, right, top, bottom};
}

std::vector<SpritePtr> CharacterIcons(Engine& p_engine)
{
    std::vector<SpritePtr> icons;
    for (int c = 0; c < game::CHARACTER_COUNT; ++c)
        icons.push_back(ArtSprite(
            p_engine,
            "characters/" + LowerName(game::CharacterName(static_cast<game::CharacterId>(c))) + "_icon"));
    return icons;
}
} // namespace

Vec2 LevelMapSize()
{
    return MAP_SIZE;
}

const LevelMap& LoadLevelMap(Engine& p_engine)
{
    return LoadData<LevelMap>(
        p_engine, LEVEL_MAP,
        [](const nlohmann::json& p_root)
        {
            LevelMap map;
            const nlohmann::json& islands = p_root.at("islands");
            for (int c = 0; c < game::CHARACTER_COUNT; ++c)
            {
                std::string character(game::CharacterName(static_cast<game::CharacterId>(c)));
                if (!islands.contains(character))
                    throw std::invalid_argument("islands: " + character + " has no island");
                map.islands[static_cast<std::size_t>(c)] = ReadVec2(islands[character]);
            }
            for (const auto& [level, position] : p_root.at("spots").items())
                map.spots.emplace(level, ReadVec2(position));
            return map;
        });
}

void BuildLevelSelect(Engine& p_engine, const ScreensOptions& p_options)
{
    MakeMainCamera(p_engine, Color::Hex(0xE6F4EC));
    AddPersistentObjects(p_engine, ScreenId::SCREEN_LEVELSELECT);
    GameObject& canvas = MakeCanvas(p_engine, "Canvas", 0);
    ui::RectTransform& frame = AddScreenFrame(p_engine, canvas.GetTransform(), palette::INK);
    Transform& root = frame.GetTransform();

    std::vector<const game::LevelInfoObject*> levels =
        p_engine.GetResources().LoadAllAssets<game::LevelInfoObject>("LevelInfo");
    const LevelMap& map = LoadLevelMap(p_engine);

    // The frame around the map's view, in a darker mint than the paper.
    auto& band = root.GetGameObject().AddComponent<ui::Image>();
    band.SetColor(Color::Hex(0xBFDCCB));
    band.SetRaycastTarget(false);

    MapView view = AddMapView(p_engine, root);
    ui::RectTransform& holder = AddMapContents(p_engine, view, levels, map);
    FrameControls controls = AddFrameControls(p_engine, root);
    game::Briefing& briefing = AddBriefing(p_engine, *frame.GetGameObject().GetComponent<BetweenMargins>());
    AddDebugButton(p_engine, root, p_options);

    // Last, so that every button has read its level entry when the screen starts.
    GameObject& screen = p_engine.CreateObject("LevelSelect");
    auto& loader = screen.AddComponent<game::LevelMapLoader>();
    auto& select = screen.AddComponent<game::LevelSelect>();
    select.SetBriefing(&briefing);
    select.SetBackButton(controls.back);
    select.SetLevelLoader(&loader);
    select.SetViewport(&view.viewport);
    select.SetScrollPage(&view.page);
    select.SetArrows(&controls.left, &controls.bottom, &controls.right, &controls.top);
    select.SetButtonHolder(&holder);
    select.SetCharacterIcons(CharacterIcons(p_engine));
    select.SetSelectSE(p_engine.GetSubsystem<AudioSystem>().LoadClip("audio/se/level_select"));
}

} // namespace content
