#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "doc/document.h"
#include "support/fixture.h"

TEST(Document, StartsAsOneEmptyToplevelMap)
{
    freshdocument();
    EXPECT_EQ(nummaps, 1);
    EXPECT_EQ(curmap, 0);
    EXPECT_STREQ(map[0].name, "Toplevel");
    EXPECT_EQ(map[0].width, 800);
    EXPECT_EQ(map[0].height, 586);
    EXPECT_EQ(map[0].bgcol.r, 255);
    EXPECT_EQ(map[0].numthings, 0);
    EXPECT_EQ(modified, FALSE);
    EXPECT_STREQ(currentfilename, "");
}
