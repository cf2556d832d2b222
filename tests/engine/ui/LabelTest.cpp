/*
 * Tests the path from marked-up text to placed lines, and the layout groups that position child
 * rectangles. Markup is parsed into styled characters, which a label then wraps, numbers and sizes
 * to its rectangle. The label tests mostly compare against widths measured with the same font, so
 * they don't depend on exact glyph sizes. The group tests compare exact rectangles in canvas
 * units, where y grows upwards.
 */
#include "UiFixture.h"

#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiFont.h"

namespace dl::test {

TEST(Markup, ParsesColourBoldAndStrike) {
  auto cs = parseMarkup("a<color=#ff0000>b<b>c</b></color><s>d</s><x>");
  ASSERT_EQ(stripMarkup("a<color=#ff0000>b<b>c</b></color><s>d</s><x>"), "abcd<x>");
  // Four styled letters plus the three characters of <x>: an unknown tag stays in the text as
  // ordinary characters.
  ASSERT_EQ(cs.size(), 7u);
  EXPECT_FALSE(cs[0].style.hasColor);
  EXPECT_TRUE(cs[1].style.hasColor);
  EXPECT_FLOAT_EQ(cs[1].style.color.r, 1);
  EXPECT_TRUE(cs[2].style.bold && cs[2].style.hasColor);
  EXPECT_TRUE(cs[3].style.strike && !cs[3].style.hasColor);
}

// The engine has no font of its own: these tests name one of the system's.
class LabelLayout : public UiTest {
 protected:
  // The font path is set through a static call, not on the fixture's own objects, so TearDown has
  // to set it again. It does so before the base class tears down, the reverse of the order here.
  void SetUp() override {
    UiTest::SetUp();
    UiFont::setFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  }
  void TearDown() override {
    UiFont::setFontPath("");
    UiTest::TearDown();
  }
};

TEST_F(LabelLayout, WrapsAtTheRectangleWidth) {
  ASSERT_TRUE(UiFont::available()) << UiFont::fontPath();
  Entity* e = element("L", {0, 0}, {0, 400});
  auto* l = e->addComponent<Label>();
  l->fontSize = 40;
  l->text = "one two three four five six";
  start();
  float wordsW = UiFont::measure("one two three four five six", 40);
  struct Case { float width; size_t minLines, maxLines; };
  // The widths force one line, two lines, one word per line, and finally breaks inside words,
  // where the exact number of lines depends on the glyphs and only a range is checked.
  const Case cases[] = {{wordsW + 10, 1, 1}, {wordsW / 2 + 30, 2, 2}, {UiFont::measure("three", 40) + 1, 6, 6}, {30, 7, 40}};
  for (auto& c : cases) {
    e->getComponent<RectTransform>()->sizeDelta.x = c.width;
    auto lay = l->layout();
    EXPECT_GE(lay.lines.size(), c.minLines) << c.width;
    EXPECT_LE(lay.lines.size(), c.maxLines) << c.width;
    for (auto& line : lay.lines) {
      if (line.runs.size() == 1 && line.runs[0].count == 1) continue;  // a single character may overflow
      EXPECT_LE(line.width, c.width + 0.5f);
    }
    // 22 letters and 5 spaces make 27, so a space at a wrap point still counts.
    EXPECT_EQ(lay.characterCount, 27);  // line breaks keep every visible character
  }
  l->wrapping = false;
  EXPECT_EQ(l->layout().lines.size(), 1u);
}

TEST_F(LabelLayout, CountsVisibleCharactersWithoutMarkup) {
  Entity* e = element("L", {0, 0}, {800, 200});
  auto* l = e->addComponent<Label>();
  l->text = "<color=#00ff00>Hi</color> <b>there</b>\nyou";
  start();
  auto lay = l->layout();
  EXPECT_EQ(lay.characterCount, 11);
  ASSERT_EQ(lay.lines.size(), 2u);
  // "Hi there" takes indices 0 to 7. The newline takes none, so "you" starts at 8 and the total is
  // 11.
  EXPECT_EQ(lay.lines[1].runs[0].firstIndex, 8);
  // Without rich text the tags are characters like any other (what was typed is what shows).
  l->text = "A<b>c</b>";
  l->richText = false;
  lay = l->layout();
  EXPECT_EQ(lay.characterCount, 9);
  ASSERT_EQ(lay.lines.size(), 1u);
  EXPECT_EQ(lay.lines[0].runs[0].text, "A<b>c</b>");
  EXPECT_FALSE(lay.lines[0].runs[0].style.bold);
}

TEST_F(LabelLayout, AutoSizePicksTheLargestSizeThatFits) {
  ASSERT_TRUE(UiFont::available());
  Entity* e = element("L", {0, 0}, {600, 100});
  auto* l = e->addComponent<Label>();
  l->text = "A rather long title that must shrink";
  l->autoSize = true;
  l->fontSizeMin = 10;
  l->fontSizeMax = 90;
  start();
  float s = l->resolvedFontSize();
  EXPECT_GT(s, 10);
  EXPECT_LT(s, 90);
  // Lays the text out at a given size in the label's width of 600 and allows half a unit of
  // rounding. Passing at s but failing at s + 1 shows that the chosen size is within one unit of
  // the largest that fits.
  auto fits = [&](float size) { auto lay = l->layoutAt(size, 600); return lay.height <= 100.5f && lay.width <= 600.5f; };
  EXPECT_TRUE(fits(s));
  EXPECT_FALSE(fits(s + 1));
  l->text = "Hi";  // short: limited by the line height only
  EXPECT_TRUE(fits(l->resolvedFontSize()));
  EXPECT_GT(l->resolvedFontSize(), s);
}

TEST_F(LabelLayout, VerticalGroupStacksChildrenFromTheTop) {
  Entity* g = element("G", {0, 0}, {500, 1000});
  auto* v = g->addComponent<VerticalLayoutGroup>();
  v->spacing = 20;
  // The third value is the top padding. The first two take 10 from each side, so children start at
  // x 300 and are 480 wide.
  v->padding = {10, 10, 30, 0};
  v->controlChildWidth = true;
  v->childAlignment = TextAlignment::Top;
  Entity* a = element("A", {0, 0}, {100, 100}, g);
  Entity* b = element("B", {0, 0}, {100, 200}, g);
  Entity* c = element("C", {0, 0}, {100, 50}, g);
  c->setActive(false);
  start();
  canvas->layoutNow();
  // G spans canvas x 290..790, top at 960 + 500 = 1460.
  expectRect(a->getComponent<RectTransform>()->rect(), {300, 1460 - 30 - 100, 480, 100});
  // y is the bottom edge: 1460 - 30 - 100 - 20 - 200 = 1110. Heights stay as the children set
  // them, since only width is controlled.
  expectRect(b->getComponent<RectTransform>()->rect(), {300, 1460 - 30 - 100 - 20 - 200, 480, 200});
  c->setActive(true);  // becomes dirty: rebuilt before the next use
  canvas->layoutNow();
  // 340 is both earlier heights plus two spacings: 100 + 20 + 200 + 20.
  expectRect(c->getComponent<RectTransform>()->rect(), {300, 1460 - 30 - 340 - 50, 480, 50});
}

TEST_F(LabelLayout, GridFillsRowsByColumnCount) {
  Entity* g = element("G", {0, 0}, {420, 1000});
  auto* grid = g->addComponent<GridLayoutGroup>();
  grid->cellSize = {100, 100};
  grid->spacing = {10, 10};
  std::vector<Entity*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(element(std::string("C").append(std::to_string(i)), {}, {1, 1}, g));
  start();
  struct Case { GridConstraint k; int count; int cols; };
  // Flexible fits three columns: 3 cells and 2 gaps need 320 of 420, a fourth would need 430. Two
  // fixed rows for five cells also give three columns, 5 / 2 rounded up.
  for (auto c : {Case{GridConstraint::Flexible, 0, 3}, Case{GridConstraint::FixedColumnCount, 2, 2}, Case{GridConstraint::FixedRowCount, 2, 3}}) {
    grid->constraint = c.k;
    grid->constraintCount = c.count;
    grid->rebuild();
    RectF first = cells[0]->getComponent<RectTransform>()->rect();
    // The cell at index cols is the first of the second row, so it shares x with cell 0 and sits
    // one cell plus one gap, 110, lower.
    RectF next = cells[c.cols]->getComponent<RectTransform>()->rect();
    EXPECT_NEAR(next.x, first.x, 0.01f);
    EXPECT_NEAR(next.y, first.y - 110, 0.01f);
    EXPECT_NEAR(first.x, 1080 / 2 - 210, 0.01f);  // top-left aligned
  }
}

}  // namespace dl::test
