#pragma once
// The rendering subsystem: the render target (a window's renderer or an offscreen software
// surface), the cameras and renderers registered with it, the overlays drawn over them, the
// sprites and textures loaded by resource path, and screenshots.
//
// Each frame (the engine's render step): every camera by depth clears its viewport and draws
// the renderers on the layers of its culling mask, sorted by sorting layer, order in layer,
// z (far first) and registration; then the overlays (UI canvases) by sort order.
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine
{

class Camera;
class Renderer;
class ScreenOverlay;

/// How a sprite file is cut and scaled when it is loaded.
struct SpriteImport
{
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = Sprite::DEFAULT_PIXELS_PER_UNIT;
    /// Keep the pixels on the CPU so that ReadPixels works.
    bool readable = false;
};

class RenderSystem final : public Subsystem
{
  public:
    /// Resource paths of sprites are tried with these extensions, in order.
    static inline const std::vector<std::string> IMAGE_EXTENSIONS{".svg", ".png"};
    /// Without a target, screen conversions use this size.
    static constexpr int DEFAULT_SCREEN_WIDTH = 1280;
    static constexpr int DEFAULT_SCREEN_HEIGHT = 720;

    explicit RenderSystem(Engine& p_engine);
    ~RenderSystem() override;

    // --- Target
    /// Draws into a window's renderer (not owned; detach before it is destroyed).
    void AttachRenderer(SDL_Renderer* p_renderer);
    /// Draws into an owned offscreen surface through SDL's software renderer (headless runs).
    void CreateOffscreenTarget(int p_width, int p_height);
    /// Stops drawing; GPU copies of textures are freed.
    void DetachTarget();
    bool HasTarget() const { return m_graphics != nullptr; }
    /// The drawing API of the current target, or nullptr without one.
    Graphics* GetGraphics() const { return m_graphics.get(); }
    /// Size of the target in pixels, or the virtual screen size without a target.
    Vec2 ScreenSize() const;
    /// The screen size used while there is no target (headless simulation, tests).
    void SetVirtualScreenSize(int p_width, int p_height);

    // --- Drawing
    /// Draws one frame now (the engine's render step calls this).
    void RenderFrame();
    /// The next frame first learns the art it draws and rasterises it on several threads, then
    /// draws (a window's first frame, which would otherwise rasterise one piece after another).
    void PrefetchNextFrame() { m_prefetchNext = true; }
    /// Colour of the target where no camera draws.
    void SetEmptyColor(Color p_color) { m_emptyColor = p_color; }

    // --- Screenshots
    /// The pixels of the last drawn frame (before it was presented). Throws std::runtime_error
    /// without a target.
    Image CaptureScreenshot() const;
    /// Writes the next drawn frame as PNG (right after it is drawn, before it is presented).
    /// Failures are logged.
    void RequestScreenshot(std::filesystem::path p_file);
    /// Writes the last drawn frame as PNG now. Throws std::runtime_error.
    void WriteScreenshot(const std::filesystem::path& p_file) const;

    // --- Assets
    /// The sprite at p_path (assets/<p_path>.svg or .png), loaded once and shared.
    /// Throws ResourceError when there is no such image.
    SpritePtr LoadSprite(const std::string& p_path, const SpriteImport& p_import = {});
    /// The texture at p_path; a readable request replaces a cached unreadable copy.
    std::shared_ptr<Texture> LoadTexture(const std::string& p_path, bool p_readable = false);
    /// Drops cached sprites and textures nothing else holds.
    void UnloadUnusedAssets();
    /// A soft white dot, the default particle image.
    const std::shared_ptr<Texture>& DefaultParticleTexture();

    // --- Sorting layers
    /// Names in drawing order (first is drawn first); "Default" is added if missing.
    void SetSortingLayers(std::vector<std::string> p_names);
    /// Position of the layer in the order; unknown names give the position of "Default".
    int SortingLayerValue(const std::string& p_name) const;

    // --- Cameras, renderers, overlays (components register themselves)
    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    Camera* MainCamera() const;
    const std::vector<Camera*>& Cameras() const { return m_cameras; }
    const std::vector<Renderer*>& Renderers() const { return m_renderers; }
    void RegisterCamera(Camera& p_camera);
    void UnregisterCamera(Camera& p_camera);
    void RegisterRenderer(Renderer& p_renderer);
    void UnregisterRenderer(Renderer& p_renderer);
    /// The overlay must be removed before it is destroyed.
    void AddOverlay(ScreenOverlay& p_overlay);
    void RemoveOverlay(ScreenOverlay& p_overlay);

    // --- Engine hooks
    void Animate(float p_deltaTime) override;
    void Render() override;
    void EndFrame() override;

  private:
    /// Everything a frame draws: the empty colour, the cameras by depth, the overlays.
    void DrawFrame();
    void DrawCamera(Camera& p_camera);
    void WritePendingScreenshots();

    std::unique_ptr<Graphics> m_graphics;
    SDL_Surface* m_offscreenSurface = nullptr;
    SDL_Renderer* m_ownedRenderer = nullptr;
    int m_virtualWidth = DEFAULT_SCREEN_WIDTH;
    int m_virtualHeight = DEFAULT_SCREEN_HEIGHT;
    Color m_emptyColor = Color::Black();
    bool m_frameDrawn = false;
    bool m_prefetchNext = false;

    std::vector<Camera*> m_cameras;
    std::vector<Renderer*> m_renderers;
    std::vector<ScreenOverlay*> m_overlays;
    std::vector<Renderer*> m_drawList;
    std::vector<std::filesystem::path> m_pendingScreenshots;

    std::vector<std::string> m_sortingLayers{"Default"};
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
    std::map<std::string, SpritePtr> m_sprites;
    std::shared_ptr<Texture> m_particleTexture;
};

} // namespace engine
