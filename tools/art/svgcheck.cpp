// Loads SVG files through SDL2_image (the same rasteriser the game uses),
// writes each one as a PNG and optionally a contact sheet of all of them.
// Usage: svgcheck [-o outdir] [-s sheet.png] [-c cell] file.svg...
// Exit code 1 when any file fails to load or comes out fully transparent.
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Works on an RGBA copy, so the caller's surface keeps its own format. One pixel with non-zero
// alpha is enough to make the picture not blank, and both loops stop there.
static bool IsBlank(SDL_Surface* p_s)
{
    SDL_Surface* s = SDL_ConvertSurfaceFormat(p_s, SDL_PIXELFORMAT_RGBA32, 0);
    bool blank = true;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && blank; ++y)
    {
        // Rows are stepped by pitch, since a row may be padded beyond w * 4 bytes. RGBA32 fixes
        // the byte order as R, G, B, A, so alpha is at offset 3 of each pixel.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 0)
            {
                blank = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return blank;
}

// The contact sheet: every loaded picture in a cell of its own, over a checkerboard.
static void WriteSheet(const std::vector<SDL_Surface*>& p_loaded, const std::string& p_sheet, int p_cell)
{
    // The smallest square grid that holds every picture, at most 10 columns wide; beyond that the
    // sheet only grows downwards. 5 pictures give 3 columns and 2 rows, 101 give 10 columns and 11
    // rows.
    int cols = 1;
    while (cols * cols < static_cast<int>(p_loaded.size()))
        ++cols;
    if (cols > 10)
        cols = 10;
    int rows = (static_cast<int>(p_loaded.size()) + cols - 1) / cols;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, cols * p_cell, rows * p_cell, 32, SDL_PIXELFORMAT_RGBA32);
    // Checkerboard so transparency and light art stay visible.
    for (int y = 0; y < out->h; y += 16)
        for (int x = 0; x < out->w; x += 16)
        {
            SDL_Rect r{x, y, 16, 16};
            bool dark = ((x / 16) + (y / 16)) % 2;
            SDL_FillRect(out, &r,
                         dark ? SDL_MapRGB(out->format, 150, 150, 160)
                              : SDL_MapRGB(out->format, 190, 190, 200));
        }
    for (size_t i = 0; i < p_loaded.size(); ++i)
    {
        SDL_Surface* s = p_loaded[i];
        // The smaller ratio keeps the proportions and leaves a margin of at least 4 pixels per
        // side. In a 160 cell, a 304x152 picture gets k = 0.5, so it is drawn 152x76 at offset (4,
        // 42).
        double k = std::min(double(p_cell - 8) / s->w, double(p_cell - 8) / s->h);
        // A very thin picture would round down to 0 pixels, hence the minimum of 1.
        int w = std::max(1, int(s->w * k)), h = std::max(1, int(s->h * k));
        int cx = int(i % cols) * p_cell, cy = int(i / cols) * p_cell;
        SDL_Rect dst{cx + (p_cell - w) / 2, cy + (p_cell - h) / 2, w, h};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(s, nullptr, out, &dst);
    }
    IMG_SavePNG(out, p_sheet.c_str());
    SDL_FreeSurface(out);
}

int main(int argc, char** argv)
{
    std::string outDir = "/tmp/artcheck";
    std::string sheet;
    int cell = 160;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        // An option given last, without a value, fails the i + 1 test and is taken as a file name.
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            outDir = argv[++i];
        else if (!std::strcmp(argv[i], "-s") && i + 1 < argc)
            sheet = argv[++i];
        else if (!std::strcmp(argv[i], "-c") && i + 1 < argc)
            cell = std::atoi(argv[++i]);
        else
            files.push_back(argv[i]);
    }
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    int failures = 0;
    std::vector<SDL_Surface*> loaded;
    std::vector<std::string> names;
    for (const auto& f : files)
    {
        SDL_Surface* s = IMG_Load(f.c_str());
        if (!s)
        {
            std::printf("FAIL %s: %s\n", f.c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        if (IsBlank(s))
        {
            // A blank picture counts as a problem but is still saved and put on the sheet, so the
            // last line counts it in both numbers.
            std::printf("BLANK %s\n", f.c_str());
            ++failures;
        }
        // The whole path goes into the output name, so same-named files from different folders
        // stay apart: art/ui/a.svg becomes art_ui_a.png. The last four characters are cut as the
        // extension, whatever they are.
        std::string flat = f;
        for (auto& c : flat)
            if (c == '/')
                c = '_';
        if (flat.size() > 4)
            flat = flat.substr(0, flat.size() - 4);
        IMG_SavePNG(s, (outDir + "/" + flat + ".png").c_str());
        loaded.push_back(s);
        names.push_back(f);
    }
    if (!sheet.empty() && !loaded.empty())
        WriteSheet(loaded, sheet, cell);
    for (auto* s : loaded)
        SDL_FreeSurface(s);
    std::printf("%zu loaded, %d problems\n", loaded.size(), failures);
    IMG_Quit();
    SDL_Quit();
    return failures ? 1 : 0;
}
