/*
 * Keeps rasterised SVG art on disk, one file per art and requested size, so it need not be drawn
 * again. A lookup derives the file name from a hash of the art, checks the header against the
 * request and verifies the decoded pixels; any mismatch is simply a miss. Storing picks the
 * smaller of two encodings, writes a temporary file, renames it into place and now and then
 * deletes the files used longest ago. The directory, limit and trim counters are shared between
 * threads under one mutex, which is not held while a raster is read or written.
 */
#include "engine/render/RasterCache.h"

#include "engine/core/AppDirs.h"
#include "engine/core/Log.h"
#include "engine/serial/RegularFile.h"

#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine
{

namespace
{
constexpr char MAGIC[8] = {'C', 'D', 'R', 'A', 'S', 'T', '1', '\n'};
constexpr std::uint32_t RAW = 0;  // w * h RGBA pixels
constexpr std::uint32_t RUNS = 1; // (count, pixel) pairs of 32-bit words: art is mostly flat colour
constexpr const char* EXTENSION = ".raster";
constexpr int MAX_SIDE = 16384;

// Written to disk exactly as it lies in memory, 64 bytes without padding and in the machine's byte
// order. Changing a field changes the file format, so MAGIC has to change with it or old files
// would be misread.
struct Header
{
    char magic[8];
    std::uint32_t width; // the size asked for
    std::uint32_t height;
    std::uint32_t imageWidth; // the size the rasteriser made of it
    std::uint32_t imageHeight;
    std::uint64_t svgSize;
    std::uint64_t svgCheck; // a second hash of the art, besides the one in the file name
    std::uint32_t encoding;
    std::uint32_t rasteriser; // SDL_image's version: another rasteriser may draw the art otherwise
    std::uint64_t payloadSize;
    std::uint64_t pixelCheck;
};

// Guards the four variables below. Load and Store copy the directory under it and then work
// without it; only trimming runs with it held.
std::mutex s_mutex;
std::optional<std::filesystem::path> s_dir;
std::uintmax_t s_maxBytes = RasterCache::MAX_BYTES;
// Bytes stored since the folder was last measured, so that not every store has to list it.
std::uintmax_t s_bytesSinceTrim = 0;
bool s_trimmedOnce = false;

std::uint32_t RasteriserVersion()
{
    const SDL_version* version = IMG_Linked_Version();
    return static_cast<std::uint32_t>(version->major) << 16 |
           static_cast<std::uint32_t>(version->minor) << 8 | version->patch;
}

// FNV-1a with a free starting value; two different seeds give the file name and the header
// separate hashes of the same art.
std::uint64_t Fnv(std::string_view p_text, std::uint64_t p_seed)
{
    std::uint64_t h = p_seed;
    for (unsigned char c : p_text)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// Four independent lanes over 64-bit words: fast enough to check every read.
std::uint64_t PixelCheck(const std::vector<std::uint8_t>& p_bytes)
{
    std::array<std::uint64_t, 4> lane = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                         0x27D4EB2F165667C5ull};
    size_t words = p_bytes.size() / 8;
    for (size_t i = 0; i < words; ++i)
    {
        std::uint64_t w;
        std::memcpy(&w, p_bytes.data() + i * 8, 8);
        // Word i goes to lane i mod 4, so the lanes do not wait for one another's multiplications.
        std::uint64_t& h = lane[i & 3];
        h = (h ^ w) * 0x100000001B3ull;
        // Multiplying only carries bits upward; the shift brings high bits back down so that they
        // affect later low bits too.
        h ^= h >> 29;
    }
    // The up to 7 bytes after the last whole word, padded with zeros.
    std::uint64_t tail = 0;
    std::memcpy(&tail, p_bytes.data() + words * 8, p_bytes.size() - words * 8);
    // Different multipliers keep equal lanes from cancelling out, and the size tells apart inputs
    // that differ only in trailing zeros.
    return lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7) ^ tail ^ p_bytes.size();
}

std::filesystem::path FileFor(const std::filesystem::path& p_dir, std::string_view p_svg, int p_width,
                              int p_height)
{
    // At most 28 characters are needed, because callers limit both sides to MAX_SIDE: 16 hex
    // digits, two separators and two numbers of up to 5 digits.
    char name[64];
    std::snprintf(name, sizeof name, "%016llx_%dx%d",
                  static_cast<unsigned long long>(Fnv(p_svg, 0xCBF29CE484222325ull)), p_width, p_height);
    return p_dir / (std::string(name) + EXTENSION);
}

bool ReadAll(int p_fd, void* p_data, size_t p_size)
{
    auto* out = static_cast<char*>(p_data);
    // A read may return less than asked for, so it goes on until the whole size has arrived.
    while (p_size > 0)
    {
        ssize_t got = ::read(p_fd, out, p_size);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early, which fails just like an error.
        if (got <= 0)
            return false;
        out += got;
        p_size -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int p_fd, const void* p_data, size_t p_size)
{
    const auto* in = static_cast<const char*>(p_data);
    while (p_size > 0)
    {
        ssize_t put = ::write(p_fd, in, p_size);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that makes no progress counts as a failure; otherwise the loop might never end.
        if (put <= 0)
            return false;
        in += put;
        p_size -= static_cast<size_t>(put);
    }
    return true;
}

std::vector<std::uint32_t> EncodeRuns(const Image& p_image)
{
    std::vector<std::uint32_t> runs;
    size_t count = p_image.rgba.size() / 4;
    const std::uint8_t* pixels = p_image.rgba.data();
    // Gives up once the runs take as many words as there are pixels, when they can no longer be
    // smaller than raw. The list may then be incomplete, so it is usable only if it is shorter
    // than the raw pixels, as Store checks.
    for (size_t i = 0; i < count && runs.size() < count;)
    {
        std::uint32_t pixel;
        std::memcpy(&pixel, pixels + i * 4, 4);
        size_t end = i + 1;
        while (end < count && std::memcmp(pixels + end * 4, &pixel, 4) == 0)
            ++end;
        // Pixels A A A B become 3, A, 1, B. A count always fits, since the largest image has 16384
        // * 16384 = 2^28 pixels.
        runs.push_back(static_cast<std::uint32_t>(end - i));
        runs.push_back(pixel);
        i = end;
    }
    return runs;
}

bool DecodeRuns(const std::vector<std::uint32_t>& p_runs, Image& p_image)
{
    size_t count = p_image.rgba.size() / 4, at = 0;
    std::uint8_t* pixels = p_image.rgba.data();
    for (size_t r = 0; r + 1 < p_runs.size(); r += 2)
    {
        size_t length = p_runs[r];
        // Compares with the room left instead of adding to the position, so a damaged count cannot
        // write past the image.
        if (length == 0 || length > count - at)
            return false;
        for (size_t i = 0; i < length; ++i)
            std::memcpy(pixels + (at + i) * 4, &p_runs[r + 1], 4);
        at += length;
    }
    // Runs that end before the last pixel are refused, as they would leave part of the image
    // blank.
    return at == count;
}

// Least recently used first, until the folder holds at most three quarters of the limit.
void Trim(const std::filesystem::path& p_dir, std::uintmax_t p_maxBytes)
{
    struct Entry
    {
        std::filesystem::file_time_type used;
        std::uintmax_t bytes;
        std::filesystem::path path;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& file : std::filesystem::directory_iterator(p_dir, error))
    {
        std::error_code entryError;
        // Unfinished temporaries end in a random suffix after the extension, so they are neither
        // counted nor deleted.
        if (file.path().extension() != EXTENSION || !file.is_regular_file(entryError))
            continue;
        std::uintmax_t bytes = file.file_size(entryError);
        auto used = file.last_write_time(entryError);
        if (entryError)
            continue;
        entries.push_back({used, bytes, file.path()});
        total += bytes;
    }
    if (total <= p_maxBytes)
        return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& p_a, const Entry& p_b) { return p_a.used < p_b.used; });
    for (const Entry& entry : entries)
    {
        // Stops well below the limit so that the next few stores do not trim again. With a limit
        // of 1000, nothing happens up to 1000; above it, files go until 750 or less remain.
        if (total <= p_maxBytes / 4 * 3)
            break;
        // Counts only files really removed, so one that cannot be deleted makes the loop go on to
        // the next.
        if (std::filesystem::remove(entry.path, error))
            total -= entry.bytes;
    }
}
} // namespace

// An empty directory turns the cache off. Resetting the counters makes the next store trim the new
// folder under the new limit.
void RasterCache::SetDirectory(std::optional<std::filesystem::path> p_dir, std::uintmax_t p_maxBytes)
{
    std::lock_guard lock(s_mutex);
    s_dir = std::move(p_dir);
    s_maxBytes = p_maxBytes;
    s_bytesSinceTrim = 0;
    s_trimmedOnce = false;
}

// Returns a copy, so callers can go on using the path after the lock is released.
std::optional<std::filesystem::path> RasterCache::Directory()
{
    std::lock_guard lock(s_mutex);
    return s_dir;
}

// Returns nothing on every kind of failure, and the caller then has to rasterise. A rejected file
// is left in place until a later Store replaces it or trimming removes it.
std::optional<Image> RasterCache::Load(std::string_view p_svg, int p_width, int p_height)
{
    std::optional<std::filesystem::path> dir = Directory();
    if (!dir || p_width <= 0 || p_height <= 0 || p_width > MAX_SIDE || p_height > MAX_SIDE)
        return std::nullopt;
    std::filesystem::path path = FileFor(*dir, p_svg, p_width, p_height);
    // Never through a link, and only a plain file of our own: anything else is not our cache.
    // Opened without blocking: a FIFO planted here must not hold up the window.
    FileDescriptor file;
    try
    {
        file = RegularFile::OpenForReading(path, RegularFile::Links::Refuse);
    }
    catch (const FileReadError&)
    {
        return std::nullopt;
    }
    const int fd = file.Get();
    struct stat info
    {
    };
    Header header{};
    // The order matters: the size test comes before the header is read and before the last line
    // subtracts the header's size, which would wrap round for a shorter file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        static_cast<std::uint64_t>(info.st_size) < sizeof(Header) || !ReadAll(fd, &header, sizeof header) ||
        std::memcmp(header.magic, MAGIC, sizeof MAGIC) != 0 ||
        header.width != static_cast<std::uint32_t>(p_width) ||
        header.height != static_cast<std::uint32_t>(p_height) || header.imageWidth == 0 ||
        header.imageHeight == 0 || header.imageWidth > MAX_SIDE || header.imageHeight > MAX_SIDE ||
        header.svgSize != p_svg.size() || header.svgCheck != Fnv(p_svg, 0x84222325CBF29CE4ull) ||
        header.rasteriser != RasteriserVersion() ||
        header.payloadSize != static_cast<std::uint64_t>(info.st_size) - sizeof(Header))
        return std::nullopt;
    std::uint64_t pixels = static_cast<std::uint64_t>(header.imageWidth) * header.imageHeight;
    // Bounds the memory taken for the payload below. The worst case for runs is one 8-byte pair
    // per pixel, so 100 pixels allow at most 800 bytes.
    if (header.payloadSize > pixels * 8)
        return std::nullopt;
    Image image(static_cast<int>(header.imageWidth), static_cast<int>(header.imageHeight));
    if (header.encoding == RAW)
    {
        if (header.payloadSize != pixels * 4 || !ReadAll(fd, image.rgba.data(), image.rgba.size()))
            return std::nullopt;
    }
    else if (header.encoding == RUNS)
    {
        // A run is two 32-bit words, so a payload that is not a multiple of 8 has a broken pair.
        if (header.payloadSize % 8 != 0)
            return std::nullopt;
        std::vector<std::uint32_t> runs(header.payloadSize / 4);
        if (!ReadAll(fd, runs.data(), header.payloadSize) || !DecodeRuns(runs, image))
            return std::nullopt;
    }
    else
        return std::nullopt;
    // Computed over the decoded pixels, so it covers both encodings and the decoding itself.
    if (PixelCheck(image.rgba) != header.pixelCheck)
        return std::nullopt;
    ::futimens(fd, nullptr); // recently used: trimmed last
    return image;
}

// Failure only means that nothing is cached; no result is returned. The name and header carry the
// size asked for, which may differ from the image's own, because Load searches by the request.
void RasterCache::Store(std::string_view p_svg, int p_width, int p_height, const Image& p_image)
{
    std::optional<std::filesystem::path> dir = Directory();
    if (!dir || p_image.Empty() || p_image.width > MAX_SIDE || p_image.height > MAX_SIDE || p_width <= 0 ||
        p_height <= 0 || p_width > MAX_SIDE || p_height > MAX_SIDE)
        return;
    try
    {
        AppDirs::Ensure(*dir);
    }
    catch (const std::exception& error)
    {
        Log::WarningOnce("raster-cache", "not keeping rasters on disk: ", error.what());
        return;
    }
    std::vector<std::uint32_t> runs = EncodeRuns(p_image);
    // Strictly smaller, so a tie is stored raw. This also rejects a run list that EncodeRuns broke
    // off early.
    bool asRuns = runs.size() * 4 < p_image.rgba.size();
    Header header{};
    std::memcpy(header.magic, MAGIC, sizeof MAGIC);
    header.width = static_cast<std::uint32_t>(p_width);
    header.height = static_cast<std::uint32_t>(p_height);
    header.imageWidth = static_cast<std::uint32_t>(p_image.width);
    header.imageHeight = static_cast<std::uint32_t>(p_image.height);
    header.svgSize = p_svg.size();
    header.svgCheck = Fnv(p_svg, 0x84222325CBF29CE4ull);
    header.encoding = asRuns ? RUNS : RAW;
    header.rasteriser = RasteriserVersion();
    header.payloadSize = asRuns ? runs.size() * 4 : p_image.rgba.size();
    header.pixelCheck = PixelCheck(p_image.rgba);

    // Written aside and renamed into place: a reader never sees half a file.
    std::filesystem::path path = FileFor(*dir, p_svg, p_width, p_height);
    // Placed beside the final file so that the rename stays within one file system; mkstemp
    // replaces the X's with a unique ending.
    std::string temporary = path.string() + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return;
    bool written = WriteAll(fd, &header, sizeof header) &&
                   (asRuns ? WriteAll(fd, runs.data(), runs.size() * 4)
                           : WriteAll(fd, p_image.rgba.data(), p_image.rgba.size()));
    // The close comes first in the expression, so the descriptor is released even after a failed
    // write. An error reported only on closing also discards the file.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return;
    }
    std::lock_guard lock(s_mutex);
    s_bytesSinceTrim += sizeof header + header.payloadSize;
    // The first store always trims, since the folder may hold files from earlier runs. After that
    // it waits for more than an eighth of the limit: with a limit of 800, until over 100 bytes
    // have been added.
    if (!s_trimmedOnce || s_bytesSinceTrim > s_maxBytes / 8)
    {
        s_trimmedOnce = true;
        s_bytesSinceTrim = 0;
        Trim(*dir, s_maxBytes);
    }
}

} // namespace engine
