/*
 * Checks how pixels get into textures and out again: blocks read back from bitmaps and SVG art,
 * PNG encoding and decoding, art of one colour, broken files and screenshots.
 * Texture::RasterCount() is a static count that outlives a single test, so the tests note it
 * before an action and compare afterwards instead of expecting a fixed value. Blocks of a texture
 * or sprite are addressed from the bottom, whereas Image::At counts rows from the top. The tests
 * that write files use fixed names in the temporary directory and delete them at the end.
 */
#include "engine/render/Image.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using namespace engine;

namespace
{
// Needs no Engine, as the file is loaded directly. With p_readable false the texture still loads,
// but ReadPixels on it throws std::logic_error.
std::shared_ptr<Texture> Pattern(bool p_readable)
{
    return Texture::LoadFile(CHALKDASH_FIXTURES "/render/pattern.png", p_readable);
}
} // namespace

// pattern.png is 8x4: the pixel in column c and row r from the top is (32 c, 64 r, 200), opaque
// except the bottom-right one (alpha 128).
TEST(Image, ReadableSpriteBlockEncodesAsRgbPngAndRoundTrips)
{
    auto texture = Pattern(true);
    // A block 3 wide and 2 high whose lower-left corner is texture pixel (2, 1) from the bottom.
    SpritePtr sprite = Sprite::Create(texture, Rect{2.0f, 1.0f, 3.0f, 2.0f});
    Image block = sprite->ReadPixels();
    ASSERT_EQ(block.width, 3);
    ASSERT_EQ(block.height, 2);
    // Its top row is texture row 1 from the top (rows from the bottom 1 and 2 -> from the top 2 and 1).
    EXPECT_EQ(block.At(0, 0)[0], 64);  // column 2
    // The fixture's formula gives the expected values: column 2 is 32 * 2 = 64 in red, row 1 from
    // the top is 64 * 1 = 64 in green.
    EXPECT_EQ(block.At(0, 0)[1], 64);  // row 1 from the top
    EXPECT_EQ(block.At(2, 1)[0], 128); // column 4
    EXPECT_EQ(block.At(2, 1)[1], 128); // row 2 from the top

    std::vector<std::uint8_t> png = EncodeToPNG(block, PngFormat::Rgb24);
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so this guards the two fixed
    // offsets read next. In IHDR, width and height fill bytes 16 to 23, then come bit depth (24)
    // and colour type (25).
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[25], 2) << "colour type 2: RGB without alpha";
    EXPECT_EQ(png[24], 8) << "8 bits per channel";
    Image decoded = DecodeImage(png);
    ASSERT_EQ(decoded.width, 3);
    ASSERT_EQ(decoded.height, 2);
    // Three channels are compared, since an RGB file carries no alpha to bring back.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(decoded.At(x, y)[c], block.At(x, y)[c]) << x << "," << y << " channel " << c;
}

TEST(Image, RgbEncodingDropsAlphaAndKeepsTheColour)
{
    auto texture = Pattern(true);
    // Row 0 is the bottom row here, so column 7, row 0 is the bottom-right pixel.
    Image corner = texture->ReadPixels(7, 0, 1, 1); // the half-transparent pixel
    EXPECT_EQ(corner.At(0, 0)[3], 128);
    Image decoded = DecodeImage(EncodeToPNG(corner, PngFormat::Rgb24));
    // 32 * 7 = 224: the colour is stored as it is, not multiplied by its alpha, which would give
    // about 112. The decoder fills the missing alpha with 255.
    EXPECT_EQ(decoded.At(0, 0)[0], 224);
    EXPECT_EQ(decoded.At(0, 0)[3], 255);
    Image kept = DecodeImage(EncodeToPNG(corner, PngFormat::Rgba32));
    EXPECT_EQ(kept.At(0, 0)[3], 128);
}

TEST(Image, ReadingPixelsNeedsAReadableTextureAndABlockInsideIt)
{
    // The block itself is valid here, so the failure comes from the texture not being readable.
    EXPECT_THROW(Pattern(false)->ReadPixels(0, 0, 1, 1), std::logic_error);
    auto texture = Pattern(true);
    // Columns 6 to 8 are asked of a texture 8 wide. The next two lines try a negative row and an
    // empty block, which are refused instead of being clamped.
    EXPECT_THROW(texture->ReadPixels(6, 0, 3, 1), std::out_of_range);
    EXPECT_THROW(texture->ReadPixels(0, -1, 1, 1), std::out_of_range);
    EXPECT_THROW(texture->ReadPixels(0, 0, 0, 1), std::out_of_range);
    // 4 + 5 = 9 passes the width of 8. A sprite checks its rectangle when it is created, so a bad
    // one fails here and not at the first read.
    EXPECT_THROW(Sprite::Create(texture, Rect{4, 0, 5, 1}), std::invalid_argument);
    EXPECT_THROW(EncodeToPNG(Image{}), std::runtime_error);
}

TEST(Image, ReadableSvgReadsItsPixelsAtNominalSize)
{
    Engine engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render"));
    auto& render = engine.GetSubsystem<RenderSystem>();
    // The unreadable request has to come first: once a readable copy is loaded, it also answers
    // requests made without the flag.
    auto unreadable = render.LoadTexture("halves");
    EXPECT_FALSE(unreadable->IsReadable());
    EXPECT_THROW(unreadable->ReadPixels(0, 0, 1, 1), std::logic_error);
    std::uint64_t rastersBefore = Texture::RasterCount();
    auto readable = render.LoadTexture("halves", true);
    ASSERT_TRUE(readable->IsReadable());
    EXPECT_EQ(Texture::RasterCount(), rastersBefore)
        << "a readable texture keeps no pixels until they are read";
    EXPECT_EQ(readable->Width(), 100);
    EXPECT_EQ(readable->Height(), 50);
    // One pixel from each side of the 100 wide art: blue at column 10, green at column 90.
    Image left = readable->ReadPixels(10, 10, 1, 1), right = readable->ReadPixels(90, 10, 1, 1);
    EXPECT_EQ(left.At(0, 0)[2], 255);
    EXPECT_EQ(right.At(0, 0)[1], 255);
    EXPECT_EQ(render.LoadTexture("halves"), readable) << "the readable copy serves later requests";
}

// What NanoSVG makes of a root element's size (checked against SDL2_image's raster at scale 1):
// plain lengths are read without rasterising; the rest goes through NanoSVG and agrees with it.
TEST(Image, VectorArtIsSizedAsItsRasterWithoutRasterising)
{
    struct Case
    {
        // Attributes spliced into the root element of the SVG.
        const char* root;
        int width, height;
        bool direct; // sized without a raster
    };
    // At 96 per inch, 30mm is 30 / 25.4 * 96 = 113.4, rounded up to 114, and 12pt is 12 / 72 * 96
    // = 16. A pica is a sixth of an inch, so 2pc is 32.
    const Case cases[] = {
        {R"(width="100" height="50")", 100, 50, true},
        {R"(width="33.3" height="10.2")", 34, 11, true}, // rounded up
        {R"(width="40px" height="20px")", 40, 20, true},
        {R"(width="2in" height="1in")", 192, 96, true}, // 96 per inch
        {R"(width="30mm" height="12pt")", 114, 16, true},
        {R"(width="3cm" height="2pc")", 114, 32, true},
        {R"(viewBox="0 0 64 32")", 64, 32, false},
        {R"(width="50%" height="50%" viewBox="0 0 80 40")", 80, 40, false},
        {R"(width="120" viewBox="0 0 60 30")", 120, 30, false},
        {R"(width=" 7 " height="9")", 10, 9, false}, // NanoSVG ignores the padded width: the drawing's bounds
    };
    for (const Case& c : cases)
    {
        // The 10x10 rectangle is the whole drawing, which is where the width of 10 in the padded
        // case comes from.
        std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root +
                          R"(><rect width="10" height="10" fill="red"/></svg>)";
        std::uint64_t before = Texture::RasterCount();
        auto texture = Texture::FromSvg(svg, "case");
        EXPECT_EQ(texture->Width(), c.width) << c.root;
        EXPECT_EQ(texture->Height(), c.height) << c.root;
        // Compared after Width() and Height() were called, so a raster made by loading or by
        // either of them is noticed.
        EXPECT_EQ(Texture::RasterCount() == before, c.direct) << c.root;
    }
    // Both texts have plain lengths that could be read without a raster, yet malformed art must
    // fail at load and not wait for the first draw.
    EXPECT_THROW(Texture::FromSvg("<svg width='10' height='10'><rect", "unclosed"), std::runtime_error);
    EXPECT_THROW(Texture::FromSvg("<html width='10' height='10'/>", "not svg"), std::runtime_error);
}

// Art of one colour all over is drawn as a fill; anything with a second colour anywhere, or too
// big to judge cheaply, is not taken for it.
TEST(Image, OnlyArtOfOneColourAllOverIsSolid)
{
    struct Case
    {
        const char* name;
        const char* body;
        int size;
        std::optional<std::uint32_t> rgb; // nullopt: not solid
        // From 0 to 255; not looked at when rgb is nullopt.
        int alpha;
    };
    // An opacity of 0.55 gives 0.55 * 255 = 140. Two identical shapes do not count as solid,
    // although the result is one colour. The gradient's second literal needs its own delimiter,
    // because url(#g) followed by a quote would end a plain raw string.
    const Case cases[] = {
        {"translucent dimmer", R"(<rect width="64" height="64" fill="#3a2e4d" opacity="0.55"/>)", 64,
         0x3a2e4d, 140},
        {"opaque in a group", R"(<g><rect x="-5" y="-5" width="80" height="80" fill="#ff0000"/></g>)", 64,
         0xff0000, 255},
        {"shape short of the edge", R"(<rect x="0" y="0" width="63" height="64" fill="#ff0000"/>)", 64,
         std::nullopt, 0},
        {"rounded corners", R"(<rect width="64" height="64" rx="8" fill="#ff0000"/>)", 64, std::nullopt, 0},
        {"two shapes",
         R"(<rect width="64" height="64" fill="#ff0000"/><rect width="64" height="64" fill="#ff0000"/>)", 64,
         std::nullopt, 0},
        {"gradient",
         R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/>)"
         R"svg(</linearGradient></defs><rect width="64" height="64" fill="url(#g)"/>)svg",
         64, std::nullopt, 0},
        {"too big to judge", R"(<rect width="300" height="300" fill="#ff0000"/>)", 300, std::nullopt, 0},
    };
    for (const Case& c : cases)
    {
        std::string size = std::to_string(c.size);
        auto texture = Texture::FromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + size +
                                            R"(" height=")" + size + R"(">)" + c.body + "</svg>",
                                        c.name);
        std::optional<Color> solid = texture->SolidColor();
        ASSERT_EQ(solid.has_value(), c.rgb.has_value()) << c.name;
        if (!solid)
            continue;
        Color wanted = Color::Hex(*c.rgb, c.alpha / 255.0f);
        // The rasteriser rounds translucent colour a step or two.
        EXPECT_NEAR(solid->r, wanted.r, 2.5f / 255) << c.name;
        EXPECT_NEAR(solid->g, wanted.g, 2.5f / 255) << c.name;
        EXPECT_NEAR(solid->b, wanted.b, 2.5f / 255) << c.name;
        EXPECT_NEAR(solid->a, wanted.a, 2.5f / 255) << c.name;
    }
    // Bitmaps are judged by their pixels, and a uniform translucent colour counts as solid.
    Image plain(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            plain.SetPixel(x, y, Color::Hex(0x102030, 0.5f));
    EXPECT_TRUE(Texture::FromImage(plain, "plain")->SolidColor().has_value());
    // One corner pixel differs by a single step of blue, which is enough: pixels are compared
    // without tolerance.
    plain.SetPixel(7, 0, Color::Hex(0x102031, 0.5f));
    EXPECT_FALSE(Texture::FromImage(plain, "one pixel off")->SolidColor().has_value());
}

TEST(Image, VectorArtIsRasterisedWhenFirstDrawnAndOnlyThen)
{
    Engine engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render"));
    auto& render = engine.GetSubsystem<RenderSystem>();
    std::uint64_t before = Texture::RasterCount();
    auto texture = render.LoadTexture("red_square");
    // Asking for the width must not cause a raster either, as the count is checked after it.
    EXPECT_EQ(texture->Width(), 100);
    EXPECT_EQ(Texture::RasterCount(), before) << "loading only sizes the art";
    render.CreateOffscreenTarget(64, 64);
    Graphics& graphics = *render.GetGraphics();
    graphics.DrawTexture(*texture, {0, 0, 100, 100}, {0, 0, 50, 50});
    EXPECT_EQ(Texture::RasterCount(), before + 1);
    // Same drawn size at another position, so the raster made by the first draw fits again.
    graphics.DrawTexture(*texture, {0, 0, 100, 100}, {10, 10, 50, 50});
    EXPECT_EQ(Texture::RasterCount(), before + 1) << "the raster is kept for the next draw at that size";
    // Pixel (20, 20) lies inside both drawn squares.
    EXPECT_EQ(graphics.ReadPixels().GetPixel(20, 20).r, 1.0f);
}

TEST(Image, BrokenImageFilesRaiseResourceErrors)
{
    auto dir = std::filesystem::temp_directory_path() / "chalkdash_image_test";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFile opens it.
    std::ofstream(dir / "broken.png") << "not a png";
    std::ofstream(dir / "broken.svg") << "<svg xmlns='http://www.w3.org/2000/svg'></svg>";
    // Unreadable content, an SVG without a size or shapes, and a file that does not exist all
    // surface as the same exception type.
    EXPECT_THROW(Texture::LoadFile(dir / "broken.png"), ResourceError);
    EXPECT_THROW(Texture::LoadFile(dir / "broken.svg"), ResourceError);
    EXPECT_THROW(Texture::LoadFile(dir / "missing.png"), ResourceError);
    std::filesystem::remove_all(dir);
}

TEST(Image, HeadlessScreenshotIsWrittenAsPng)
{
    Engine engine;
    auto& render = engine.GetSubsystem<RenderSystem>();
    // Without a target there is nothing to capture, so this must run before CreateOffscreenTarget.
    EXPECT_THROW(render.CaptureScreenshot(), std::runtime_error);
    render.CreateOffscreenTarget(32, 16);
    render.SetEmptyColor(Color::Hex(0x336699));
    auto file = std::filesystem::temp_directory_path() / "chalkdash_screenshot_test.png";
    // This just files the request; the picture is written during the Tick below, so the file can't
    // be read earlier.
    render.RequestScreenshot(file);
    engine.Tick(0.016);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image shot = DecodeImage(bytes);
    EXPECT_EQ(shot.width, 32);
    EXPECT_EQ(shot.height, 16);
    // No camera exists, so the empty colour fills the frame; 0x99 is the blue part of 0x336699.
    EXPECT_EQ(shot.At(5, 5)[2], 0x99);
    std::filesystem::remove(file);
}
