/*
 * Draws the current map into an off-screen surface and writes that as BMP or PNG. The drawing code
 * works on global view state, so rendermappicture saves that state, sets it for a plain picture,
 * draws, and puts it back. exportpicture renders before it opens the output, then commits the file
 * or abandons it according to what writepicture returns.
 */
#include "export/picture.h"

#include "app/app.h"
#include "app/states.h"
#include "doc/document.h"
#include "export/png.h"
#include "io/mapfile.h"
#include "io/safefile.h"
#include "view/map.h"
#include "view/viewport.h"
#include "view/zoom.h"

// What rendering into another surface changes, put back afterwards.
int picturescale = 1;

struct viewstate_t {
    int screenx, screeny, zoom, gridsize, gridsizeindex, state;
    int selecteditem, selecteditemtype, selectedlinkpoint;
};

static void saveview(viewstate_t *v)
{
    const map_t *m = &map[curmap];
    *v = {screenx, screeny, zoom, gridsize, gridsizeindex, state,
          m->selecteditem, m->selecteditemtype, m->selectedlinkpoint};
}

static void restoreview(const viewstate_t *v)
{
    // Selection is stored in the map itself, so curmap must still be the map that saveview read.
    map_t *m = &map[curmap];
    screenx = v->screenx;
    screeny = v->screeny;
    zoom = v->zoom;
    gridsize = v->gridsize;
    gridsizeindex = v->gridsizeindex;
    state = v->state;
    m->selecteditem = v->selecteditem;
    m->selecteditemtype = v->selecteditemtype;
    m->selectedlinkpoint = v->selectedlinkpoint;
}

SDL_Surface *rendermappicture()
{
    const map_t *m = &map[curmap];
    SDL_Surface *like = buffer ? buffer : screen;
    int scale = picturescale < 1 ? 1 : picturescale > MAXPICTURESCALE ? MAXPICTURESCALE : picturescale;
    // Computed in 64 bits so that the product cannot overflow before the limit is tested: a width
    // of 3000 at scale 4 gives 12000 and is refused, 2000 gives 8000 and passes.
    long long w = (long long)m->width * scale, h = (long long)m->height * scale;
    if (!like || w <= 0 || h <= 0 || w > MAXPICTURESIDE || h > MAXPICTURESIDE)
        return nullptr;
    const SDL_PixelFormat *f = like->format;
    SDL_Surface *pic = SDL_CreateRGBSurface(SDL_SWSURFACE, (int)w, (int)h, f->BitsPerPixel, f->Rmask,
                                            f->Gmask, f->Bmask, f->Amask);
    if (!pic)
        return nullptr;
    // The map's own view first, so that the drawing keeps the level set here.
    followcurmap();
    viewstate_t saved;
    saveview(&saved);
    // From here to restoreview the globals describe the picture, not the window, so no early
    // return may be put in between.
    screenx = screeny = 0;
    zoom = ZOOMNORMAL * scale;
    setgridsize(0);
    state = S_NONE;
    map[curmap].selecteditem = map[curmap].selecteditemtype = map[curmap].selectedlinkpoint = -1;
    rendermap(pic);
    restoreview(&saved);
    state = S_NONE;  // exports leave the interaction state at S_NONE
    return pic;
}

static int writepicture(SDL_Surface *pic, FILE *f, int kind)
{
    // The 0 leaves f open when rw is closed, because commitsafe or abandonsafe in the caller still
    // needs the stream.
    SDL_RWops *rw = SDL_RWFromFP(f, 0);
    if (!rw)
        return -1;
    int result = kind == EXPORT_BMP ? SDL_SaveBMP_RW(pic, rw, 0) : SavePNG_RW(rw, pic, PNGDEFAULTLEVEL);
    SDL_RWclose(rw);
    return result;
}

int exportpicture(const char *filename, int kind)
{
    // Rendering comes first, so a map that cannot be drawn leaves the output name untouched.
    SDL_Surface *pic = rendermappicture();
    if (!pic)
        return -1;
    safefile_t sf;
    int result = -1;
    if (opensafe(&sf, filename) == 0) {
        if (writepicture(pic, sf.f, kind) == 0)
            result = commitsafe(&sf);
        else
            abandonsafe(&sf);
    }
    SDL_FreeSurface(pic);
    return result;
}
