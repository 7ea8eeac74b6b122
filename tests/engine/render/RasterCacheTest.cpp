/*
 * Checks that rasters kept on disk come back unchanged, and that a file which cannot be relied on
 * counts as a miss. The fixture points the process-wide RasterCache at a fresh folder before each
 * test and switches it off afterwards. The tests go through Store and Load, or through Texture,
 * which uses the same folder, and look at the files in between to damage, date or count them.
 */
#include "engine/render/RasterCache.h"

#include "engine/render/Texture.h"
#include "support/ScratchDir.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
namespace fs = std::filesystem;

const std::string ART = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                        "<rect width=\"40\" height=\"20\" fill=\"#224466\"/><circle cx=\"10\" cy=\"10\" "
                        "r=\"7\" fill=\"#ffcc00\"/></svg>";

// Flat colour (stored as runs) or every pixel different (stored as it is).
Image Pattern(int p_width, int p_height, bool p_noisy)
{
    Image image(p_width, p_height);
    // The index runs over bytes, not pixels. A flat pixel is 0, 40, 80, 255. A noisy byte keeps
    // the low eight bits of the shifted product: i = 1 gives 7919 >> 3 = 989, stored as 221.
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] =
            static_cast<std::uint8_t>(p_noisy ? (i * 7919u) >> 3 : (i % 4 == 3 ? 255 : 40 * (i % 4)));
    return image;
}

std::vector<fs::path> Files(const fs::path& p_dir)
{
    std::vector<fs::path> files;
    // directory_iterator throws on a missing folder, so a folder that does not exist counts as
    // empty. The test without a cache folder relies on this.
    if (fs::exists(p_dir))
        for (const auto& entry : fs::directory_iterator(p_dir))
            files.push_back(entry.path());
    return files;
}

class RasterCacheTest : public ::testing::Test
{
  protected:
    void SetUp() override { RasterCache::SetDirectory(Dir()); }
    // The directory is static state, so leaving it set would let later tests in this process read
    // and write rasters here.
    void TearDown() override { RasterCache::SetDirectory(std::nullopt); }
    fs::path Dir() const { return m_scratch.Path() / "rasters"; }

    testsupport::ScratchDir m_scratch{"chalkdash-raster-cache"};
};
} // namespace

TEST_F(RasterCacheTest, GivesBackWhatWasStoredForTheSameArtAndSizeOnly)
{
    // Both passes use the same art and size, so the noisy pass also shows that a second Store
    // replaces the first.
    for (bool noisy : {false, true})
    {
        Image image = Pattern(33, 17, noisy);
        RasterCache::Store(ART, 33, 17, image);
        std::optional<Image> back = RasterCache::Load(ART, 33, 17);
        ASSERT_TRUE(back.has_value()) << "noisy " << noisy;
        EXPECT_EQ(back->width, 33);
        EXPECT_EQ(back->height, 17);
        EXPECT_EQ(back->rgba, image.rgba);
    }
    EXPECT_FALSE(RasterCache::Load(ART, 34, 17)) << "another size";
    EXPECT_FALSE(RasterCache::Load(ART + " ", 33, 17)) << "other art";
    std::string sameLength = ART;
    // Turns 224466 into 324466: one character differs and the length does not, so a lookup that
    // went by length and size alone would wrongly hit.
    sameLength[sameLength.find("224466")] = '3';
    EXPECT_FALSE(RasterCache::Load(sameLength, 33, 17)) << "art of the same length";

    // The rasteriser's own size may differ from the size asked for; the file is found by the latter.
    RasterCache::Store(ART, 50, 25, Pattern(51, 25, false));
    std::optional<Image> rounded = RasterCache::Load(ART, 50, 25);
    ASSERT_TRUE(rounded.has_value());
    EXPECT_EQ(rounded->width, 51);
}

TEST_F(RasterCacheTest, DamagedOrForeignFilesAreIgnoredAndReplaced)
{
    const Image image = Pattern(24, 12, false);
    auto store = [&]
    {
        RasterCache::Store(ART, 24, 12, image);
        std::vector<fs::path> files = Files(Dir());
        // A lambda that returns a value cannot use ASSERT_EQ, so a wrong count is recorded here
        // and an empty path covers the case of no file.
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files.front();
    };
    auto bytesOf = [](const fs::path& p_file)
    {
        std::ifstream in(p_file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto write = [](const fs::path& p_file, const std::string& p_bytes)
    {
        // Removing first makes the write below create a new file instead of changing the old one
        // in place.
        fs::remove(p_file);
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before Load looks at it.
        std::ofstream(p_file, std::ios::binary) << p_bytes;
    };
    struct Damage
    {
        const char* what;
        std::function<void(const fs::path&, std::string)> apply;
    };
    const Damage damages[] = {
        {"empty file", [&](const fs::path& p_file, std::string) { write(p_file, ""); }},
        {"cut short", [&](const fs::path& p_file, std::string p_bytes)
         { write(p_file, p_bytes.substr(0, p_bytes.size() - 5)); }},
        {"longer", [&](const fs::path& p_file, std::string p_bytes) { write(p_file, p_bytes + "xxxx"); }},
        {"other magic",
         [&](const fs::path& p_file, std::string p_bytes)
         {
             p_bytes[0] = 'X';
             write(p_file, p_bytes);
         }},
        {"another rasteriser's",
         [&](const fs::path& p_file, std::string p_bytes)
         {
             // Flips one bit and keeps the length and the first byte, so neither a size check nor
             // a magic check alone would notice.
             p_bytes[44] ^= 1;
             write(p_file, p_bytes);
         }},
        {"a pixel changed",
         [&](const fs::path& p_file, std::string p_bytes)
         {
             // The size and layout stay valid; only a check of the content itself can catch this.
             p_bytes.back() ^= 0x10;
             write(p_file, p_bytes);
         }},
        {"a run too long",
         [&](const fs::path& p_file, std::string p_bytes)
         {
             // The runs must not be allowed to fill more than the 24 * 12 = 288 pixels of the
             // image.
             p_bytes[p_bytes.size() - 8] = static_cast<char>(0x7F); // the last run's count
             write(p_file, p_bytes);
         }},
        {"noise", [&](const fs::path& p_file, std::string p_bytes)
         { write(p_file, std::string(p_bytes.size(), '\x5A')); }},
        {"a link to another raster",
         [&](const fs::path& p_file, std::string p_bytes)
         {
             // The linked bytes are a valid raster, so the miss has to come from the file being a
             // link. The target lies outside the cache folder, so Files does not count it.
             fs::path elsewhere = p_file.parent_path().parent_path() / "elsewhere.raster";
             write(elsewhere, p_bytes);
             fs::remove(p_file);
             fs::create_symlink(elsewhere, p_file);
         }},
    };
    for (const Damage& damage : damages)
    {
        fs::path file = store();
        // A hit before the damage proves that the miss after it is caused by the damage.
        ASSERT_TRUE(RasterCache::Load(ART, 24, 12)) << damage.what;
        damage.apply(file, bytesOf(file));
        EXPECT_FALSE(RasterCache::Load(ART, 24, 12)) << damage.what;
        // remove accepts a file that is already gone, and for the link case it deletes the link,
        // not its target.
        fs::remove(file);
        store();
        std::optional<Image> again = RasterCache::Load(ART, 24, 12);
        ASSERT_TRUE(again.has_value()) << damage.what;
        EXPECT_EQ(again->rgba, image.rgba) << damage.what;
        fs::remove(file);
    }
}

TEST_F(RasterCacheTest, VectorArtIsRasterisedOnceAcrossTexturesAndNotAtAllWithoutAFolder)
{
    // The counter covers the whole process, so the test compares differences from this value.
    std::uint64_t before = Texture::RasterCount();
    Image first = Texture::FromSvg(ART, "art")->Rasterise(2.0f);
    EXPECT_EQ(Texture::RasterCount(), before + 1);
    Image second = Texture::FromSvg(ART, "art again")->Rasterise(2.0f); // as a later launch loads it
    EXPECT_EQ(Texture::RasterCount(), before + 1);
    EXPECT_EQ(second.width, first.width);
    EXPECT_EQ(second.rgba, first.rgba);

    // With the cache off and its files gone, the third texture has to rasterise again and must
    // leave nothing on disk.
    RasterCache::SetDirectory(std::nullopt);
    fs::remove_all(Dir());
    Texture::FromSvg(ART, "art")->Rasterise(2.0f);
    EXPECT_EQ(Texture::RasterCount(), before + 2);
    EXPECT_TRUE(Files(Dir()).empty());
}

TEST_F(RasterCacheTest, TheFolderIsTrimmedToItsLimitLeastRecentlyUsedFirst)
{
    // Noise matters here: a flat image would be stored as a few runs and never reach the limit.
    // Six files hold 6 * 16384 = 98304 bytes of pixels, under 102400; seven hold 114688.
    const Image image = Pattern(64, 64, true); // 16 KB a file: six fit in the limit
    RasterCache::SetDirectory(Dir(), 100 * 1024);
    // Five made hours apart, the first the oldest; then the first is read, its most recent use.
    std::vector<fs::path> made;
    for (int i = 0; i < 5; ++i)
    {
        RasterCache::Store(ART + std::to_string(i), 64, 64, image);
        // Directory order is unspecified, so the new file is found as the one not yet in made,
        // which puts it at the back for dating.
        for (const fs::path& file : Files(Dir()))
            if (std::find(made.begin(), made.end(), file) == made.end())
                made.push_back(file);
        // Ages run from 10 hours for art 0 down to 6 hours for art 4, so the order does not depend
        // on the clock's resolution.
        fs::last_write_time(made.back(), fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    }
    ASSERT_EQ(made.size(), 5u);
    // This read has to renew the file's time; art 1, at 9 hours, is then the oldest.
    ASSERT_TRUE(RasterCache::Load(ART + "0", 64, 64));
    RasterCache::Store(ART + "5", 64, 64, image);
    RasterCache::Store(ART + "6", 64, 64, image); // seven: over the limit
    std::uintmax_t total = 0;
    for (const fs::path& file : Files(Dir()))
        total += fs::file_size(file);
    EXPECT_LE(total, 100u * 1024);
    EXPECT_TRUE(RasterCache::Load(ART + "0", 64, 64)) << "read again";
    EXPECT_TRUE(RasterCache::Load(ART + "6", 64, 64)) << "just stored";
    EXPECT_TRUE(RasterCache::Load(ART + "4", 64, 64)) << "the youngest of the five";
    // Arts 2 and 3 are left unchecked, as how far below the limit the trimming goes is not fixed
    // here.
    EXPECT_FALSE(RasterCache::Load(ART + "1", 64, 64)) << "the oldest left unread";
}
