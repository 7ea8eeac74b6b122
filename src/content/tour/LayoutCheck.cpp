/*
 * Measures the active UI on the root canvases in screen pixels and returns one line of text for
 * each layout fault found. CollectLayoutItems walks the object trees and records boxes for
 * controls, labels, numbers and clipped views. FindLayoutFaults numbers the objects, picks out the
 * dimmers, drops the items they put out of play, and tests the rest for covered taps, screen edges
 * and overlaps. A second walk over the same canvases checks panels with an inner border and the
 * contents of clipped views. All of it reads the scene as it stands at the call, and the items
 * keep raw object pointers, so the scene must not change in between.
 */
#include "content/tour/LayoutCheck.h"

#include "content/kit/InnerBorder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/Number.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace content
{

namespace
{
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

// Decorations that read as part of the screen's message and must stay clear like controls.
const std::set<std::string>& LabelNames()
{
    // Matching is by exact object name, so renaming an object in a screen takes it out of the
    // check. The reward popup's "Title" and "Thumbnail" are caught here, while its "Frame" is not.
    static const std::set<std::string> s_names = {
        "Title",       "Logo",          "Header",       "Label",          "Caption",  "TapText",
        "Message",     "Character",     "Credit",       "Slash",          "GoalIcon", "OneStarTick",
        "TwoStarTick", "ThreeStarTick", "ActiveEffect", "ReleasedEffect", "Card",     "Name",
        "RewardTitle", "Thumbnail",     "Image",        "Detail"};
    return s_names;
}

// Pixels a rectangle may reach past the screen, or into another, before it counts.
constexpr float TOLERANCE = 1.5f;
// A raycast target this much of the screen is a dimmer: covering with it is meant.
constexpr float FULL_SCREEN_SHARE = 0.8f;

// Smallest rectangle holding both, gap included: (0, 0, 10 x 10) and (20, 5, 10 x 10) give (0, 0,
// 30 x 15). An empty default Rect would still pull in its own position, so callers seed the result
// with a real rectangle first.
Rect Union(Rect p_a, Rect p_b)
{
    float x0 = std::min(p_a.x, p_b.x), y0 = std::min(p_a.y, p_b.y);
    float x1 = std::max(p_a.XMax(), p_b.XMax()), y1 = std::max(p_a.YMax(), p_b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that don't meet give a zero width or height instead of a negative one. Callers rely
// on that: two negative sides multiplied would look like a real area.
Rect Intersection(Rect p_a, Rect p_b)
{
    float x0 = std::max(p_a.x, p_b.x), y0 = std::max(p_a.y, p_b.y);
    float x1 = std::min(p_a.XMax(), p_b.XMax()), y1 = std::min(p_a.YMax(), p_b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Strict: an object is not its own ancestor, so callers compare for identity separately where that
// matters.
bool IsAncestor(const GameObject& p_ancestor, const GameObject& p_object)
{
    for (engine::Transform* t = p_object.GetTransform().Parent(); t != nullptr; t = t->Parent())
        if (&t->GetGameObject() == &p_ancestor)
            return true;
    return false;
}

// The screen box around a local rect of p_rect's object.
Rect ScreenBox(const engine::ui::Canvas& p_root, const engine::ui::RectTransform& p_rect, Rect p_local)
{
    const engine::Transform& transform = p_rect.GetTransform();
    // All four corners are needed because the object may be rotated: a 100 x 100 square turned by
    // 45 degrees at scale 1 has a box of about 141 x 141, which two opposite corners alone would
    // not give.
    Vec2 corners[4] = {{p_local.x, p_local.y},
                       {p_local.x, p_local.YMax()},
                       {p_local.XMax(), p_local.YMax()},
                       {p_local.XMax(), p_local.y}};
    Rect box;
    for (int i = 0; i < 4; ++i)
    {
        // The first corner starts the box and the other three widen it; starting from the default
        // Rect would stretch it towards that rectangle's position.
        Vec2 screen = p_root.WorldToScreen(transform.TransformPoint({corners[i].x, corners[i].y, 0.0f}));
        Rect point{screen.x, screen.y, 0.0f, 0.0f};
        box = i == 0 ? point : Union(box, point);
    }
    return box;
}

// An image is measured by its own DrawnRect, which can differ from the layout rectangle, for
// instance when the aspect ratio is preserved. Other objects fall back to the layout rectangle.
Rect DrawnBox(const engine::ui::Canvas& p_root, const engine::ui::RectTransform& p_rect)
{
    if (auto* image = p_rect.GetComponent<engine::ui::Image>())
        return ScreenBox(p_root, p_rect, image->DrawnRect());
    return ScreenBox(p_root, p_rect, p_rect.GetRect());
}

// Walks the canvases depth first and gathers the layout items. Meant for one Run: the list is
// moved out at the end and the order counter is not reset.
class Collector
{
  public:
    explicit Collector(engine::Engine& p_engine) : m_engine(p_engine) {}

    std::vector<LayoutItem> Run()
    {
        int canvasIndex = 0;
        for (engine::ui::Canvas* canvas : m_engine.GetSubsystem<engine::ui::UiSystem>().RootCanvases())
        {
            m_canvas = canvas;
            m_canvasIndex = canvasIndex++;
            Walk(canvas->GetGameObject(), canvas->GetGameObject().GetName(), false);
        }
        return std::move(m_items);
    }

  private:
    void Walk(GameObject& p_object, const std::string& p_path, bool p_clipped)
    {
        // Returning here leaves out the whole subtree, so nothing below an inactive or practically
        // transparent object is measured.
        if (!p_object.ActiveInHierarchy() || engine::ui::CanvasGroup::EffectiveAlpha(p_object) <= 0.01f)
            return;
        int order = m_order++;
        auto* rect = p_object.GetComponent<engine::ui::RectTransform>();
        bool mask = p_object.GetComponent<engine::ui::RectMask>() != nullptr;
        // Below a mask no items are added, since scrolled content may lie anywhere, but the walk
        // goes on and those objects still take order numbers.
        if (rect != nullptr && !p_clipped)
        {
            // The mask test comes first, so a view that is also a control or bears a label name is
            // recorded once, as an area. Its layout rectangle is used even when it has an image.
            if (mask)
                Add(p_object, p_path, ScreenBox(*m_canvas, *rect, rect->GetRect()), order, true);
            else if (p_object.GetComponent<game::Number>() != nullptr)
                AddNumber(p_object, p_path, order);
            else if (IsControl(p_object))
                Add(p_object, p_path, DrawnBox(*m_canvas, *rect), order, false);
        }
        if (p_object.GetComponent<game::Number>() != nullptr)
            return; // its digits are the display itself
        std::vector<engine::Transform*> children = p_object.GetTransform().Children();
        for (engine::Transform* child : children)
            Walk(child->GetGameObject(), p_path + "/" + child->GetGameObject().GetName(), p_clipped || mask);
    }

    // A disabled Selectable is not a control by itself, but it still counts when its name is in
    // the label list.
    static bool IsControl(const GameObject& p_object)
    {
        if (auto* selectable = p_object.GetComponent<engine::ui::Selectable>();
            selectable != nullptr && selectable->IsEnabled())
            return true;
        return LabelNames().count(p_object.GetName()) != 0;
    }

    // Joins the boxes of the direct children that are active: digits at (100, 50, 30 x 40) and
    // (135, 50, 30 x 40) give (100, 50, 65 x 40). The flag keeps the default Rect out of the
    // union, and a number with no active digit adds no item.
    void AddNumber(GameObject& p_object, const std::string& p_path, int p_order)
    {
        bool any = false;
        Rect box;
        for (engine::Transform* child : p_object.GetTransform().Children())
        {
            GameObject& digit = child->GetGameObject();
            auto* rect = digit.GetComponent<engine::ui::RectTransform>();
            if (!digit.ActiveInHierarchy() || rect == nullptr)
                continue;
            Rect drawn = DrawnBox(*m_canvas, *rect);
            box = any ? Union(box, drawn) : drawn;
            any = true;
        }
        if (any)
            Add(p_object, p_path, box, p_order, false);
    }

    void Add(GameObject& p_object, const std::string& p_path, Rect p_rect, int p_order, bool p_area)
    {
        // One thin side is enough to drop an item, so a 300 x 1 strip is left out too.
        if (p_rect.width < 2.0f || p_rect.height < 2.0f)
            return; // scaled away: not shown
        m_items.push_back({&p_object, p_path, p_rect, p_order, m_canvasIndex, p_area});
    }

    engine::Engine& m_engine;
    // Not owned; Run sets it together with the index before each walk, and the box helpers called
    // from Walk depend on it.
    engine::ui::Canvas* m_canvas = nullptr;
    int m_canvasIndex = 0;
    // Runs on from one root canvas to the next, so items of a later canvas get higher numbers.
    int m_order = 0;
    std::vector<LayoutItem> m_items;
};

// Rounds for the message only: (10.4, 20.6, 99.5 x 40) reads "(10, 21, 100 x 40)". The checks
// compare the unrounded values, so a printed number can seem to fit by a pixel when the real one
// did not.
std::string Describe(Rect p_rect)
{
    std::ostringstream out;
    out << "(" << std::lround(p_rect.x) << ", " << std::lround(p_rect.y) << ", " << std::lround(p_rect.width)
        << " x " << std::lround(p_rect.height) << ")";
    return out.str();
}

// The container comes first and the tested rectangle second; swapping them reverses the test. With
// a container from x = 100 to 500, a rectangle from 99 to 501 passes, and one starting at 98
// fails.
bool Inside(Rect p_inner, Rect p_rect)
{
    return p_rect.x >= p_inner.x - TOLERANCE && p_rect.y >= p_inner.y - TOLERANCE &&
           p_rect.XMax() <= p_inner.XMax() + TOLERANCE && p_rect.YMax() <= p_inner.YMax() + TOLERANCE;
}

// What a panel with an inner border holds, drawn where a player sees it: every image with a
// sprite and every text below it, unless an object on the way down may overhang the border.
class BorderCheck
{
  public:
    BorderCheck(const engine::ui::Canvas& p_root, const InnerBorder& p_border, const std::string& p_path,
                std::vector<std::string>& p_faults)
        : m_root(p_root), m_border(p_border), m_path(p_path), m_faults(p_faults)
    {
        // Dereferenced without a test, so the caller must have made sure that the panel has a
        // RectTransform, as CheckBorders does.
        const auto& rect = *p_border.GetGameObject().GetComponent<engine::ui::RectTransform>();
        m_inner = ScreenBox(p_root, rect, p_border.Inside(rect.GetRect()));
    }

    void Run()
    {
        // Starts at the children: the panel's own art surrounds the border and would otherwise be
        // reported as crossing it.
        for (engine::Transform* child : m_border.GetGameObject().GetTransform().Children())
            Walk(child->GetGameObject(), m_path + "/" + child->GetGameObject().GetName());
    }

  private:
    void Walk(GameObject& p_object, const std::string& p_path)
    {
        if (!p_object.ActiveInHierarchy() || engine::ui::CanvasGroup::EffectiveAlpha(p_object) <= 0.01f ||
            m_border.MayOverhang(p_object.GetName()))
            return;
        if (auto* rect = p_object.GetComponent<engine::ui::RectTransform>())
        {
            // A clipped view counts as a whole: what scrolls inside it is cut at its edge.
            bool clipped = p_object.GetComponent<engine::ui::RectMask>() != nullptr;
            std::optional<Rect> drawn;
            auto* image = p_object.GetComponent<engine::ui::Image>();
            auto* text = p_object.GetComponent<engine::ui::Text>();
            // Text is measured by its layout rectangle, not by its glyphs, so a text box that is
            // too large is reported even when the words fit. An image without a sprite, or with
            // almost no alpha, draws nothing to judge and is passed over, though its children are
            // still walked.
            if (clipped || (text != nullptr && text->IsEnabled() && !text->GetText().empty()))
                drawn = ScreenBox(m_root, *rect, rect->GetRect());
            else if (image != nullptr && image->IsEnabled() && image->GetSprite() &&
                     image->GetColor().a > 0.01f)
                drawn = DrawnBox(m_root, *rect);
            if (drawn && drawn->width >= 2.0f && drawn->height >= 2.0f && !Inside(m_inner, *drawn))
                m_faults.push_back(p_path + " " + Describe(*drawn) + " crosses the inner border of " +
                                   m_path + " " + Describe(m_inner));
            if (clipped)
                return;
        }
        for (engine::Transform* child : p_object.GetTransform().Children())
            Walk(child->GetGameObject(), p_path + "/" + child->GetGameObject().GetName());
    }

    const engine::ui::Canvas& m_root;
    const InnerBorder& m_border;
    std::string m_path;
    // A reference to the caller's list, like the border and the canvas, so the object must not
    // outlive the call that made it.
    std::vector<std::string>& m_faults;
    Rect m_inner;
};

// In a clipped view, what a player must read whole when it shows at all: a level's selection
// arrow and an island's name. Cut by the view's edge is a fault; wholly out of view is not.
void CheckClipped(GameObject& p_object, const engine::ui::Canvas& p_root, const std::string& p_path,
                  Rect p_view, const std::string& p_viewPath, std::vector<std::string>& p_faults)
{
    if (!p_object.ActiveInHierarchy() || engine::ui::CanvasGroup::EffectiveAlpha(p_object) <= 0.01f)
        return;
    static const std::set<std::string> s_whole = {"Pointer", "Name"};
    auto* rect = p_object.GetComponent<engine::ui::RectTransform>();
    if (rect != nullptr && s_whole.count(p_object.GetName()) != 0)
    {
        Rect drawn = DrawnBox(p_root, *rect);
        Rect shared = Intersection(drawn, p_view);
        // With a view from y = 100 to 700, a name from 80 to 120 shares 20 pixels with it and is
        // reported as cut. One from 50 to 90 shares nothing and is ignored, as is one that shows
        // by no more than the tolerance.
        if (shared.width > TOLERANCE && shared.height > TOLERANCE && !Inside(p_view, drawn))
            p_faults.push_back(p_path + " " + Describe(drawn) + " is cut by the edge of " + p_viewPath + " " +
                               Describe(p_view));
    }
    for (engine::Transform* child : p_object.GetTransform().Children())
        CheckClipped(child->GetGameObject(), p_root, p_path + "/" + child->GetGameObject().GetName(), p_view,
                     p_viewPath, p_faults);
}

// Every active panel with an inner border on the canvases, checked, and every clipped view.
void CheckBorders(GameObject& p_object, const engine::ui::Canvas& p_root, const std::string& p_path,
                  std::vector<std::string>& p_faults)
{
    if (!p_object.ActiveInHierarchy() || engine::ui::CanvasGroup::EffectiveAlpha(p_object) <= 0.01f)
        return;
    auto* border = p_object.GetComponent<InnerBorder>();
    auto* rect = p_object.GetComponent<engine::ui::RectTransform>();
    if (border != nullptr && rect != nullptr)
        BorderCheck(p_root, *border, p_path, p_faults).Run();
    if (p_object.GetComponent<engine::ui::RectMask>() != nullptr && rect != nullptr)
    {
        Rect view = ScreenBox(p_root, *rect, rect->GetRect());
        for (engine::Transform* child : p_object.GetTransform().Children())
            CheckClipped(child->GetGameObject(), p_root, p_path + "/" + child->GetGameObject().GetName(),
                         view, p_path, p_faults);
    }
    // Goes on below panels and views, so nested ones get their own check; an object inside two
    // borders or two views is tested against both.
    for (engine::Transform* child : p_object.GetTransform().Children())
        CheckBorders(child->GetGameObject(), p_root, p_path + "/" + child->GetGameObject().GetName(),
                     p_faults);
}

// The drawing order of every active object, so that a raycast hit can be placed above or below.
void Orders(GameObject& p_object, int& p_next, std::map<const GameObject*, int>& p_orders)
{
    if (!p_object.ActiveInHierarchy())
        return;
    // A parent is numbered before its children and siblings follow in list order. The counter
    // belongs to the caller, which carries it over from canvas to canvas.
    p_orders[&p_object] = p_next++;
    for (engine::Transform* child : p_object.GetTransform().Children())
        Orders(child->GetGameObject(), p_next, p_orders);
}
// A full-screen raycast target (a dimmer behind a popup) and its drawing order.
using Dimmer = std::pair<int, const GameObject*>;

// Full-screen raycast targets: what lies under one is meant to be out of play while the popup is
// up, and is not checked.
std::vector<Dimmer> Dimmers(const std::map<const GameObject*, int>& p_orders, const Vec2& p_screen)
{
    const Rect whole{0.0f, 0.0f, p_screen.x, p_screen.y};
    std::vector<Dimmer> dimmers;
    // The map is keyed by address, so the dimmers come out in no useful order. Callers only ask
    // whether one of them matches.
    for (const auto& [object, order] : p_orders)
    {
        auto* graphic = object->GetComponent<engine::ui::Graphic>();
        auto* rect = object->GetComponent<engine::ui::RectTransform>();
        auto* canvas = object->GetComponentInParent<engine::ui::Canvas>();
        // A graphic whose canvas group lets taps through does not block what lies behind it, so it
        // is no dimmer however large it is.
        if (graphic == nullptr || !graphic->IsEnabled() || !graphic->IsRaycastTarget() || rect == nullptr ||
            canvas == nullptr || !engine::ui::CanvasGroup::AllowsRaycasts(*object))
            continue;
        Rect shared = Intersection(DrawnBox(canvas->RootCanvas(), *rect), whole);
        // Only the part on the screen counts. On a 1920 x 1080 screen the limit is 1,658,880
        // square pixels: 1600 x 1080 passes and 1500 x 1080 does not.
        if (shared.width * shared.height >= FULL_SCREEN_SHARE * p_screen.x * p_screen.y)
            dimmers.emplace_back(order, object);
    }
    return dimmers;
}

// What a tap inside the control reaches, when that is drawn above it and is neither the
// control, part of it, nor a dimmer: the name of the last such object, or empty.
std::string CoveredBy(engine::ui::UiSystem& p_ui, const LayoutItem& p_item,
                      const std::map<const GameObject*, int>& p_orders, const std::vector<Dimmer>& p_dimmers)
{
    const Vec2 screen = p_ui.ScreenSize();
    const Rect whole{0.0f, 0.0f, screen.x, screen.y};
    std::string coveredBy;
    // The centre and four quarter points, as shares of the box. For (100, 50, 200 x 100) they are
    // (200, 100), (150, 75), (250, 75), (150, 125) and (250, 125); an object that takes the tap at
    // none of them goes unreported.
    const float fractions[5][2] = {
        {0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (const auto& f : fractions)
    {
        Vec2 point{p_item.rect.x + p_item.rect.width * f[0], p_item.rect.y + p_item.rect.height * f[1]};
        if (!whole.Contains(point))
            continue;
        GameObject* hit = p_ui.Raycast(point);
        // Hitting a child, such as a button's caption, or the panel that holds the control is
        // normal and does not count as covering.
        if (hit == nullptr || hit == p_item.object || IsAncestor(*hit, *p_item.object) ||
            IsAncestor(*p_item.object, *hit))
            continue;
        auto order = p_orders.find(hit);
        if (order == p_orders.end() || order->second < p_item.order)
            continue; // drawn below: the control is on top of it
        if (std::any_of(p_dimmers.begin(), p_dimmers.end(),
                        [&](const auto& p_dimmer) { return p_dimmer.second == hit; }))
            continue;
        // A later point overwrites an earlier one, so an item yields at most one message even when
        // several objects cover it.
        coveredBy = hit->GetName();
    }
    return coveredBy;
}

// Items reaching past the screen's edges.
void CheckWhole(const std::vector<const LayoutItem*>& p_live, const Vec2& p_screen,
                std::vector<std::string>& p_faults)
{
    for (const LayoutItem* item : p_live)
    {
        const Rect& r = item->rect;
        // On a 1920-wide screen a right edge at 1921.5 still passes, and one at 1922 is a fault.
        if (r.x < -TOLERANCE || r.y < -TOLERANCE || r.XMax() > p_screen.x + TOLERANCE ||
            r.YMax() > p_screen.y + TOLERANCE)
            p_faults.push_back(item->path + " " + Describe(r) + " is not whole on the " +
                               std::to_string(std::lround(p_screen.x)) + " x " +
                               std::to_string(std::lround(p_screen.y)) + " screen");
    }
}

// Items overlapping each other, where neither is part of the other.
void CheckOverlaps(const std::vector<const LayoutItem*>& p_live, std::vector<std::string>& p_faults)
{
    // Starting j after i visits each pair once, so an overlap is not reported a second time with
    // the names swapped.
    for (size_t i = 0; i < p_live.size(); ++i)
        for (size_t j = i + 1; j < p_live.size(); ++j)
        {
            const LayoutItem& a = *p_live[i];
            const LayoutItem& b = *p_live[j];
            // Two clipped views may overlap freely. A view is compared only with controls on its
            // own canvas, while two controls are compared even across canvases.
            if (a.area && b.area)
                continue;
            // A clipped view only keeps the fixed controls of its own canvas off it.
            if ((a.area || b.area) && a.canvas != b.canvas)
                continue;
            if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object))
                continue;
            Rect shared = Intersection(a.rect, b.rect);
            // Both sides must exceed the tolerance, so neighbours that touch or share a one-pixel
            // edge are accepted.
            if (shared.width > TOLERANCE && shared.height > TOLERANCE)
                p_faults.push_back(a.path + " " + Describe(a.rect) + " overlaps " + b.path + " " +
                                   Describe(b.rect));
        }
}
} // namespace

std::vector<LayoutItem> CollectLayoutItems(engine::Engine& p_engine)
{
    return Collector(p_engine).Run();
}

std::vector<std::string> FindLayoutFaults(engine::Engine& p_engine)
{
    engine::ui::UiSystem& ui = p_engine.GetSubsystem<engine::ui::UiSystem>();
    const Vec2 screen = ui.ScreenSize();
    // The live list below points into this vector, so it must neither grow nor be destroyed before
    // the last check.
    std::vector<LayoutItem> items = CollectLayoutItems(p_engine);
    std::vector<std::string> faults;

    std::map<const GameObject*, int> orders;
    int next = 0;
    for (engine::ui::Canvas* canvas : ui.RootCanvases())
        Orders(canvas->GetGameObject(), next, orders);
    const std::vector<Dimmer> dimmers = Dimmers(orders, screen);

    // The items not under a dimmer drawn above them; the controls among them must not be covered.
    std::vector<const LayoutItem*> live;
    for (const LayoutItem& item : items)
    {
        // Items inside the dimmer's own subtree are exempt, so controls parented to it stay in the
        // check.
        bool dimmed =
            std::any_of(dimmers.begin(), dimmers.end(),
                        [&](const auto& p_dimmer) {
                            return p_dimmer.first > item.order && !IsAncestor(*p_dimmer.second, *item.object);
                        });
        if (dimmed)
            continue;
        live.push_back(&item);
        // A clipped view is no tap target, so it skips the tap test but stays in the live list for
        // the edge and overlap checks.
        if (item.area)
            continue;
        std::string coveredBy = CoveredBy(ui, item, orders, dimmers);
        if (!coveredBy.empty())
            faults.push_back(item.path + " is covered by " + coveredBy);
    }

    CheckWhole(live, screen, faults);
    CheckOverlaps(live, faults);
    // This walk does not consult the dimmers, so a panel behind an open popup has its border
    // checked as well.
    for (engine::ui::Canvas* canvas : ui.RootCanvases())
        CheckBorders(canvas->GetGameObject(), *canvas, canvas->GetGameObject().GetName(), faults);
    return faults;
}

} // namespace content
