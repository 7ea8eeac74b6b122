/*
 * Moves pixels between CPU images and PNG data through SDL surfaces. Encoding copies the rows into
 * a surface and lets SDL_image write into a growing memory buffer through stream callbacks; saving
 * to disk encodes first and then writes those bytes. Decoding goes the other way and converts the
 * loaded surface to 32-bit RGBA. Rows are stored and copied from the top down, while the colour
 * accessors count y from the bottom and flip it.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cassert>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace engine
{

namespace
{
// Clamping comes first, so a colour outside 0 to 1 saturates instead of wrapping round in the
// byte. Rounds to nearest: 0.5 becomes 127.5 and then 128.
std::uint8_t ToByte(float p_value)
{
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(p_value) * 255.0f));
}

struct SurfaceDeleter
{
    void operator()(SDL_Surface* p_surface) const { SDL_FreeSurface(p_surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// SDL2_image has no "save to memory", so the writer goes through a growing buffer.
struct GrowingBuffer
{
    std::vector<std::uint8_t> bytes;
    // May lie beyond the end of bytes after a seek; the next write then grows the buffer and the
    // gap is filled with zeros.
    size_t position = 0;
};

size_t BufferWrite(SDL_RWops* p_context, const void* p_data, size_t p_size, size_t p_count)
{
    auto* buffer = static_cast<GrowingBuffer*>(p_context->hidden.unknown.data1);
    size_t total = p_size * p_count;
    // Grows only when the write ends past the current size, so a write after seeking back
    // overwrites in place. With 10 bytes held and position 4, writing 4 bytes ends at 8 and keeps
    // the size at 10.
    if (buffer->position + total > buffer->bytes.size())
        buffer->bytes.resize(buffer->position + total);
    std::memcpy(buffer->bytes.data() + buffer->position, p_data, total);
    buffer->position += total;
    return p_count;
}

Sint64 BufferSeek(SDL_RWops* p_context, Sint64 p_offset, int p_whence)
{
    auto* buffer = static_cast<GrowingBuffer*>(p_context->hidden.unknown.data1);
    Sint64 base = p_whence == RW_SEEK_SET   ? 0
                  : p_whence == RW_SEEK_CUR ? static_cast<Sint64>(buffer->position)
                                            : static_cast<Sint64>(buffer->bytes.size());
    Sint64 target = base + p_offset;
    // A target before the start is refused and leaves the position as it was.
    if (target < 0)
        return -1;
    buffer->position = static_cast<size_t>(target);
    return target;
}

Sint64 BufferSize(SDL_RWops* p_context)
{
    return static_cast<Sint64>(static_cast<GrowingBuffer*>(p_context->hidden.unknown.data1)->bytes.size());
}

// Frees only the stream object. The bytes belong to the caller's GrowingBuffer, which must outlive
// the stream.
int BufferClose(SDL_RWops* p_context)
{
    SDL_FreeRW(p_context);
    return 0;
}
} // namespace

// A negative side counts as 0. The pixel buffer is sized from the members, which are declared
// before it and so already clamped, and starts as transparent black.
Image::Image(int p_width, int p_height)
    : width(std::max(p_width, 0)), height(std::max(p_height, 0)),
      rgba(static_cast<size_t>(width) * height * 4, 0)
{
}

const std::uint8_t* Image::At(int p_x, int p_rowFromTop) const
{
    assert(p_x >= 0 && p_x < width && p_rowFromTop >= 0 && p_rowFromTop < height);
    // Four bytes per pixel: with width 10, x 3 in row 2 starts at byte (2 * 10 + 3) * 4 = 92.
    return rgba.data() + (static_cast<size_t>(p_rowFromTop) * width + p_x) * 4;
}

std::uint8_t* Image::At(int p_x, int p_rowFromTop)
{
    return const_cast<std::uint8_t*>(static_cast<const Image&>(*this).At(p_x, p_rowFromTop));
}

Color Image::GetPixel(int p_x, int p_y) const
{
    // Flips y to a stored row: in an image 4 high, y 0 is row 3 and y 3 is row 0.
    const std::uint8_t* p = At(p_x, height - 1 - p_y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int p_x, int p_y, Color p_color)
{
    std::uint8_t* p = At(p_x, height - 1 - p_y);
    p[0] = ToByte(p_color.r);
    p[1] = ToByte(p_color.g);
    p[2] = ToByte(p_color.b);
    p[3] = ToByte(p_color.a);
}

std::vector<std::uint8_t> EncodeToPNG(const Image& p_image, PngFormat p_format)
{
    if (p_image.Empty())
        throw std::runtime_error("cannot encode an empty image as PNG");
    bool alpha = p_format == PngFormat::Rgba32;
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, p_image.width, p_image.height, alpha ? 32 : 24,
                                       alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
    if (!surface)
        throw std::runtime_error(std::string("cannot make a surface for PNG encoding: ") + SDL_GetError());
    for (int row = 0; row < p_image.height; ++row)
    {
        // Steps by the surface's pitch, not by width times pixel size, because a surface may pad
        // its rows.
        auto* out = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch;
        const std::uint8_t* in = p_image.At(0, row);
        if (alpha)
            std::memcpy(out, in, static_cast<size_t>(p_image.width) * 4);
        else
            for (int x = 0; x < p_image.width; ++x)
            {
                out[x * 3 + 0] = in[x * 4 + 0];
                out[x * 3 + 1] = in[x * 4 + 1];
                out[x * 3 + 2] = in[x * 4 + 2];
            }
    }
    GrowingBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr)
        throw std::runtime_error("out of memory for PNG encoding");
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = BufferSize;
    rw->seek = BufferSeek;
    // The stream is only written to, so a read reports that nothing is left.
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = BufferWrite;
    rw->close = BufferClose;
    rw->hidden.unknown.data1 = &buffer;
    // The final 1 hands the stream to SDL_image, which closes it through BufferClose; freeing it
    // here as well would free it twice.
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
        throw std::runtime_error(std::string("PNG encoding failed: ") + IMG_GetError());
    // The explicit move is needed because a member of a local is not moved on return by itself.
    return std::move(buffer.bytes);
}

Image DecodeImage(const std::vector<std::uint8_t>& p_bytes)
{
    // The stream reads straight from p_bytes without a copy, so the vector has to stay alive until
    // loading is done.
    SDL_RWops* rw = SDL_RWFromConstMem(p_bytes.data(), static_cast<int>(p_bytes.size()));
    SurfacePtr loaded(rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr);
    if (!loaded)
        throw std::runtime_error(std::string("cannot decode image: ") + IMG_GetError());
    SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted)
        throw std::runtime_error(std::string("cannot convert image: ") + SDL_GetError());
    Image image(converted->w, converted->h);
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.At(0, row),
                    static_cast<std::uint8_t*>(converted->pixels) +
                        static_cast<size_t>(row) * converted->pitch,
                    static_cast<size_t>(image.width) * 4);
    return image;
}

void WritePNG(const std::filesystem::path& p_path, const Image& p_image, PngFormat p_format)
{
    // Encoded before the file is opened, so a failed encode leaves an existing file untouched.
    std::vector<std::uint8_t> bytes = EncodeToPNG(p_image, p_format);
    std::ofstream out(p_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only at this point.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + p_path.string());
}

} // namespace engine
