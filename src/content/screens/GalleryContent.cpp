// The gallery: the 24 reward images as thumbnails in a vertical scroll view, the unlocked count
// out of the total, and the full-screen view over the grid.
#include "content/hud/HudContent.h"
#include "content/kit/InnerBorder.h"
#include "content/kit/ScreenAnimators.h"
#include "content/kit/UiKit.h"
#include "content/screens/MapScreens.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/hud/Number.h"
#include "game/screens/ButtonSE.h"
#include "game/screens/Collection.h"
#include "game/screens/CollectionThumbnail.h"

namespace content
{

using namespace engine;
using game::ScreenId;

namespace
{
constexpr int IMAGE_COUNT = 2 * game::CHARACTER_COUNT;
constexpr int TOP_Y = -200;
constexpr int INTERVAL_Y = -390;
constexpr int LEFT_X = 250;
constexpr int RIGHT_X = -250;
constexpr float GRID_WIDTH = 1500.0f;

std::string RewardPath(int p_index)
{
    std::string name = LowerName(game::CharacterName(static_cast<game::CharacterId>(p_index / 2)));
    return "rewards/" + name + (p_index % 2 == 0 ? "_1" : "_2");
}

// Locked look: the picture hidden under the locked frame; the new-banner waits on the corner.
void BuildThumbnail(GameObject& p_root)
{
    Engine& engine = p_root.GetEngine();
    p_root.SetLayer(Layers::UI);
    auto& rect = p_root.AddComponent<ui::RectTransform>();
    rect.SetSizeDelta({440.0f, 350.0f});
    auto& frame = p_root.AddComponent<ui::Image>(ArtSprite(engine, "ui/thumbnail_frame"));
    frame.SetRaycastTarget(true);
    Transform& inside = p_root.GetTransform();
    // The picture fills the frame's window; the new-banner leans over the frame's corner. A
    // locked tile covers the frame with its grey one, whose window the locked pane fills.
    constexpr InnerBorder::Insets WINDOW{26.0f, 26.0f, 26.0f, 34.0f};
    p_root.AddComponent<InnerBorder>()
        .Set({440.0f, 350.0f}, WINDOW)
        .AllowOverhang("New")
        .AllowOverhang("Lock");
    ui::Image& picture =
        AddImage(engine, inside, "Picture", "", {0.0f, 3.0f}, {0.5f, 0.5f}, {384.0f, 288.0f});
    ui::Image& lock = AddImage(engine, inside, "Lock", "ui/thumbnail_locked_frame", {});
    lock.GetGameObject().AddComponent<InnerBorder>().Set({440.0f, 350.0f}, WINDOW);
    AddImage(engine, lock.GetTransform(), "Pane", "ui/thumbnail_locked", {0.0f, 3.0f});
    ui::Image& banner = AddImage(engine, inside, "New", "ui/banner_new", {-128.0f, 150.0f});
    banner.GetTransform().SetLocalRotation(8.0f);
    banner.GetGameObject().SetActive(false);
    auto& thumbnail = p_root.AddComponent<game::CollectionThumbnail>();
    thumbnail.SetThumbnailImage(&picture);
    thumbnail.SetLockImage(&lock.GetGameObject());
    thumbnail.SetNewBanner(&banner.GetGameObject());
}
// Chalk paper behind everything, at the tile's own size, enough for a 3.5:1 canvas.
void AddPaper(Engine& p_engine, Transform& p_canvas)
{
    ui::RectTransform& paper = AddStretched(p_engine, p_canvas, "Paper");
    for (float y = -1.5f; y <= 1.5f; y += 1.0f)
        for (float x = -3.5f; x <= 3.5f; x += 1.0f)
            AddImage(p_engine, paper.GetTransform(), "Tile", "levelselect/map_tile",
                     {x * 512.0f, y * 512.0f});
}

// The grid in a vertical scroll view under the header; returns the grid the thumbnails go in.
ui::RectTransform& AddGridView(Engine& p_engine, Transform& p_root)
{
    ui::RectTransform& viewport = AddStretched(p_engine, p_root, "Viewport");
    viewport.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    viewport.SetSizeDelta({GRID_WIDTH + 40.0f, -190.0f});
    viewport.SetAnchoredPosition({0.0f, -95.0f});
    viewport.GetGameObject().AddComponent<ui::RectMask>();
    auto& catcher = viewport.GetGameObject().AddComponent<ui::Image>();
    catcher.SetColor({1.0f, 1.0f, 1.0f, 0.0f}); // invisible, but catches the drag
    int rows = (IMAGE_COUNT + 2) / 3;
    float height = static_cast<float>(-TOP_Y - (rows - 1) * INTERVAL_Y) + 175.0f + 40.0f;
    ui::RectTransform& holder =
        AddRect(p_engine, viewport.GetTransform(), "Grid", {}, {GRID_WIDTH, height}, {0.5f, 1.0f});
    holder.SetPivot({0.5f, 1.0f});
    holder.SetAnchoredPosition({0.0f, 0.0f});
    auto& scroll = viewport.GetGameObject().AddComponent<ui::ScrollRect>();
    scroll.SetContent(&holder);
    scroll.SetHorizontal(false);
    scroll.SetScrollSensitivity(90.0f);
    return holder;
}

struct Header
{
    game::BackButton& back;
    game::Number& unlocked;
    game::Number& total;
};

// Header: title, count, back button.
Header AddHeader(Engine& p_engine, Transform& p_root)
{
    ui::Image& title = AddImage(p_engine, p_root, "Title", "ui/label_gallery", {0.0f, -85.0f}, {0.5f, 1.0f});
    title.GetTransform().SetLocalScale({0.85f, 0.85f, 1.0f});
    game::BackButton& back = AddBackButton(p_engine, p_root, {100.0f, -100.0f}, ScreenId::SCREEN_TITLE);
    back.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    ui::RectTransform& count =
        AddRect(p_engine, p_root, "Count", {-250.0f, -95.0f}, {360.0f, 100.0f}, {1.0f, 1.0f});
    NumberStyle digits;
    digits.digitHeight = 72.0f;
    digits.spacing = 46;
    game::Number& unlocked = AddNumber(count.GetGameObject(), "Unlocked", -60.0f, 0.0f, digits);
    AddImage(p_engine, count.GetTransform(), "Slash", "ui/digit_slash", {0.0f, 0.0f}, {0.5f, 0.5f},
             {54.0f, 72.0f});
    digits.alignment = 0; // left
    game::Number& total = AddNumber(count.GetGameObject(), "Total", 60.0f, 0.0f, digits);
    return {back, unlocked, total};
}

struct FullView
{
    GameObject& object;
    ui::Image& image;
    ui::Button& dim;
    ui::Button& close;
};

// The full image over the grid, as large as the screen allows: the picture fills the frame's
// image area (1600 x 880) with its shape kept. A tap anywhere or the close button closes it.
FullView AddFullView(Engine& p_engine, Transform& p_canvas)
{
    ui::RectTransform& full = AddStretched(p_engine, p_canvas, "FullScreen");
    GameObject& fullObject = full.GetGameObject();
    fullObject.AddComponent<ui::CanvasGroup>();
    ui::Image& dim = AddDimmer(p_engine, full.GetTransform());
    auto& dimButton = dim.GetGameObject().AddComponent<ui::Button>();
    dimButton.SetTransition(ui::SelectableTransition::None);
    ui::Image& frame = AddImage(p_engine, full.GetTransform(), "Frame", "ui/fullscreen_frame", {});
    frame.SetRaycastTarget(true);
    frame.GetGameObject()
        .AddComponent<InnerBorder>()
        .Set({1720.0f, 1000.0f}, PANEL_RIM)
        .AllowOverhang("Close");
    ui::Image& image =
        AddImage(p_engine, frame.GetTransform(), "Image", "", {}, {0.5f, 0.5f}, {1600.0f, 880.0f});
    image.SetPreserveAspect(true);
    // In the frame's corner, beside the 4:3 picture (1173 wide in the 1600 area).
    ui::Image& close = AddImage(p_engine, frame.GetTransform(), "Close", "ui/button_close", {760.0f, 400.0f});
    close.SetRaycastTarget(true);
    close.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    auto& closeButton = close.GetGameObject().AddComponent<ui::Button>();
    AddUiAnimator(fullObject, FULL_SCREEN_CONTROLLER);
    fullObject.SetActive(false);
    return {fullObject, image, dimButton, closeButton};
}

// One drawing serves both: it is vector art, drawn at the size it is shown, so the full view
// shows it at the screen's own resolution and the thumbnail small.
std::vector<game::Collection::CollectionSet> RewardSets(Engine& p_engine)
{
    std::vector<game::Collection::CollectionSet> sets;
    for (int i = 0; i < IMAGE_COUNT; ++i)
    {
        SpritePtr sprite = ArtSprite(p_engine, RewardPath(i));
        sets.push_back({sprite, sprite});
    }
    return sets;
}
} // namespace

void RegisterGalleryTemplates(Engine& p_engine)
{
    p_engine.GetResources().RegisterTemplate(THUMBNAIL_TEMPLATE, BuildThumbnail);
}

void BuildGallery(Engine& p_engine, const ScreensOptions& p_options)
{
    MakeMainCamera(p_engine, Color::Hex(0xE6F4EC));
    AddPersistentObjects(p_engine, ScreenId::SCREEN_COLLECTION);
    GameObject& canvas = MakeCanvas(p_engine, "Canvas", 0);
    AddPaper(p_engine, canvas.GetTransform());
    Transform& root = AddScreenFrame(p_engine, canvas.GetTransform(), palette::INK).GetTransform();
    ui::RectTransform& holder = AddGridView(p_engine, root);
    Header header = AddHeader(p_engine, root);
    FullView full = AddFullView(p_engine, canvas.GetTransform());
    AddDebugButton(p_engine, root, p_options);

    auto& collection = canvas.AddComponent<game::Collection>();
    collection.SetThumbnailTemplate(THUMBNAIL_TEMPLATE);
    collection.SetCollectionHolder(&holder);
    collection.SetDisplays(&header.unlocked, &header.total);
    collection.SetGrid(TOP_Y, INTERVAL_Y, LEFT_X, RIGHT_X);
    collection.SetFullScreen(&full.object, &full.image);
    collection.SetBackButton(header.back);
    collection.SetSets(RewardSets(p_engine));
    BindClick(full.dim, canvas, "CloseFullscreen");
    BindClick(full.close, canvas, "CloseFullscreen");
}

} // namespace content
