// Properties set through the properties prompt of the built editor on a real
// X server, carried through a deletion, a paste and its undo, saved, and
// found again when the file is opened anew.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "doc/document.h"
#include "doc/propline.h"
#include "doc/props.h"
#include "support/fixture.h"
#include "support/xsession.h"

namespace {

std::string line(int mp, int kind, int index)
{
    char s[PROPLINELEN];
    formatprops(mp, kind, index, s, sizeof s);
    return s;
}

// The properties prompt of the item under (x, y): a click selects it, i
// opens the prompt, Ctrl + U empties the entry, `entry` is typed and stored.
void setprops(xsession &s, int x, int y, const std::string &entry)
{
    s.click(x, y);
    s.key("i");
    s.key("ctrl+u");
    s.type(entry);
    s.key("Return");
}

}  // namespace

TEST(XSessionsProps, SetOnTwoObjectsAndALinkThroughDeletePasteUndoAndSave)
{
    startgraphics();
    xsession s;
    ASSERT_TRUE(s.start()) << s.why;
    // A, B and C on one row (corners 90, 300 and 495 after snapping to the
    // grid of 15), then a link from B to C, corner to corner along y = 90.
    for (int x : {100, 300, 500}) {
        s.move(400, 500);
        s.key("1");
        s.key("a");
        s.click(x, 100);
    }
    s.drag(300 + 10, 100, 495 + 10, 100, 2);
    ASSERT_TRUE(s.waitcaption("*")) << s.why;

    setprops(s, 100, 100, "url=https://a.example/; ip=10.0.0.1");
    setprops(s, 310, 100, "ip = 10.0.0.2 ; url=https://inventory.example/B?id=2");
    setprops(s, 400, 90, "circuit=CX-9");
    // A bad entry is refused and the prompt stays open: Escape leaves it.
    s.click(510, 100);
    s.key("i");
    s.type("role core");
    s.key("Return");
    s.key("Escape");

    // A goes (B and C become objects 0 and 1, the link keeps its number),
    // B is copied and pasted, and the paste undone.
    s.click(100, 100);
    s.key("Delete");
    s.click(310, 100);
    s.key("c");
    s.key("p");
    s.key("u");
    s.key("s");
    s.key("ctrl+u");
    s.type("p.map");
    s.key("Return");
    ASSERT_TRUE(s.waitcaption("p.map")) << s.caption();
    ASSERT_TRUE(s.waitfile("p.map")) << s.why;

    ASSERT_TRUE(s.loadsaved("p.map")) << s.why;
    ASSERT_EQ(map[0].numobjects, 2);
    ASSERT_EQ(map[0].numlinks, 1);
    EXPECT_EQ(map[0].olink[0].srcobj, 0);
    EXPECT_EQ(map[0].olink[0].dstobj, 1);
    EXPECT_EQ(line(0, T_OBJECT, 0), "ip=10.0.0.2; url=https://inventory.example/B?id=2");
    EXPECT_EQ(line(0, T_OBJECT, 1), "");
    EXPECT_EQ(line(0, T_LINK, 0), "circuit=CX-9");

    // Quit, and open the file anew: the prompt holds B's properties again.
    s.closewindow();
    ASSERT_EQ(s.waitexit(), 0);
    ASSERT_TRUE(s.startprogram({"p.map"})) << s.why;
    ASSERT_TRUE(s.waitcaption("p.map")) << s.caption();
    s.click(310, 100);
    s.key("i");
    s.key("ctrl+a");
    s.type("name=core-B; ");
    s.key("Return");
    ASSERT_TRUE(s.waitcaption("*")) << s.caption();
    s.key("s");
    s.key("Return");
    ASSERT_TRUE(s.waitcaption("*", 10000, true)) << s.caption();
    ASSERT_TRUE(s.loadsaved("p.map")) << s.why;
    EXPECT_EQ(line(0, T_OBJECT, 0), "name=core-B; ip=10.0.0.2; url=https://inventory.example/B?id=2");
    EXPECT_EQ(line(0, T_LINK, 0), "circuit=CX-9");
}
