// Every chalk colour reads on every background a line is drawn over: the line's body, blended
// over the sky and the ground of each background theme as the game draws them, stands out from
// them by a contrast ratio of at least 3:1. The colours come from the backgrounds' own art,
// rasterised as the game rasterises it, and the chalk from the drawing surface's own gradients.
#include "content/drawing/DrawingContent.h"
#include "engine/core/Engine.h"
#include "engine/render/Gradient.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using engine::Color;

constexpr float MINIMUM_CONTRAST = 3.0f;
// The part of a line that carries it: past the fade-in at its vanishing end.
constexpr float BODY_FROM = 0.15f;
// A colour that covers this share of a ground strip's pixels is ground a line is drawn over.
constexpr float GROUND_SHARE = 0.08f;

float Linear(float p_channel)
{
    return p_channel <= 0.04045f ? p_channel / 12.92f : std::pow((p_channel + 0.055f) / 1.055f, 2.4f);
}

// Relative luminance of an sRGB colour.
float Luminance(Color p_colour)
{
    return 0.2126f * Linear(p_colour.r) + 0.7152f * Linear(p_colour.g) + 0.0722f * Linear(p_colour.b);
}

float Contrast(Color p_a, Color p_b)
{
    float a = Luminance(p_a), b = Luminance(p_b);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

Color Over(Color p_top, Color p_below)
{
    float a = p_top.a;
    return {p_top.r * a + p_below.r * (1.0f - a), p_top.g * a + p_below.g * (1.0f - a),
            p_top.b * a + p_below.b * (1.0f - a), 1.0f};
}

std::string Hex(Color p_colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(p_colour.r * 255.0f)),
                  static_cast<int>(std::lround(p_colour.g * 255.0f)),
                  static_cast<int>(std::lround(p_colour.b * 255.0f)));
    return text;
}

Color PixelColour(const engine::Image& p_image, int p_x, int p_y)
{
    const std::uint8_t* pixel = p_image.At(p_x, p_y);
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

struct Backdrop
{
    std::string what;
    Color colour;
};

class ChalkContrast : public ::testing::Test
{
  protected:
    engine::Image Pixels(const std::string& p_sprite)
    {
        engine::SpriteImport import;
        import.readable = true;
        return engine.GetSubsystem<engine::RenderSystem>().LoadSprite(p_sprite, import)->ReadPixels();
    }

    // The sky's gradient from top to bottom, a sample every twentieth of its height.
    void AddSky(const std::string& p_theme, std::vector<Backdrop>& p_out)
    {
        engine::Image sky = Pixels("art/bg/" + p_theme + "/layer0");
        for (int i = 0; i <= 20; ++i)
        {
            int y = std::min(sky.height - 1, i * sky.height / 20);
            p_out.push_back(
                {p_theme + " sky at " + std::to_string(i * 5) + "%", PixelColour(sky, sky.width / 2, y)});
        }
    }

    // The ground strip's main colours (each covering a good share of its opaque pixels), in the
    // rows from p_fromRow (a fraction of its height from the bottom) down.
    void AddGround(const std::string& p_theme, const std::string& p_layer, float p_rows,
                   std::vector<Backdrop>& p_out)
    {
        engine::Image ground = Pixels("art/bg/" + p_theme + "/" + p_layer);
        std::map<std::uint32_t, int> counts;
        int opaque = 0;
        int rows = std::max(1, static_cast<int>(std::lround(ground.height * p_rows)));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < ground.width; ++x)
            {
                const std::uint8_t* pixel = ground.At(x, y);
                if (pixel[3] < 250)
                    continue;
                ++opaque;
                ++counts[(pixel[0] << 16) | (pixel[1] << 8) | pixel[2]];
            }
        for (const auto& [rgb, count] : counts)
            if (count >= GROUND_SHARE * opaque)
                p_out.push_back({p_theme + " ground " + p_layer,
                                 {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f,
                                  (rgb & 255) / 255.0f, 1.0f}});
    }

    engine::Engine engine;
};

TEST_F(ChalkContrast, EveryChalkColourStandsOutFromEverySkyAndGround)
{
    std::vector<Backdrop> backdrops;
    for (const char* theme : {"school", "park", "residential"})
    {
        AddSky(theme, backdrops);
        AddGround(theme, "layer4", 1.0f, backdrops);
    }
    // The seaside has no ground strip: its beach is the lower part of its middle layer.
    AddSky("seaside", backdrops);
    AddGround("seaside", "layer2", 0.25f, backdrops);
    ASSERT_GE(backdrops.size(), 4u * 22u) << "a sky and at least one ground colour per theme";

    std::vector<engine::Gradient> chalk = content::ChalkGradients();
    ASSERT_GE(chalk.size(), 3u);
    std::ostringstream faults;
    for (size_t i = 0; i < chalk.size(); ++i)
        for (const Backdrop& backdrop : backdrops)
        {
            float worst = 100.0f;
            Color worstColour;
            for (float t = BODY_FROM; t <= 1.0001f; t += 0.05f)
            {
                Color line = Over(chalk[i].Evaluate(t), backdrop.colour);
                float contrast = Contrast(line, backdrop.colour);
                if (contrast < worst)
                    worst = contrast, worstColour = line;
            }
            if (worst < MINIMUM_CONTRAST)
                faults << "\n  chalk " << i << " (" << Hex(worstColour) << ") on " << backdrop.what << " ("
                       << Hex(backdrop.colour) << "): " << worst << ":1";
        }
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}

} // namespace
