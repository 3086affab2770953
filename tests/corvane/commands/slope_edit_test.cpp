// EDITBP's scopes over drawn design lines of a baseline: the picked line
// alone, the run of like sections around it (passing over a bridge, ending
// where the side's form code differs by more than 0.1), the whole line; and
// the command itself: a text picked ends it silently, a width of 0 leaves
// the slope start, Cancel changes nothing.
#include <set>

#include "SlopeEdit.h"
#include "arx/dbents.h"
#include "arx/prompt_input.h"
#include "entity_support.h"
#include "resources/CorvaneResources.h"
#include "win/answers.h"
#include "win/transcript.h"

namespace {

using entity_test::Append;
using entity_test::Pick;

class SlopeEditTest : public entity_test::SectionEntityTest {
 protected:
  void SetUp() override {
    SectionEntityTest::SetUp();
    RegisterCorvaneResources();
    // Sections 100 .. 700: the left side's form code of each, a bridge at 400.
    const double formCodes[7] = {3.0, 1.0, 1.0, 0.0, 1.05, 1.0, 0.0};
    for (int i = 0; i < 7; ++i) {
      SectionRecord r;
      r.mileage = 100.0 * (i + 1);
      r.formCode[SideIndex(-1)] = formCodes[i];
      r.pointCount[SideIndex(-1)] = 10;
      if (i == 3) r.leftCode = r.rightCode = 1;  // inside the bridge: passed over
      g_BaselineDesigner.sections.push_back(r);
    }
    for (int i = 0; i < 7; ++i) {
      if (i == 3) continue;  // nothing drawn inside the bridge
      m_left[i] = AddLine(100.0 * (i + 1), -1, i == 1 ? 8.0 : 10.0);
    }
    m_right = AddLine(300.0, 1, 10.0);
  }
  void TearDown() override {
    platform::clearAnswers();
    platform::clearPromptTokens();
    g_LastEditedSection = -1;
    SectionEntityTest::TearDown();
  }
  // A cut-side line of the baseline with a formation `width` wide and two
  // cutting grades, listed as the drawing lists it.
  AcDbObjectId AddLine(double chainage, int side, double width) {
    auto* line = new DesignLine();
    DesignLineData& d = line->Edit();
    for (int k = 0; k < 10; ++k) d.vertices.push_back(AcGePoint3d(k < 2 ? 0.0 : width + k, 0.0, 0.0));
    d.vertices[4] = AcGePoint3d(width, 0.0, 0.0);
    d.geometry.pointA[0] = d.geometry.pointA[1] = 0.0;
    for (double* copy : d.geometry.slopeStart) copy[0] = width, copy[1] = 0.0;
    d.SetFormCode(1.0);
    d.cutting.count = 2;
    d.cutting.ratio[0] = d.cutting.ratio[1] = 1.0;
    d.lineCode = 0;
    d.detourIndex = -1;
    d.chainage = chainage;
    d.side = side;
    const AcDbObjectId id = Append(line);
    DesignLineList.push_back({id, chainage, side, 0, -1});
    return id;
  }
  bool Edited(AcDbObjectId id) {
    DesignLine* line = Open<DesignLine>(id);
    const SlopeGradeArrays t = line->Data().cutting;
    line->close();
    return t.count == 2 && t.ratio[0] == 0.5 && t.ratio[1] == 0.75 && t.height[0] == 6.0 && t.bermWidth[0] == 1.0;
  }
  // Starts afresh and runs EDITBP on the left line of section 300 with the
  // dialog's words `words` and OK.
  // EDITBP on the left line of section 300, afresh, its dialog answered by
  // `answer`; what the command showed in `shown`.
  void Editbp(const std::string& answer, std::string* shown = nullptr) {
    TearDown();
    SetUp();
    platform::TranscriptCapture transcript;
    platform::queuePromptToken(Pick(m_left[2]));
    std::string error;
    ASSERT_TRUE(platform::queueAnswerLine(answer, &error)) << error;
    OnCmdEDITBP();
    EXPECT_EQ(platform::pendingAnswers(), 0u);
    if (shown != nullptr) *shown = transcript.text();
  }
  void EditPickedLine(const std::string& words) { Editbp("@2532 " + words + " 259"); }
  double SlopeStartX(AcDbObjectId id) {
    DesignLine* line = Open<DesignLine>(id);
    const double x = line->Data().geometry.slopeStart[0][0];
    line->close();
    return x;
  }

  AcDbObjectId m_left[7];
  AcDbObjectId m_right;
  const double m_ratio[2] = {0.5, 0.75}, m_height[2] = {6.0, 100.0}, m_berm[2] = {1.0, 0.0};
};

TEST_F(SlopeEditTest, ScopesChangeThePickedLineTheRunOrTheWholeLine) {
  struct Case {
    const char* name;
    SlopeEditScope scope;
    std::set<int> changed;  // sections whose left line takes the grades
    int lastEdited;
  } const cases[] = {
      {"current section", {true, false, false}, {2}, 2},
      {"work point: over the bridge, up to the differing form codes", {false, true, false}, {1, 2, 4, 5}, 5},
      {"whole line", {false, false, true}, {0, 1, 2, 4, 5, 6}, 6},
      {"no scope", {false, false, false}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    EXPECT_EQ(ApplySlopeEdit(c.scope, m_left[2], SlopeGradeEdit{2, m_ratio, m_height, m_berm}),
              static_cast<int>(c.changed.size()));
    for (int i = 0; i < 7; ++i)
      if (i != 3) {
        EXPECT_EQ(Edited(m_left[i]), c.changed.count(i) == 1) << "section " << i;
      }
    EXPECT_FALSE(Edited(m_right));  // the other side never
    EXPECT_EQ(g_LastEditedSection, c.lastEdited);
  }
  // The run brought the narrower line of section 200 to the picked line's width.
  TearDown();
  SetUp();
  ApplySlopeEdit({false, true, false}, m_left[2], SlopeGradeEdit{2, m_ratio, m_height, m_berm});
  EXPECT_DOUBLE_EQ(SlopeStartX(m_left[1]), 10.0);
}

// EDITBP says on the command line how many design lines took the edit, and
// that the sections are designed again only when a grip is dragged; a value
// no line has leaves the dialog open, and Cancel then changes no line.
TEST_F(SlopeEditTest, TheCommandLineCountsTheLinesEditedAndARefusedValueChangesNone) {
  struct Case {
    const char* words;  // the dialog's answer, OK included
    const char* said;   // on the command line, or "" for nothing
    int changed;        // left lines whose slope start moved to 12
  };
  const Case cases[] = {
      {"@2532 288=12 259", "已修改1条设计线的边坡及路面宽, 横断面未重新设计(拖动设计线的夹点时重新设计该断面)", 1},
      {"@2532 283 288=12 259", "已修改4条设计线的边坡及路面宽", 4},
      {"@2532 284 288=12 259", "已修改6条设计线的边坡及路面宽", 6},
      {"@2532 284 288=1e300 259 260", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    std::string shown;
    ASSERT_NO_FATAL_FAILURE(Editbp(c.words, &shown));
    if (*c.said) {
      EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    } else {
      EXPECT_NE(shown.find("不是线路可有的距离"), std::string::npos) << shown;
      EXPECT_EQ(shown.find("已修改"), std::string::npos) << shown;
    }
    int moved = 0;
    for (int i = 0; i < 7; ++i)
      if (i != 3 && SlopeStartX(m_left[i]) == 12.0) ++moved;
    EXPECT_EQ(moved, c.changed);
  }
}

// The width typed into EDITBP moves the drawn slope start (the fifth vertex)
// and its three stored copies of every line the scope changes, as it does the
// picked line's; the lines outside the scope keep theirs. The left lines have
// A at (0, 0) and their slope start at (width, 0): 10, or 8 at section 200.
TEST_F(SlopeEditTest, EveryLineOfTheScopeTakesTheNewWidthOnTheSheet) {
  struct Case {
    const char* name;
    const char* scope;     // the dialog's scope radio
    std::set<int> widened; // sections whose left line is 12.5 wide afterwards
  } const cases[] = {
      {"current section", "282", {2}},
      {"work point", "283", {1, 2, 4, 5}},
      {"whole line", "284", {0, 1, 2, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(EditPickedLine(std::string("288=12.5 ") + c.scope));
    for (int i = 0; i < 7; ++i) {
      if (i == 3) continue;
      SCOPED_TRACE(i);
      DesignLine* line = Open<DesignLine>(m_left[i]);
      const DesignLineData d = line->Data();
      line->close();
      const double want = c.widened.count(i) == 1 ? 12.5 : i == 1 ? 8.0 : 10.0;
      ASSERT_EQ(d.vertices.size(), 10u);
      EXPECT_DOUBLE_EQ(d.vertices[4].x, want);
      EXPECT_DOUBLE_EQ(d.vertices[4].y, 0.0);
      for (const double* copy : d.geometry.slopeStart) EXPECT_DOUBLE_EQ(copy[0], want);
      // Nothing else of the line moves: no section is designed again.
      for (int k = 5; k < 10; ++k) EXPECT_DOUBLE_EQ(d.vertices[k].x, (i == 1 ? 8.0 : 10.0) + k);
    }
    EXPECT_DOUBLE_EQ(SlopeStartX(m_right), 10.0);
  }
}

TEST_F(SlopeEditTest, TheCommandEndsSilentlyOnATextAndKeepsTheStartForAZeroWidth) {
  struct Case {
    const char* name;
    bool pickText;
    const char* answer;  // the dialog's words (none when no dialog may open)
    double startX;       // the picked line's slope start afterwards
    bool edited;
  } const cases[] = {
      {"a text picked", true, nullptr, 10.0, false},
      {"width 0", false, "@2532 288=0 259", 10.0, false},
      {"width 12.5", false, "@2532 288=12.5 259", 12.5, false},
      {"cancelled", false, "@2532 288=20 260", 10.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    platform::TranscriptCapture transcript;
    AcDbObjectId picked = m_left[2];
    if (c.pickText) picked = Append(new AcDbText(AcGePoint3d(0, 0, 0), "文字", AcDbObjectId::kNull, 2.5, 0.0));
    platform::queuePromptToken(Pick(picked));
    if (c.answer) {
      std::string error;
      ASSERT_TRUE(platform::queueAnswerLine(c.answer, &error)) << error;
    }
    OnCmdEDITBP();
    EXPECT_EQ(platform::pendingAnswers(), 0u);
    EXPECT_DOUBLE_EQ(SlopeStartX(m_left[2]), c.startX);
    EXPECT_EQ(Edited(m_left[2]), c.edited);
    if (c.pickText) {
      EXPECT_EQ(transcript.text().find("修改边坡"), std::string::npos) << transcript.text();
    }
  }
}

// EDITBP took a 路面宽 of -5 or blank and ignored it (a width of 0 keeps the
// picked line's), yet said "已修改…边坡及路面宽". A width below 0 is now
// refused at OK, the dialog staying open; a blank or 0 keeps the picked
// line's width, and the command line says so.
TEST_F(SlopeEditTest, AWidthNotAboveZeroIsRefusedOrSaidToKeepThePickedLinesWidth) {
  struct Case {
    const char* words;  // the dialog's answer
    const char* said;
    bool edited;  // "已修改" said
  } const cases[] = {
      {"@2532 288=-5 259 260", "“路面宽”的值-5小于0(为0或空时取原路面宽), 未修改!", false},
      {"@2532 288=-0.001 259 260", "“路面宽”的值-0.001小于0(为0或空时取原路面宽), 未修改!", false},
      {"@2532 288=0 259", "路面宽为0或空, 取所选设计线原有的路面宽10.00", true},
      {"@2532 288= 259", "路面宽为0或空, 取所选设计线原有的路面宽10.00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    std::string shown;
    ASSERT_NO_FATAL_FAILURE(Editbp(c.words, &shown));
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    EXPECT_EQ(shown.find("已修改1条设计线") != std::string::npos, c.edited) << shown;
    EXPECT_DOUBLE_EQ(SlopeStartX(m_left[2]), 10.0);
  }
}

// The grades typed into the dialog's grid (control 286) by the script's cell
// words, with rows added and deleted there, are the grades EDITBP writes.
// The picked line shows its two cutting grades of ratio 1 in rows 1 and 2.
TEST_F(SlopeEditTest, GradesEditedInTheGridAreTheGradesWritten) {
  struct Case {
    const char* name;
    const char* words;
    int count;
    double ratio[3];
    double height0, berm0;
  } const cases[] = {
      {"both rows typed", "286[1,1]=0.5 286[1,2]=6 286[1,3]=1 286[2,1]=0.75", 2, {0.5, 0.75}, 6.0, 1.0},
      {"row 2 deleted", "286[2,1] 2612 286[1,1]=0.5", 1, {0.5}, 0.0, 0.0},
      {"a row added after row 1", "286[1,1] 2622 286[2,1]=0.75 286[2,2]=4", 3, {1.0, 0.75, 1.0}, 0.0, 0.0},
      {"the header's column selected: every grade goes, the header stays", "286[0,1] 2612", 0, {}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(EditPickedLine(c.words));
    DesignLine* line = Open<DesignLine>(m_left[2]);
    const SlopeGradeArrays t = line->Data().cutting;
    line->close();
    ASSERT_EQ(t.count, c.count);
    for (int i = 0; i < c.count; ++i) EXPECT_DOUBLE_EQ(t.ratio[i], c.ratio[i]) << "grade " << i;
    if (c.count > 0) {
      EXPECT_DOUBLE_EQ(t.height[0], c.height0);
      EXPECT_DOUBLE_EQ(t.bermWidth[0], c.berm0);
      EXPECT_DOUBLE_EQ(t.height[c.count - 1], c.count == 1 ? 0.0 : 100.0);  // the last row shown reaches the top
    }
  }
}

}  // namespace
