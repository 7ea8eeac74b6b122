/*
 * Turns the registered cameras, renderers and overlays into a finished frame on one target, and
 * hands out shared textures and sprites. The Graphics object is the switch for drawing: while it
 * is null, frames are skipped and sizes come from the virtual screen. A frame goes from
 * RenderFrame through DrawFrame to DrawCamera, and queued screenshots are read back straight after
 * it. The registration lists hold plain pointers, so whatever is registered must unregister before
 * it dies. Their order matters too, since it settles ties in drawing and the choice of main
 * camera.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlay.h"

#include <SDL.h>
#include <algorithm>
#include <stdexcept>

namespace engine
{

namespace
{
// GPU copies not drawn for this many frames are freed (vector art drawn at a new size leaves
// its old rasters behind).
constexpr long TEXTURE_IDLE_FRAMES = 300;

// Compares x and y only; z plays no part. Edges count as overlapping: with a view spanning x 0 to
// 10, a box spanning 10 to 12 is still drawn.
bool Overlaps(const Bounds& p_bounds, const Rect& p_view)
{
    Vec3 lo = p_bounds.Min(), hi = p_bounds.Max();
    return hi.x >= p_view.x && lo.x <= p_view.XMax() && hi.y >= p_view.y && lo.y <= p_view.YMax();
}

// Removes the first match and does nothing when the item is absent. The remaining items keep their
// order, which the tie-breaks by registration depend on.
template <typename T> void EraseOne(std::vector<T*>& p_list, T* p_item)
{
    auto it = std::find(p_list.begin(), p_list.end(), p_item);
    if (it != p_list.end())
        p_list.erase(it);
}
} // namespace

RenderSystem::RenderSystem(Engine& p_engine) : Subsystem(p_engine) {}

RenderSystem::~RenderSystem()
{
    DetachTarget();
    // Components outlive nothing here (the engine destroys scenes first), but a camera or
    // renderer made outside a scene must not call back into a dead system.
    for (Camera* camera : m_cameras)
        camera->m_system = nullptr, camera->m_registered = false;
    for (Renderer* renderer : m_renderers)
        renderer->m_registeredWith = nullptr;
}

// ---------------------------------------------------------------- target

void RenderSystem::AttachRenderer(SDL_Renderer* p_renderer)
{
    // The old target goes even when the new pointer is null, so attaching null amounts to
    // detaching. m_ownedRenderer stays null for a window's renderer, which keeps DetachTarget from
    // destroying it.
    DetachTarget();
    if (p_renderer != nullptr)
        m_graphics = std::make_unique<Graphics>(p_renderer);
}

void RenderSystem::CreateOffscreenTarget(int p_width, int p_height)
{
    // Checked before detaching, so a bad size throws with the current target still in place. A
    // failure further down leaves no target at all.
    if (p_width <= 0 || p_height <= 0)
        throw std::invalid_argument("an offscreen target needs a positive size");
    DetachTarget();
    m_offscreenSurface = SDL_CreateRGBSurfaceWithFormat(0, p_width, p_height, 32, SDL_PIXELFORMAT_RGBA32);
    if (m_offscreenSurface == nullptr)
        throw std::runtime_error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
    m_ownedRenderer = SDL_CreateSoftwareRenderer(m_offscreenSurface);
    if (m_ownedRenderer == nullptr)
    {
        // The member must be cleared along with the free, or the next DetachTarget would free the
        // surface a second time.
        SDL_FreeSurface(m_offscreenSurface);
        m_offscreenSurface = nullptr;
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    m_graphics =
        std::make_unique<Graphics>(m_ownedRenderer, m_offscreenSurface->format->format, m_offscreenSurface);
}

void RenderSystem::DetachTarget()
{
    m_graphics.reset(); // its textures go before the renderer that made them
    if (m_ownedRenderer != nullptr)
        SDL_DestroyRenderer(m_ownedRenderer);
    // The software renderer draws into this surface, so the surface is freed after it. Clearing
    // both pointers below makes a repeated call harmless.
    if (m_offscreenSurface != nullptr)
        SDL_FreeSurface(m_offscreenSurface);
    m_ownedRenderer = nullptr;
    m_offscreenSurface = nullptr;
    m_frameDrawn = false;
}

Vec2 RenderSystem::ScreenSize() const
{
    if (m_graphics != nullptr)
    {
        // Starting from zero means a failed size query falls through to the virtual size instead
        // of returning garbage.
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(m_graphics->Handle(), &width, &height);
        if (width > 0 && height > 0)
            return {static_cast<float>(width), static_cast<float>(height)};
    }
    return {static_cast<float>(m_virtualWidth), static_cast<float>(m_virtualHeight)};
}

void RenderSystem::SetVirtualScreenSize(int p_width, int p_height)
{
    if (p_width <= 0 || p_height <= 0)
        throw std::invalid_argument("the screen size must be positive");
    m_virtualWidth = p_width;
    m_virtualHeight = p_height;
}

// ---------------------------------------------------------------- drawing

void RenderSystem::Animate(float p_deltaTime)
{
    // Works on a copy because Advance may register or unregister renderers. One unregistered
    // midway is skipped by the check below, and one added midway waits for the next call.
    std::vector<Renderer*> current = m_renderers;
    for (Renderer* renderer : current)
        if (renderer->m_registeredWith == this)
            m_engine.Guard("particles", [&] { renderer->Advance(p_deltaTime); });
}

void RenderSystem::Render()
{
    RenderFrame();
}

void RenderSystem::RenderFrame()
{
    if (m_graphics == nullptr)
        return;
    m_graphics->BeginFrame();
    if (m_prefetchNext)
    {
        // Cleared first, so the request covers one frame. Without a target the early return above
        // leaves it set, and it waits for the first frame that can be drawn.
        m_prefetchNext = false;
        m_graphics->CollectRasters(true);
        // In such a frame every Draw and DrawOverlay reached runs twice, so neither may count on
        // one call per frame.
        DrawFrame(); // what it draws now is cleared away by the frame itself
        m_graphics->CollectRasters(false);
        m_graphics->RasteriseCollected();
        DrawFrame();
        m_graphics->DropCollected();
    }
    else
        DrawFrame();
    // A window's renderer batches its commands until the frame is presented: run now, they are
    // counted as the frame's drawing.
    SDL_RenderFlush(m_graphics->Handle());
    m_frameDrawn = true;
    WritePendingScreenshots();
}

void RenderSystem::DrawFrame()
{
    m_graphics->SetClipRect(std::nullopt);
    m_graphics->Clear(m_emptyColor);

    // Sorting a copy leaves m_cameras in registration order, which MainCamera searches. The stable
    // sort lets cameras of equal depth draw in that same order, later ones on top.
    std::vector<Camera*> cameras = m_cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    for (Camera* camera : cameras)
        DrawCamera(*camera);
    m_graphics->SetClipRect(std::nullopt);

    std::vector<ScreenOverlay*> overlays = m_overlays;
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const ScreenOverlay* a, const ScreenOverlay* b)
                     { return a->OverlaySortOrder() < b->OverlaySortOrder(); });
    for (ScreenOverlay* overlay : overlays)
    {
        m_engine.Guard("overlay", [&] { overlay->DrawOverlay(*m_graphics); });
        // An overlay may leave its own clip behind; without this reset it would cut off the next
        // overlay.
        m_graphics->SetClipRect(std::nullopt);
    }
}

void RenderSystem::DrawCamera(Camera& p_camera)
{
    Rect pixels = p_camera.PixelRect();
    if (pixels.width <= 0.0f || pixels.height <= 0.0f)
        return;
    // The clip comes before the clear, so both the clear and the draws are issued under this
    // camera's rectangle. With other clear flags the camera draws over what is already there.
    m_graphics->SetClipRect(pixels);
    if (p_camera.ClearFlags() == CameraClearFlags::SolidColor)
        m_graphics->Clear(p_camera.BackgroundColor());

    Rect view = p_camera.WorldViewRect();
    std::uint32_t mask = p_camera.CullingMask();
    struct Entry
    {
        int layer;
        int order;
        float z;
        size_t index;
        Renderer* renderer;
    };
    std::vector<Entry> entries;
    entries.reserve(m_renderers.size());
    for (size_t i = 0; i < m_renderers.size(); ++i)
    {
        Renderer* renderer = m_renderers[i];
        int objectLayer = renderer->GetGameObject().GetLayer();
        // Bit n of the mask stands for object layer n: mask 5 (binary 101) lets layers 0 and 2
        // through. The layer must lie in 0 to 31 for the shift to be valid.
        if (((mask >> objectLayer) & 1u) == 0)
            continue;
        Bounds bounds = renderer->GetBounds();
        if (!Overlaps(bounds, view))
            continue;
        entries.push_back({SortingLayerValue(renderer->SortingLayerName()), renderer->SortingOrder(),
                           renderer->GetTransform().Position().z, i, renderer});
    }
    // The registration index makes every comparison decisive, so the unstable std::sort still
    // gives the same order each frame and overlapping equals don't flicker. Within one layer and
    // order, z 5 draws before z 2.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  if (a.layer != b.layer)
                      return a.layer < b.layer;
                  if (a.order != b.order)
                      return a.order < b.order;
                  if (a.z != b.z)
                      return a.z > b.z; // farther from the camera first
                  return a.index < b.index;
              });
    // The scale comes from the heights: a viewport 720 pixels high showing 10 world units gives 72
    // pixels per unit.
    RenderContext context{*m_graphics, p_camera, view, pixels, pixels.height / view.height};
    for (const Entry& entry : entries)
        m_engine.Guard("render", [&] { entry.renderer->Draw(context); });
}

void RenderSystem::EndFrame()
{
    if (m_graphics != nullptr)
        m_graphics->EvictTextures(TEXTURE_IDLE_FRAMES);
}

// ---------------------------------------------------------------- screenshots

Image RenderSystem::CaptureScreenshot() const
{
    if (m_graphics == nullptr)
        throw std::runtime_error("no render target to take a screenshot of");
    return m_graphics->ReadPixels();
}

void RenderSystem::RequestScreenshot(std::filesystem::path p_file)
{
    m_pendingScreenshots.push_back(std::move(p_file));
}

void RenderSystem::WriteScreenshot(const std::filesystem::path& p_file) const
{
    WritePNG(p_file, CaptureScreenshot(), PngFormat::Rgba32);
}

void RenderSystem::WritePendingScreenshots()
{
    std::vector<std::filesystem::path> files;
    // Taking the whole queue first means each request is tried once, even if it fails, and one
    // queued during the writing waits for the next frame.
    files.swap(m_pendingScreenshots);
    for (const auto& file : files)
    {
        try
        {
            WriteScreenshot(file);
            Log::Info("screenshot written to ", file.string());
        }
        catch (const std::exception& error)
        {
            Log::Error("screenshot ", file.string(), " failed: ", error.what());
        }
    }
}

// ---------------------------------------------------------------- assets

std::shared_ptr<Texture> RenderSystem::LoadTexture(const std::string& p_path, bool p_readable)
{
    // A cached texture without pixels doesn't satisfy a readable request. The file is then loaded
    // again and replaces the map entry, while existing holders keep the old texture. A readable
    // copy serves both kinds of request.
    if (auto it = m_textures.find(p_path);
        it != m_textures.end() && (!p_readable || it->second->IsReadable()))
        return it->second;
    auto file = m_engine.GetResources().Find(p_path, IMAGE_EXTENSIONS);
    if (!file)
        throw ResourceError("no image at resource path \"" + p_path + "\" (looked for .svg and .png under " +
                            m_engine.GetResources().Root().string() + ")");
    auto texture = Texture::LoadFile(*file, p_readable);
    m_textures[p_path] = texture;
    return texture;
}

SpritePtr RenderSystem::LoadSprite(const std::string& p_path, const SpriteImport& p_import)
{
    // Every import setting is part of the key, so one path with two pivots gives two sprites,
    // which can share one texture from LoadTexture.
    std::string key = Log::Join(p_path, '|', p_import.pivot.x, ',', p_import.pivot.y, '|',
                                p_import.pixelsPerUnit, '|', p_import.readable ? 'r' : '-');
    if (auto it = m_sprites.find(key); it != m_sprites.end())
        return it->second;
    auto texture = LoadTexture(p_path, p_import.readable);
    std::string name = std::filesystem::path(p_path).filename().string();
    SpritePtr sprite = Sprite::Create(texture, p_import.pivot, p_import.pixelsPerUnit, name);
    m_sprites[key] = sprite;
    return sprite;
}

void RenderSystem::UnloadUnusedAssets()
{
    // A count of one means only the map holds the entry. Sprites go first, so that a texture last
    // held by a dropped sprite can go in the same call.
    std::erase_if(m_sprites, [](const auto& entry) { return entry.second.use_count() == 1; });
    std::erase_if(m_textures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

const std::shared_ptr<Texture>& RenderSystem::DefaultParticleTexture()
{
    if (!m_particleTexture)
    {
        constexpr int SIZE = 32;
        Image dot(SIZE, SIZE);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
            {
                // Maps pixel centres to -1 to 1 across the image: x 0 gives -0.96875 and x 31
                // gives 0.96875, so the dot is symmetric.
                float dx = (x + 0.5f) / SIZE * 2.0f - 1.0f, dy = (y + 0.5f) / SIZE * 2.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to distance 0.6, since (1 - 0.6) * 2.5 is 1; half transparent at 0.8
                // and empty from 1 outwards, corners included.
                float alpha = math::Clamp01((1.0f - d) * 2.5f); // solid core, soft rim
                dot.SetPixel(x, y, {1.0f, 1.0f, 1.0f, alpha});
            }
        m_particleTexture = Texture::FromImage(std::move(dot), "particle");
    }
    return m_particleTexture;
}

// ---------------------------------------------------------------- sorting layers

void RenderSystem::SetSortingLayers(std::vector<std::string> p_names)
{
    // A missing "Default" goes to the front: {"Back", "Front"} becomes Default 0, Back 1, Front 2.
    // List it explicitly to have layers drawn beneath it.
    if (std::find(p_names.begin(), p_names.end(), "Default") == p_names.end())
        p_names.insert(p_names.begin(), "Default");
    m_sortingLayers = std::move(p_names);
}

int RenderSystem::SortingLayerValue(const std::string& p_name) const
{
    for (size_t i = 0; i < m_sortingLayers.size(); ++i)
        if (m_sortingLayers[i] == p_name)
            return static_cast<int>(i);
    Log::WarningOnce("sorting layer:" + p_name, "unknown sorting layer \"", p_name,
                     "\"; drawing it as \"Default\"");
    // The recursion ends after one step because "Default" is in the initial list and
    // SetSortingLayers keeps it there.
    return SortingLayerValue("Default");
}

// ---------------------------------------------------------------- registration

Camera* RenderSystem::MainCamera() const
{
    // With several tagged cameras the earliest registered wins. Unregistering and registering
    // again moves a camera to the end, so another may take over.
    for (Camera* camera : m_cameras)
        if (camera->GetGameObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

void RenderSystem::RegisterCamera(Camera& p_camera)
{
    if (std::find(m_cameras.begin(), m_cameras.end(), &p_camera) == m_cameras.end())
        m_cameras.push_back(&p_camera);
}

void RenderSystem::UnregisterCamera(Camera& p_camera)
{
    EraseOne(m_cameras, &p_camera);
}

void RenderSystem::RegisterRenderer(Renderer& p_renderer)
{
    // The back pointer answers whether the renderer is registered without searching the list, so
    // the two must always change together. A duplicate entry would be drawn twice.
    if (p_renderer.m_registeredWith == this)
        return;
    m_renderers.push_back(&p_renderer);
    p_renderer.m_registeredWith = this;
}

void RenderSystem::UnregisterRenderer(Renderer& p_renderer)
{
    if (p_renderer.m_registeredWith != this)
        return;
    EraseOne(m_renderers, &p_renderer);
    p_renderer.m_registeredWith = nullptr;
}

void RenderSystem::AddOverlay(ScreenOverlay& p_overlay)
{
    if (std::find(m_overlays.begin(), m_overlays.end(), &p_overlay) == m_overlays.end())
        m_overlays.push_back(&p_overlay);
}

void RenderSystem::RemoveOverlay(ScreenOverlay& p_overlay)
{
    EraseOne(m_overlays, &p_overlay);
}

} // namespace engine
