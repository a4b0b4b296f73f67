/*
 * Writes an SDL surface as an 8-bit PNG with libpng. SavePNG opens a file and hands it to
 * SavePNG_RW, which runs writepng and then freejob whatever the result. writepng passes the
 * surface's own rows to libpng when their layout fits and otherwise takes them from a converted
 * copy. Whatever must be undone is recorded in the shared pngjob_t as soon as it exists, since a
 * libpng error can jump out of the middle of the work.
 */
#include "export/png.h"

#include <csetjmp>
#include <cstdlib>

// Everything one export allocates, freed in one place whatever happened.
struct pngjob_t {
    png_structp png;
    png_infop info;
    png_bytep *rows;
    png_colorp palette;
    png_bytep trans;
    SDL_Surface *temp;
    SDL_Surface *locked;
    SDL_Surface *alphasurf;  // source whose per-surface alpha was switched off
    Uint32 alphaflags;
    Uint8 alphavalue;
};

#define RGBMASKR 0x000000ffu
#define RGBMASKG 0x0000ff00u
#define RGBMASKB 0x00ff0000u
#define RGBMASKA 0xff000000u

void png_write_data(png_structp png_ptr, png_bytep data, png_size_t length)
{
    SDL_RWops *dst = (SDL_RWops *)png_get_io_ptr(png_ptr);
    // png_error does not return: it jumps to the setjmp in writepng, so the rest of the image is
    // not written.
    if (SDL_RWwrite(dst, data, 1, (int)length) != (int)length)
        png_error(png_ptr, "Write error");
}

// Brings the level into what zlib takes: 12 becomes 9, and -5 becomes -1, its default.
static int zliblevel(int compression)
{
    if (compression > 9) return 9;
    if (compression < 0) return PNGDEFAULTLEVEL;
    return compression;
}

// One byte per pixel, indexing the palette. Surfaces of 1, 2 or 4 bits per
// pixel pack several pixels into a byte and go through the 24-bit copy.
static int ispaletteformat(const SDL_PixelFormat *f) { return f->BitsPerPixel == 8; }

// 24-bit RGB, or 32-bit RGBA, in the byte order PNG wants.
static int isdirectformat(const SDL_PixelFormat *f)
{
    // With red in the lowest bits, a little-endian machine stores it as the first byte of the
    // pixel, then green, then blue.
    if (f->Rmask != RGBMASKR || f->Gmask != RGBMASKG || f->Bmask != RGBMASKB)
        return 0;
    if (f->BytesPerPixel == 3)
        return f->Amask == 0;
    // A 32-bit surface without an alpha mask is not direct: writeheader declares it as RGB, so its
    // rows need three bytes per pixel and it goes through the 24-bit copy.
    return f->BytesPerPixel == 4 && f->Amask == RGBMASKA;
}

static int setpalette(pngjob_t *job, SDL_Surface *surf)
{
    const SDL_Palette *pal = surf->format->palette;
    int n = pal ? pal->ncolors : 0;
    if (n > 256) n = 256;
    job->palette = (png_colorp)malloc(sizeof(png_color) * (size_t)(n > 0 ? n : 1));
    if (!job->palette) {
        SDL_SetError("Couldn't create memory for palette");
        return -1;
    }
    for (int i = 0; i < n; i++) {
        job->palette[i].red = pal->colors[i].r;
        job->palette[i].green = pal->colors[i].g;
        job->palette[i].blue = pal->colors[i].b;
    }
    png_set_PLTE(job->png, job->info, job->palette, n);
    if (!(surf->flags & SDL_SRCCOLORKEY))
        return 0;
    int key = (int)(surf->format->colorkey & 0xff);
    // PNG treats palette entries beyond the end of this table as opaque, so it can stop at the
    // colour key. Key 3 gives four entries: 255, 255, 255, 0.
    job->trans = (png_bytep)malloc((size_t)key + 1);
    if (!job->trans) {
        SDL_SetError("Couldn't create memory for palette transparency");
        return -1;
    }
    for (int i = 0; i < key; i++)
        job->trans[i] = 255;
    job->trans[key] = 0;
    png_set_tRNS(job->png, job->info, job->trans, key + 1, nullptr);
    return 0;
}

// The copy of an indirect format that the rows are taken from.
static SDL_Surface *makecopy(pngjob_t *job, SDL_Surface *surf)
{
    int alpha = surf->format->Amask != 0;
    // With an alpha channel the copy needs a fourth byte per pixel to hold it.
    job->temp = SDL_CreateRGBSurface(SDL_SWSURFACE, surf->w, surf->h, alpha ? 32 : 24, RGBMASKR, RGBMASKG,
                                     RGBMASKB, alpha ? RGBMASKA : 0);
    if (!job->temp) {
        SDL_SetError("Couldn't allocate temp surface");
        return nullptr;
    }
    // With SDL_SRCALPHA set the blit would blend the source into the empty copy; switched off,
    // colours and alpha are copied as they are. The old settings go into the job because the
    // surface belongs to the caller and must get them back.
    if (surf->flags & SDL_SRCALPHA) {
        job->alphasurf = surf;
        job->alphaflags = surf->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
        job->alphavalue = surf->format->alpha;
        SDL_SetAlpha(surf, 0, 255);
    }
    int bad = SDL_BlitSurface(surf, nullptr, job->temp, nullptr) != 0;
    if (job->alphasurf) {
        SDL_SetAlpha(job->alphasurf, job->alphaflags, job->alphavalue);
        // Cleared once restored, so that freejob does not restore it again; temp is set to null
        // below for the same reason.
        job->alphasurf = nullptr;
    }
    if (bad) {
        SDL_FreeSurface(job->temp);
        job->temp = nullptr;
        SDL_SetError("Couldn't blit surface to temp surface");
        return nullptr;
    }
    return job->temp;
}

static void writeheader(pngjob_t *job, SDL_Surface *surf, int compression)
{
    int level = zliblevel(compression);
    if (level == 0)
        png_set_filter(job->png, 0, PNG_FILTER_NONE);
    png_set_compression_level(job->png, level);
    // Must agree with the rows supplied later: one byte per pixel for a palette, four with an
    // alpha mask, else three. makecopy picks 32 or 24 bits by the same mask test.
    int type = ispaletteformat(surf->format) ? PNG_COLOR_TYPE_PALETTE
             : surf->format->Amask ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(job->png, job->info, (png_uint_32)surf->w, (png_uint_32)surf->h, 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
}

// Runs the export; every libpng error lands back here through the jump buffer.
static int writepng(pngjob_t *job, SDL_RWops *src, SDL_Surface *surf, int compression)
{
    job->rows = (png_bytep *)malloc(sizeof(png_bytep) * (size_t)(surf->h > 0 ? surf->h : 1));
    if (!job->rows) {
        SDL_SetError("Couldn't allocate memory for rowpointers");
        return -1;
    }
    job->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!job->png) {
        SDL_SetError("Couldn't allocate memory for PNG file");
        return -1;
    }
    job->info = png_create_info_struct(job->png);
    if (!job->info) {
        SDL_SetError("Couldn't allocate image information for PNG file");
        return -1;
    }
    // Has to be set before the first call that may raise a libpng error. A jump back here returns
    // -1, and the caller's freejob undoes what the job has recorded.
    if (setjmp(png_jmpbuf(job->png))) {
        SDL_SetError("Error writing PNG file");
        return -1;
    }
    png_set_write_fn(job->png, src, png_write_data, nullptr);
    writeheader(job, surf, compression);
    // The header comes first and the palette next, because png_write_info writes out what both
    // have put into info.
    if (ispaletteformat(surf->format) && setpalette(job, surf) < 0)
        return -1;
    png_write_info(job->png, job->info);
    SDL_Surface *from = surf;
    if (!ispaletteformat(surf->format) && !isdirectformat(surf->format) && !(from = makecopy(job, surf)))
        return -1;
    // The pixel pointer of such a surface is valid just while it is locked, so the row pointers
    // are built after this and the lock is held until the image is written.
    if (SDL_MUSTLOCK(from)) {
        if (SDL_LockSurface(from) < 0)
            return -1;
        job->locked = from;
    }
    // Rows are stepped by pitch, which can exceed width times bytes per pixel because of padding.
    for (int i = 0; i < surf->h; i++)
        job->rows[i] = (png_bytep)from->pixels + (size_t)i * from->pitch;
    png_write_image(job->png, job->rows);
    if (job->locked) {
        SDL_UnlockSurface(job->locked);
        job->locked = nullptr;
    }
    png_write_end(job->png, nullptr);
    return 0;
}

static void freejob(pngjob_t *job)
{
    // Unlocking precedes freeing, as the locked surface may be temp. Members still null were not
    // reached or are already undone.
    if (job->locked)
        SDL_UnlockSurface(job->locked);
    if (job->alphasurf)
        SDL_SetAlpha(job->alphasurf, job->alphaflags, job->alphavalue);
    if (job->temp)
        SDL_FreeSurface(job->temp);
    if (job->png)
        png_destroy_write_struct(&job->png, job->info ? &job->info : nullptr);
    free(job->palette);
    free(job->trans);
    free(job->rows);
}

int SavePNG_RW(SDL_RWops *src, SDL_Surface *surf, int compression)
{
    if (!src || !surf)
        return -1;
    // Zeroed so that freejob can tell what was set up, even when writepng fails at its first
    // allocation.
    pngjob_t job = {};
    int result = writepng(&job, src, surf, compression);
    freejob(&job);
    return result;
}

int SavePNG(const char *file, SDL_Surface *surf, int compression)
{
    SDL_RWops *rw = SDL_RWFromFile(file, "wb");
    if (!rw)
        return -1;
    int result = SavePNG_RW(rw, surf, compression);
    SDL_RWclose(rw);
    return result;
}
