// Rasterises one SVG at a square pixel size through SDL2_image (the game's own rasteriser) and
// writes it as a PNG: the build makes the installed icon's PNG sizes with it.
// Usage: svgpng IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: svgpng IN.svg OUT.png SIZE\n");
        return 2;
    }
    int size = 0;
    try
    {
        size = std::stoi(argv[3]);
    }
    catch (const std::exception&)
    {
    }
    if (size < 1 || size > 4096)
    {
        std::fprintf(stderr, "svgpng: size \"%s\" is not a pixel size from 1 to 4096\n", argv[3]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* surface = in != nullptr ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in != nullptr)
        SDL_RWclose(in);
    if (surface == nullptr)
    {
        std::fprintf(stderr, "svgpng: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    int result = 0;
    if (surface->w != size || surface->h != size)
    {
        std::fprintf(stderr, "svgpng: %s came out %dx%d, not %dx%d (not square?)\n", argv[1], surface->w,
                     surface->h, size, size);
        result = 1;
    }
    else if (IMG_SavePNG(surface, argv[2]) != 0)
    {
        std::fprintf(stderr, "svgpng: %s: %s\n", argv[2], SDL_GetError());
        result = 1;
    }
    SDL_FreeSurface(surface);
    return result;
}
