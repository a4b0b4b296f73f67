// Writing any SDL surface as a PNG file through libpng (its 1.2 interface).
#pragma once

#include <SDL.h>
#include <png.h>

#define PNGDEFAULTLEVEL (-1)  // zlib's default compression level

// Opens `file` for writing and calls SavePNG_RW on it. 0, or -1 with the
// reason in SDL_GetError(). `surf` stays the caller's.
int SavePNG(const char *file, SDL_Surface *surf, int compression);
// Writes `surf` to `src`. compression: above 9 means 9, 0 stores rows
// unfiltered and uncompressed, below 0 the library default. 0, or -1 with
// the reason in SDL_GetError(); an error inside libpng also gives -1.
int SavePNG_RW(SDL_RWops *src, SDL_Surface *surf, int compression);
// libpng's write callback: writes to the stream given as its I/O pointer;
// a short write raises a libpng error.
void png_write_data(png_structp png_ptr, png_bytep data, png_size_t length);
