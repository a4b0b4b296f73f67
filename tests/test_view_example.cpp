/*
 * Builds the two sample documents, the campus and the busy map, and checks the global map state
 * they leave behind. The builders write straight into the shared map array and its counters, so
 * each test starts from a fresh document and then reads the result back. A common helper compares
 * a map's stacking list with its item counts, and the tests add their own checks on contents,
 * styles and limits.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "doc/document.h"
#include "support/fixture.h"
#include "view/example.h"
#include "view/map.h"

class Example : public ::testing::Test {
protected:
    void SetUp() override { freshdocument(); }
};

// Every stacking entry names an item, and every item has exactly one entry.
static void expectwellformed(const map_t *m)
{
    // The equal totals and the tallies of exactly one below together rule out missing, doubled and
    // surplus entries.
    EXPECT_EQ(m->numthings, m->numobjects + m->numlinks + m->numtext);
    int seenobj[MAXOBJECTS] = {0}, seenlink[MAXLINKS] = {0}, seentext[MAXTEXT] = {0};
    for (int i = 0; i < m->numthings; i++) {
        const thing_t &t = m->thing[i];
        switch (t.type) {
        // An id at or past the count ends this helper before it is used as an index; the calling
        // test still goes on.
        case T_OBJECT: ASSERT_LT(t.id, m->numobjects); seenobj[t.id]++; break;
        case T_LINK: ASSERT_LT(t.id, m->numlinks); seenlink[t.id]++; break;
        case T_TEXT: ASSERT_LT(t.id, m->numtext); seentext[t.id]++; break;
        default: ADD_FAILURE() << "type " << t.type;
        }
    }
    for (int i = 0; i < m->numobjects; i++) EXPECT_EQ(seenobj[i], 1);
    for (int i = 0; i < m->numlinks; i++) EXPECT_EQ(seenlink[i], 1);
    for (int i = 0; i < m->numtext; i++) EXPECT_EQ(seentext[i], 1);
}

TEST_F(Example, CampusHasThreeWellFormedMaps)
{
    buildcampus();
    ASSERT_EQ(nummaps, 3);
    EXPECT_EQ(curmap, 0);
    EXPECT_FALSE(modified);
    EXPECT_STREQ(map[0].name, "Campus");
    EXPECT_STREQ(map[1].name, "Science Hall");
    EXPECT_STREQ(map[2].name, "Dormitory");
    int children = 0, styles[4] = {0}, arrows[4] = {0}, thick[6] = {0}, bends = 0;
    for (int k = 0; k < 3; k++) {
        const map_t *m = &map[k];
        expectwellformed(m);
        EXPECT_GT(m->numobjects, 5);
        for (int i = 0; i < m->numobjects; i++) {
            EXPECT_GE(m->obj[i].type, 0);
            EXPECT_LT(m->obj[i].type, numobjtypes);
            if (m->obj[i].child != -1) {
                // -1 means no child, and 0 would lead back to the first map.
                EXPECT_GT(m->obj[i].child, 0);
                EXPECT_LT(m->obj[i].child, nummaps);
                children++;
            }
        }
        for (int i = 0; i < m->numlinks; i++) {
            const link_t &l = m->olink[i];
            EXPECT_LT(l.srcobj, m->numobjects);
            EXPECT_LT(l.dstobj, m->numobjects);
            EXPECT_NE(l.srcobj, l.dstobj);
            // A style packs thickness in the low byte, the pattern from bit 8 and the arrows from
            // bit 16: 0x020103 is thickness 3, pattern 1, arrows 2.
            styles[(l.style >> 8) & 3]++;
            arrows[(l.style >> 16) & 3]++;
            int th = l.style & 255;
            if (th >= 1 && th <= 5) thick[th]++;
            if (l.npoints > 0) bends++;
            // Links run below both of their objects.
            int li = -1, ai = -1, bi = -1;
            // A lower index is further down the stack. A link that is not found would leave li at
            // -1 and pass, but expectwellformed has already reported it.
            for (int t = 0; t < m->numthings; t++) {
                if (m->thing[t].type == T_LINK && m->thing[t].id == i) li = t;
                if (m->thing[t].type == T_OBJECT && m->thing[t].id == l.srcobj) ai = t;
                if (m->thing[t].type == T_OBJECT && m->thing[t].id == l.dstobj) bi = t;
            }
            EXPECT_LT(li, ai);
            EXPECT_LT(li, bi);
        }
        for (int i = 0; i < m->numtext; i++) {
            const text_t &t = m->textob[i];
            EXPECT_GT(strlen(t.text), 0u);
            // Only the upper bound is checked, because an unanchored text holds -1.
            EXPECT_LT(t.anchor, m->numobjects);
            EXPECT_GE(t.h, 6);
            EXPECT_GT(t.w, 0);
        }
    }
    EXPECT_EQ(children, 2);
    // The tallies run over all three maps, so a style may be missing from any one of them.
    for (int s = 0; s < 4; s++) EXPECT_GT(styles[s], 0) << "pattern " << s;
    for (int a = 0; a < 4; a++) EXPECT_GT(arrows[a], 0) << "arrow " << a;
    for (int t = 1; t <= 5; t++) EXPECT_GT(thick[t], 0) << "thickness " << t;
    EXPECT_GT(bends, 3);
}

TEST_F(Example, CampusTypesAreFoundByName)
{
    buildcampus();
    // The buildings that lead to the child maps are drawn as buildings.
    int found = 0;
    for (int i = 0; i < map[0].numobjects; i++) {
        if (map[0].obj[i].child != -1) {
            EXPECT_STREQ(objtype[map[0].obj[i].type].name, "building");
            found++;
        }
    }
    EXPECT_EQ(found, 2);
}

TEST_F(Example, BusyMapIsHeldToTheStackingList)
{
    // Of the 1536 items asked for, objects and links take 512 + 512 = 1024 entries, which fills
    // the list and leaves no room for text.
    buildbusymap(512, 512, 512);
    const map_t *m = &map[curmap];
    EXPECT_EQ(m->numobjects, 512);
    EXPECT_EQ(m->numlinks, 512);
    EXPECT_EQ(m->numtext, 0);
    expectwellformed(m);
    // 342 + 341 + 341 = 1024 fits exactly. The pointer m is reused, so this build must fill the
    // same map.
    buildbusymap(342, 341, 341);
    EXPECT_EQ(m->numthings, MAXTHINGS);
    expectwellformed(m);
    for (int i = 0; i < m->numlinks; i++) EXPECT_EQ(m->olink[i].npoints, 2);
}
