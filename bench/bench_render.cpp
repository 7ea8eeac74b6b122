// Frame cost of the software renderer at 1280x720: a full-screen tiled background alone, and
// with 300 sprites and 20 gradient lines of 100 points over it.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace
{
const std::string ART = (std::filesystem::path(CHALKDASH_SOURCE_ASSETS).parent_path() / "tests/fixtures/render").string();

void BuildScene(Engine& p_engine, int p_sprites, int p_lines)
{
    auto& render = p_engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(1280, 720);
    GameObject& cameraObject = p_engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();

    auto tile = Sprite::Create(Texture::LoadFile(ART + "/chalk_tile.svg"));
    auto& board = p_engine.CreateObject("Board").AddComponent<SpriteRenderer>(tile);
    board.SetDrawMode(SpriteDrawMode::Tiled);
    board.SetSize({18.0f, 10.0f}); // the whole 16:9 view at size 5
    board.SetSortingOrder(-100);

    SpritePtr art[] = {Sprite::Create(Texture::LoadFile(ART + "/runner.svg")),
                       Sprite::Create(Texture::LoadFile(ART + "/pod.svg")),
                       Sprite::Create(Texture::LoadFile(ART + "/star.png"), {0.5f, 0.5f}, 64.0f)};
    for (int i = 0; i < p_sprites; ++i)
    {
        GameObject& object = p_engine.CreateObject("Sprite");
        object.GetTransform().SetPosition({-8.5f + 17.0f * static_cast<float>((i * 37) % 300) / 300.0f,
                                           -4.5f + 9.0f * static_cast<float>((i * 91) % 300) / 300.0f, 0.0f});
        if (i % 4 == 0)
            object.GetTransform().SetRotation(static_cast<float>(i % 90)); // a quarter of them rotated
        auto& sprite = object.AddComponent<SpriteRenderer>(art[i % 3]);
        sprite.SetFlipX(i % 5 == 0);
    }
    for (int l = 0; l < p_lines; ++l)
    {
        auto& line = p_engine.CreateObject("Line").AddComponent<LineRenderer>();
        std::vector<Vec3> points;
        for (int i = 0; i < 100; ++i)
        {
            float x = -8.0f + 16.0f * static_cast<float>(i) / 99.0f;
            points.push_back({x, -4.0f + 0.4f * static_cast<float>(l) + 0.3f * std::sin(x * 1.3f + static_cast<float>(l)), 0.0f});
        }
        line.SetPositions(std::move(points));
        line.SetWidth(0.1f, 0.2f);
        line.SetColorGradient(Gradient::Between(Color::Hex(0x6FD3FF), Color::Hex(0xFFE66D)));
    }
}

void RenderFrames(benchmark::State& p_state, int p_sprites, int p_lines)
{
    Engine engine;
    BuildScene(engine, p_sprites, p_lines);
    auto& render = engine.GetSubsystem<RenderSystem>();
    render.RenderFrame(); // rasterise and upload the art before timing
    for (auto _ : p_state)
        render.RenderFrame();
    p_state.counters["fps"] = benchmark::Counter(static_cast<double>(p_state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BackgroundOnly(benchmark::State& p_state)
{
    RenderFrames(p_state, 0, 0);
}
void BM_Background300Sprites20Lines(benchmark::State& p_state)
{
    RenderFrames(p_state, 300, 20);
}
void BM_Background300Sprites(benchmark::State& p_state)
{
    RenderFrames(p_state, 300, 0);
}
void BM_Background20Lines(benchmark::State& p_state)
{
    RenderFrames(p_state, 0, 20);
}
} // namespace

BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Background300Sprites20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Background300Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Background20Lines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
