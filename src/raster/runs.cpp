/*
 * Edits, searches and paints pictures stored as sorted runs, so that work goes by runs rather than
 * pixels. startrunpic has to come first, as it creates the rows. After that only plotspan changes
 * a row here: canvas drawing arrives through the sink, and fillruns and copyruns call it directly,
 * so it alone keeps rows sorted, disjoint and merged. firstafter's binary search depends on that
 * order. paintruns hands the runs to cvrect to bring a picture onto a surface.
 */
#include "raster/runs.h"

#include <algorithm>

#include "raster/raster.h"

void startrunpic(runpic_t *p, int w, int h, Uint32 key)
{
    p->w = w > 0 ? w : 0;
    p->h = h > 0 ? h : 0;
    p->key = key;
    p->rows.assign((size_t)p->h, std::vector<run_t>());
}

// The first run of the row that ends after column x.
static size_t firstafter(const std::vector<run_t> &row, int x)
{
    // Disjoint runs in column order have rising x1 values, so these can be searched. With runs [0,
    // 4) and [6, 9), x = 4 gives index 1 although that run starts at 6, so callers must check x0
    // themselves; from x = 9 on the result is row.size().
    return (size_t)(std::upper_bound(row.begin(), row.end(), x,
                                     [](int c, const run_t &r) { return c < r.x1; }) - row.begin());
}

void plotspan(runpic_t *p, int y, int x0, int x1, Uint32 v)
{
    // Only y is checked against the picture; the caller keeps the columns inside it, as a run
    // canvas does by its clip.
    if (y < 0 || y >= p->h || x0 >= x1)
        return;
    std::vector<run_t> &row = p->rows[(size_t)y];
    // Most plots extend or follow the row's last run: a line walking on.
    if (row.empty() || row.back().x1 <= x0) {
        if (!row.empty() && row.back().x1 == x0 && row.back().value == v)
            row.back().x1 = x1;
        else
            row.push_back(run_t{x0, x1, v});
        return;
    }
    size_t i = firstafter(row, x0), j = i;
    while (j < row.size() && row[j].x0 < x1)
        j++;
    // Runs i..j-1 overlap [x0, x1); their parts outside it stay.
    run_t left = {0, 0, 0}, right = {0, 0, 0};
    // Plotting value 2 on [3, 5) over a lone run [0, 10) of value 1 gives i = 0, j = 1: left
    // becomes [0, 3) and right [5, 10). With i == j the span fills a gap and nothing is cut.
    bool hasleft = i < j && row[i].x0 < x0, hasright = i < j && row[j - 1].x1 > x1;
    if (hasleft) left = run_t{row[i].x0, x0, row[i].value};
    if (hasright) right = run_t{x1, row[j - 1].x1, row[j - 1].value};
    run_t mid = {x0, x1, v};
    if (hasleft && left.value == v) mid.x0 = left.x0, hasleft = false;
    if (hasright && right.value == v) mid.x1 = right.x1, hasright = false;
    // Neighbours that touch the new run and hold its value join it.
    if (!hasleft && i > 0 && row[i - 1].x1 == mid.x0 && row[i - 1].value == v)
        mid.x0 = row[--i].x0;
    if (!hasright && j < row.size() && row[j].x0 == mid.x1 && row[j].value == v)
        mid.x1 = row[j++].x1;
    run_t put[3];
    int n = 0;
    if (hasleft) put[n++] = left;
    put[n++] = mid;
    if (hasright) put[n++] = right;
    // Runs i..j-1 give way to the n in put. The tail shifts only by the difference: in the example
    // had is 1 and n is 3, so two slots are inserted before the copy.
    size_t had = j - i;
    if (had < (size_t)n)
        row.insert(row.begin() + (long)i, (size_t)n - had, run_t{0, 0, 0});
    else if (had > (size_t)n)
        row.erase(row.begin() + (long)i, row.begin() + (long)(i + had - n));
    std::copy(put, put + n, row.begin() + (long)i);
}

Uint32 runvalue(const runpic_t *p, int x, int y)
{
    if (y < 0 || y >= p->h || x < 0 || x >= p->w)
        return p->key;
    const std::vector<run_t> &row = p->rows[(size_t)y];
    size_t i = firstafter(row, x);
    return i < row.size() && row[i].x0 <= x ? row[i].value : p->key;
}

// `like` lends only its pixel format, for setcanvascolor; spans go to the sink before any surface
// memory is touched. The canvas keeps the pointer p, so the picture must outlive it.
canvas_t makeruncanvas(runpic_t *p, SDL_Surface *like)
{
    canvas_t cv = {like, 0, 0, 0, 0, p->w, p->h, 0, TRUE, nullptr, p};
    return cv;
}

// The maximal intervals of value v in a row: the row's runs of v, or for
// the key the gaps between runs of other values.
static void intervalsof(const runpic_t *p, const std::vector<run_t> &row, Uint32 v, std::vector<run_t> *out)
{
    out->clear();
    if (v != p->key) {
        // Touching runs of equal value are already merged, so each run of v is maximal as it
        // stands.
        for (const run_t &r : row)
            if (r.value == v)
                out->push_back(r);
        return;
    }
    int x = 0;
    for (const run_t &r : row) {
        // x stays put here, so a gap continues through a key-valued run: width 10 with [2, 4) of
        // another value and [6, 8) of the key gives [0, 2) and [4, 10).
        if (r.value == p->key)
            continue;
        if (r.x0 > x)
            out->push_back(run_t{x, r.x0, v});
        x = r.x1;
    }
    if (x < p->w)
        out->push_back(run_t{x, p->w, v});
    // Key-valued runs lie inside the gaps; neighbouring gaps they split join.
    size_t k = 0;
    for (size_t i = 0; i < out->size(); i++) {
        if (k > 0 && (*out)[k - 1].x1 == (*out)[i].x0)
            (*out)[k - 1].x1 = (*out)[i].x1;
        else
            (*out)[k++] = (*out)[i];
    }
    out->resize(k);
}

void fillruns(runpic_t *p, int x, int y, Uint32 fillv)
{
    if (x < 0 || y < 0 || x >= p->w || y >= p->h)
        return;
    Uint32 v = runvalue(p, x, y);
    if (v == fillv)
        return;
    // Intervals are built when a row is first asked for, so rows the fill never comes next to are
    // not scanned. The outer vectors keep their size, so references returned by the lambda stay
    // valid.
    std::vector<std::vector<run_t>> spans((size_t)p->h);
    std::vector<std::vector<char>> seen((size_t)p->h);
    std::vector<char> known((size_t)p->h, 0);
    auto intervals = [&](int r) -> std::vector<run_t> & {
        if (!known[(size_t)r]) {
            intervalsof(p, p->rows[(size_t)r], v, &spans[(size_t)r]);
            seen[(size_t)r].assign(spans[(size_t)r].size(), 0);
            known[(size_t)r] = 1;
        }
        return spans[(size_t)r];
    };
    std::vector<std::pair<int, size_t>> stack, filled;
    std::vector<run_t> &first = intervals(y);
    size_t s = firstafter(first, x);
    seen[(size_t)y][s] = 1;
    stack.push_back({y, s});
    while (!stack.empty()) {
        auto [r, i] = stack.back();
        stack.pop_back();
        filled.push_back({r, i});
        run_t at = spans[(size_t)r][i];
        for (int nr = r - 1; nr <= r + 1; nr += 2) {
            if (nr < 0 || nr >= p->h)
                continue;
            std::vector<run_t> &next = intervals(nr);
            // Intervals must share a column to connect: from [2, 5), the next row's [0, 3) is
            // taken but [5, 8) is not, as it touches only diagonally.
            for (size_t j = firstafter(next, at.x0); j < next.size() && next[j].x0 < at.x1; j++)
                if (!seen[(size_t)nr][j]) {
                    // Marked when pushed, not when popped, so an interval reached from several
                    // sides is stacked once.
                    seen[(size_t)nr][j] = 1;
                    stack.push_back({nr, j});
                }
        }
    }
    // spans holds copies, so plotting may reshape the rows without upsetting the indices in
    // filled.
    for (const auto &[r, i] : filled)
        plotspan(p, r, spans[(size_t)r][i].x0, spans[(size_t)r][i].x1, fillv);
}

void copyruns(runpic_t *to, const runpic_t *from, Uint32 skip)
{
    for (int y = 0; y < from->h && y < to->h; y++)
        for (const run_t &r : from->rows[(size_t)y])
            if (r.value != skip)
                plotspan(to, y, r.x0, r.x1, r.value);
}

void paintruns(const canvas_t *cv, const runpic_t *p, Uint32 skip)
{
    // The clip is moved into picture coordinates: with ox = -50 and a clip starting at 0, painting
    // begins at picture column 50. Runs crossing the clip's edge are trimmed by cvrect.
    long long top = (long long)cv->top - cv->oy, bottom = (long long)cv->bottom - cv->oy;
    long long left = (long long)cv->left - cv->ox, right = (long long)cv->right - cv->ox;
    if (top < 0) top = 0;
    if (bottom > p->h) bottom = p->h;
    canvas_t c = *cv;
    c.draw = TRUE;
    for (long long y = top; y < bottom; y++) {
        const std::vector<run_t> &row = p->rows[(size_t)y];
        for (size_t i = left > 0 ? firstafter(row, (int)(left < p->w ? left : p->w)) : 0;
             i < row.size() && row[i].x0 < right; i++) {
            if (row[i].value == skip)
                continue;
            c.value = row[i].value;
            cvrect(&c, row[i].x0, y, row[i].x1, y + 1);
        }
    }
}

long countruns(const runpic_t *p)
{
    long n = 0;
    for (const std::vector<run_t> &row : p->rows)
        n += (long)row.size();
    return n;
}
