// The cost of one undo step against a full redraw: recording, undoing and
// redoing one object move on the sixty-map maximal document.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "doc/document.h"
#include "doc/undo.h"
#include "support.h"
#include "view/example.h"

static void BM_UndoRedoStep(benchmark::State &state)
{
    startbenchgraphics();
    buildmaximaldocument(342, 341, 341);
    undoreset();
    mapobject_t *o = &map[curmap].obj[100];
    // The memory one such step keeps.
    o->x += 1;
    setmod(TRUE);
    undocommit();
    state.counters["stepbytes"] = (double)undobytes();
    undoreset();
    int dx = 1;
    for (auto _ : state) {
        o->x += dx;
        dx = -dx;
        setmod(TRUE);
        undocommit();
        undostep(nullptr);
        redostep(nullptr);
    }
    undoreset();
}
BENCHMARK(BM_UndoRedoStep)->Unit(benchmark::kMillisecond);
