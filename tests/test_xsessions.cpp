// Whole sessions of the built editor on a real X server: real key
// translation, modifiers and timing, the saved file read back.
#include <gtest/gtest.h>

#include <cstring>

#include "doc/document.h"
#include "support/fixture.h"
#include "support/xsession.h"

TEST(XSessions, StartsWithItsCaptionAndClosesAtOnceWhenNothingChanged)
{
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    EXPECT_EQ(s.caption(), "kelvane v1.9c - (no file) ");
    // The map area is drawn: white (at 16 bits per pixel, 5-6-5).
    EXPECT_EQ(s.pixel(400, 300), 0xf8fcf8);
    s.closewindow();
    EXPECT_EQ(s.waitexit(), 0) << s.output;
}
