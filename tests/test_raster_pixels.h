// Surfaces and pixel pictures for the raster and vector tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "support/fixture.h"

// A software surface of 1, 2, 3 or 4 bytes per pixel, freed with the holder.
struct testsurface {
    SDL_Surface *s;
    testsurface(int w, int h, int bpp = 16)
    {
        Uint32 r = 0, g = 0, b = 0;
        switch (bpp) {
        case 8: r = 0xe0, g = 0x1c, b = 0x03; break;
        case 16: r = 0xf800, g = 0x07e0, b = 0x001f; break;
        default: r = 0xff0000, g = 0x00ff00, b = 0x0000ff; break;
        }
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, r, g, b, 0);
    }
    testsurface(const testsurface &) = delete;
    testsurface &operator=(const testsurface &) = delete;
    ~testsurface() { SDL_FreeSurface(s); }
    operator SDL_Surface *() const { return s; }
    void fill(SDL_Color c) { SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b)); }
};

using legend_t = std::vector<std::pair<char, SDL_Color>>;

// The w x h area at (x0, y0) as rows of legend characters, one per pixel:
// the character of the first legend colour whose mapped value the pixel
// holds, '?' for any other value, '-' off the surface. Rows end in '\n'.
inline std::string picture(SDL_Surface *s, int x0, int y0, int w, int h, const legend_t &legend)
{
    std::string out;
    for (int y = y0; y < y0 + h; y++) {
        for (int x = x0; x < x0 + w; x++) {
            char ch = '?';
            if (x < 0 || y < 0 || x >= s->w || y >= s->h)
                ch = '-';
            else
                for (auto &l : legend)
                    if (pixelvalue(s, x, y) == SDL_MapRGB(s->format, l.second.r, l.second.g, l.second.b)) {
                        ch = l.first;
                        break;
                    }
            out += ch;
        }
        out += '\n';
    }
    return out;
}

// The whole surface as a picture.
inline std::string picture(SDL_Surface *s, const legend_t &legend)
{
    return picture(s, 0, 0, s->w, s->h, legend);
}

// Rows joined with '\n' after each, to hold against picture().
inline std::string rows(const std::vector<std::string> &r)
{
    std::string out;
    for (auto &line : r)
        out += line + '\n';
    return out;
}

// Points that do not hold bg's value, row by row.
inline std::vector<std::pair<int, int>> setpixels(SDL_Surface *s, SDL_Color bg)
{
    std::vector<std::pair<int, int>> out;
    Uint32 v = SDL_MapRGB(s->format, bg.r, bg.g, bg.b);
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            if (pixelvalue(s, x, y) != v)
                out.push_back({x, y});
    return out;
}
