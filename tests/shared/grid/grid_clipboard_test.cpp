// Cell texts to and from the clipboard, and text dropped on a cell.
#include "grid_support.h"

#include <cstring>
#include <map>

#include "win/globalmem.h"

namespace gridtest {
namespace {

// A moveable global block holding the text and its closing zero, for handing to a data source as
// CF_TEXT.
HGLOBAL textBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

// The whole CF_TEXT block of a data source, zero bytes included.
std::string blockText(COleDataSource& source) {
  HGLOBAL block = source.block(CF_TEXT);
  if (!block) return "<none>";
  std::string text(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  return text;
}

// Gives each test a grid whose editable cells all start as "keep", so any cell that a call changes
// stands out.
class GridClipboardTest : public GridTest {
 protected:
  // Rows 1..3 and columns 0..2 hold "keep"; one fixed row, no fixed column.
  CGridCtrl& filledGrid() {
    // Four rows by three columns in a 300 by 200 window. Row 0 is the fixed row and is never
    // filled or changed.
    CGridCtrl& g = makeGrid(4, 3, 300, 200, 1, 0);
    for (int r = 1; r < 4; ++r)
      for (int c = 0; c < 3; ++c) g.SetItemText(r, c, "keep");
    return g;
  }
};

TEST_F(GridClipboardTest, CopiedTextHasTabsBetweenCellsAndLineBreaksBetweenRows) {
  CGridCtrl& g = filledGrid();
  g.SetItemText(1, 0, "a");
  g.SetItemText(1, 1, "");
  g.SetItemText(1, 2, "c");
  g.SetItemText(2, 0, "d");
  g.SetItemText(2, 1, "e");
  g.SetItemText(2, 2, "f");
  g.SetSelectedRange(1, 0, 2, 2);
  std::unique_ptr<COleDataSource> source(g.CopyTextFromGrid());
  ASSERT_TRUE(source);
  // Cells are joined by tabs and rows by one \n with no line end after the last row; the empty
  // cell is copied as one blank. "a\t \tc\n" is 6 bytes, "d\te\tf" 5, and the zero makes 12.
  EXPECT_EQ(blockText(*source), std::string("a\t \tc\nd\te\tf\0", 12));
  // A cell of the range that is not selected gives nothing; its tabs stay.
  g.SetItemState(2, 1, g.GetItemState(2, 1) & ~GVIS_SELECTED);
  source.reset(g.CopyTextFromGrid());
  // The cell that is no longer selected gives nothing in place of its blank, so the block is 11
  // bytes.
  EXPECT_EQ(blockText(*source), std::string("a\t \tc\nd\t\tf\0", 11));
}

TEST_F(GridClipboardTest, NothingIsCopiedWithoutASelection) {
  CGridCtrl& g = filledGrid();
  // Without a selection there is no data source, and copy and cut are both unavailable.
  EXPECT_EQ(g.CopyTextFromGrid(), nullptr);
  EXPECT_FALSE(g.CanCopy());
  EXPECT_FALSE(g.CanCut());
}

TEST_F(GridClipboardTest, PasteCutsLinesIntoTokensForTheCellsToTheRight) {
  struct Case {
    const char* name;
    std::string text;
    CCellID target;
    std::map<std::pair<int, int>, std::string> changed;  // every other cell keeps "keep"
    bool pasted;
  } cases[] = {
      {"comma, empty line, third number", "1.5,2.5\n\n3", CCellID(1, 0),
       {{{1, 0}, "1.5"}, {{1, 1}, "2.5"}, {{2, 0}, ""}, {{3, 0}, "3"}}, true},
      {"two commas are one separator", "a,,b", CCellID(1, 0), {{{1, 0}, "a"}, {{1, 1}, "b"}}, true},
      {"tabs, CR LF and a trailing line end", "a\tb\r\nc\td\r\n", CCellID(1, 0),
       {{{1, 0}, "a"}, {{1, 1}, "b"}, {{2, 0}, "c"}, {{2, 1}, "d"}}, true},
      // Cells joined by tabs: an empty field between two tabs empties its
      // cell, and the cells after it stay in their columns.
      {"blanks trimmed, an empty field between two tabs", "  x \t\t y ", CCellID(1, 1),
       {{{1, 1}, "x"}, {{1, 2}, ""}}, true},
      {"12, an empty cell, 5", "12\t\t5", CCellID(1, 0), {{{1, 0}, "12"}, {{1, 1}, ""}, {{1, 2}, "5"}}, true},
      {"an empty cell copied (one blank) and a comma in a cell", "BM1\t \t线路左侧45m,混凝土标石", CCellID(2, 0),
       {{{2, 0}, "BM1"}, {{2, 1}, ""}, {{2, 2}, "线路左侧45m,混凝土标石"}}, true},
      {"a tab on one line: every line is cells", "a,b\tc\nd,e", CCellID(1, 0),
       {{{1, 0}, "a,b"}, {{1, 1}, "c"}, {{2, 0}, "d,e"}}, true},
      {"a trailing tab: an empty last cell", "a\t", CCellID(1, 0), {{{1, 0}, "a"}, {{1, 1}, ""}}, true},
      // Without a tab (typed, or a copy of one column) a comma cuts too.
      {"1,5 fills two cells", "1,5", CCellID(1, 0), {{{1, 0}, "1"}, {{1, 1}, "5"}}, true},
      {"one column copied: a comma in a cell cuts it", "线路左侧45m,混凝土标石\n乙", CCellID(1, 0),
       {{{1, 0}, "线路左侧45m"}, {{1, 1}, "混凝土标石"}, {{2, 0}, "乙"}}, true},
      {"past the last row", "x\ny\nz", CCellID(3, 0), {{{3, 0}, "x"}}, true},
      {"past the last column", "p\tq\tr", CCellID(2, 2), {{{2, 2}, "p"}}, true},
      {"outside the grid", "x", CCellID(4, 0), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGridCtrl& g = filledGrid();
    ASSERT_TRUE(platform::setClipboardText(c.text));
    COleDataObject data;
    data.AttachClipboard();
    EXPECT_EQ(g.PasteTextToGrid(c.target, &data) != FALSE, c.pasted);
    for (int r = 1; r < 4; ++r)
      for (int col = 0; col < 3; ++col) {
        auto it = c.changed.find({r, col});
        std::string expected = it == c.changed.end() ? "keep" : it->second;
        EXPECT_EQ(g.GetItemText(r, col), expected.c_str()) << "cell " << r << "," << col;
        // Only cells that were written count as modified, including cells emptied by an empty
        // token.
        EXPECT_EQ(g.GetModified(r, col) != FALSE, it != c.changed.end()) << "cell " << r << "," << col;
      }
  }
}

// A block of two or more columns copied and pasted elsewhere is the same
// block, cell for cell (empty cells, commas, CJK text and numbers included;
// the cells' texts have no blanks at their ends, which a paste trims), and
// copied again gives the same text, byte for byte.
TEST_F(GridClipboardTest, ABlockOfTwoOrMoreColumnsCopiedAndPastedBackIsTheSameBlock) {
  using Block = std::vector<std::vector<std::string>>;
  const struct {
    const char* name;
    Block block;
  } cases[] = {
      {"a row of 水准点表", {{"BM1", "123.456", "DK", "1000", "线路左侧45m,混凝土标石"}}},
      {"empty cells inside and at the ends", {{"", "1.7683751e-06", ""}, {"a", "", "b"}, {"", "", ""}}},
      {"commas and blanks inside the texts", {{"1,5", "x y"}, {"甲, 乙", "1 , 2"}}},
      {"two columns of numbers", {{"3385364.60849", "-0.5"}, {"12", "7"}, {"0", "1e10"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int rows = static_cast<int>(c.block.size());
    const int cols = static_cast<int>(c.block[0].size());
    // The fixed row, then the source block, then an equal area of "keep" cells that receives the
    // paste.
    CGridCtrl& g = makeGrid(1 + 2 * rows, cols, 500, 300, 1, 0);
    for (int r = 0; r < rows; ++r)
      for (int col = 0; col < cols; ++col) {
        g.SetItemText(1 + r, col, c.block[r][col].c_str());
        g.SetItemText(1 + rows + r, col, "keep");
      }
    // The block must have two or more columns so that every copied line holds a tab; a single
    // column would be cut again at its commas.
    g.SetSelectedRange(1, 0, rows, cols - 1);
    g.OnEditCopy();
    const std::string copied = platform::clipboardText().value_or("<none>");
    g.SetFocusCell(1 + rows, 0);
    g.OnEditPaste();
    for (int r = 0; r < rows; ++r)
      for (int col = 0; col < cols; ++col)
        EXPECT_EQ(g.GetItemText(1 + rows + r, col), c.block[r][col].c_str()) << "cell " << r << "," << col;
    g.SetSelectedRange(1 + rows, 0, 2 * rows, cols - 1);
    g.OnEditCopy();
    // Copying the pasted block gives byte for byte the same text, empty end cells included,
    // because the tabs keep them.
    EXPECT_EQ(platform::clipboardText().value_or("<none>"), copied);
  }
}

TEST_F(GridClipboardTest, PasteSkipsReadOnlyCellsAndStartsNowhereReadOnly) {
  CGridCtrl& g = filledGrid();
  g.SetItemReadOnly(1, 1, TRUE);
  ASSERT_TRUE(platform::setClipboardText("a\tb\tc"));
  g.SetFocusCell(1, 0);
  g.OnEditPaste();
  EXPECT_EQ(g.GetItemText(1, 0), "a");
  // The token is dropped, but "c" still lands in column 2, so later tokens keep their columns.
  EXPECT_EQ(g.GetItemText(1, 1), "keep");  // read-only: its token is dropped
  EXPECT_EQ(g.GetItemText(1, 2), "c");
  g.SetFocusCell(1, 1);
  // With the focus on a read-only cell, paste is refused altogether and no cell changes.
  EXPECT_FALSE(g.CanPaste());
  g.OnEditPaste();
  EXPECT_EQ(g.GetItemText(1, 1), "keep");
  EXPECT_EQ(g.GetItemText(1, 2), "c");
}

TEST_F(GridClipboardTest, PasteNotifiesEachCellAndClearsItsSelection) {
  CGridCtrl& g = filledGrid();
  g.SetSelectedRange(1, 0, 1, 1);
  ASSERT_TRUE(platform::setClipboardText("x\ty"));
  g.SetFocusCell(1, 0);
  parent.log.clear();
  g.OnEditPaste();
  // Two notes per pasted cell, -105 then -106, cell by cell from left to right.
  std::vector<std::string> notes = {"-105 1,0", "-106 1,0", "-105 1,1", "-106 1,1"};
  EXPECT_EQ(parent.log, notes);
  EXPECT_FALSE(g.IsCellSelected(1, 0));
  EXPECT_FALSE(g.IsCellSelected(1, 1));
}

TEST_F(GridClipboardTest, CutEmptiesTheSelectedCellsThatAreNotReadOnly) {
  CGridCtrl& g = filledGrid();
  g.SetItemReadOnly(2, 1, TRUE);
  g.SetSelectedRange(1, 1, 2, 2);
  g.OnEditCut();
  // The clipboard gets every selected cell, the read-only one included, but only the cells that
  // are not read-only are emptied.
  EXPECT_EQ(platform::clipboardText().value_or("<none>"), "keep\tkeep\nkeep\tkeep");
  EXPECT_EQ(g.GetItemText(1, 1), "");
  EXPECT_EQ(g.GetItemText(1, 2), "");
  EXPECT_EQ(g.GetItemText(2, 2), "");
  EXPECT_EQ(g.GetItemText(2, 1), "keep");
  EXPECT_EQ(g.GetItemText(1, 0), "keep");
  EXPECT_TRUE(g.GetModified(1, 1));
  // The read-only cell is untouched, so it is not marked modified.
  EXPECT_FALSE(g.GetModified(2, 1));
}

TEST_F(GridClipboardTest, ControlKeysSelectCopyAndPaste) {
  CGridCtrl& g = filledGrid();
  g.SetItemText(3, 2, "last");
  g.SetFocus();
  g.SetFocusCell(1, 0);
  keyWith(VK_CONTROL, 'A');
  // Ctrl+A selects every cell outside the fixed row.
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 0, 3, 2));
  keyWith(VK_CONTROL, 'C');
  EXPECT_EQ(platform::clipboardText().value_or("<none>"), "keep\tkeep\tkeep\nkeep\tkeep\tkeep\nkeep\tkeep\tlast");
  ASSERT_TRUE(platform::setClipboardText("v"));
  g.SetFocusCell(2, 1);
  keyWith(VK_CONTROL, 'V');
  EXPECT_EQ(g.GetItemText(2, 1), "v");
  g.SetSelectedRange(3, 2, 3, 2);
  // Ctrl+X on one selected cell empties it and puts its text alone on the clipboard.
  keyWith(VK_CONTROL, 'X');
  EXPECT_EQ(g.GetItemText(3, 2), "");
  EXPECT_EQ(platform::clipboardText().value_or("<none>"), "last");
}

TEST_F(GridClipboardTest, DropWithAndWithoutCtrl) {
  CGridCtrl& g = filledGrid();
  g.SetItemReadOnly(2, 1, TRUE);
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, textBlock("dropped"));
  struct Case {
    bool allowed;
    POINT at;
    DWORD keys;
    DROPEFFECT effect;
  } cases[] = {
      {true, {75, 30}, MK_CONTROL, DROPEFFECT_COPY},  // cell (1, 1)
      {true, {75, 30}, 0, DROPEFFECT_MOVE},
      {true, {75, 50}, 0, DROPEFFECT_NONE},  // read-only cell (2, 1)
      {false, {75, 30}, 0, DROPEFFECT_NONE},  // drag and drop is off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " keys " << c.keys);
    g.EnableDragAndDrop(c.allowed);
    platform::DragSession drag(source, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(drag.MoveTo(g.GetSafeHwnd(), c.at, c.keys), c.effect);
    if (c.effect != DROPEFFECT_NONE) {
      // While a drop is accepted the cell under the cursor is highlighted, and cancelling the drag
      // clears the highlight.
      EXPECT_TRUE(g.GetItemState(1, 1) & GVIS_DROPHILITED);
    }
    drag.Cancel();
    EXPECT_FALSE(g.GetItemState(1, 1) & GVIS_DROPHILITED);
  }
  g.EnableDragAndDrop(TRUE);
  platform::DragSession drag(source, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  // (125, 30) is cell (1, 2). The drop writes the text there and clears its highlight.
  drag.MoveTo(g.GetSafeHwnd(), POINT{125, 30}, MK_CONTROL);
  EXPECT_EQ(drag.Drop(), DROPEFFECT_COPY);
  EXPECT_EQ(g.GetItemText(1, 2), "dropped");
  EXPECT_FALSE(g.GetItemState(1, 2) & GVIS_DROPHILITED);
}

}  // namespace
}  // namespace gridtest
