// The section browser (FINDDM, dialog 2222) over the detour sections of a
// project: the remark and the proposed range of a detour come from the rows
// of 左线断链表 whose 编号 is that detour's number, numbered from 0 as the
// detours are (the list names them from 1).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "arx/edcmdline.h"
#include "corvane/data/detour_support.h"
#include "corvane/data/schemedb_support.h"
#include "corvane/engine/drivers_support.h"
#include "dialogs/SectionBrowserDlg.h"
#include "resources/CorvaneResources.h"

namespace {

using namespace corvane_rc;

// The scheme of schemedb_support.h: 左线断链表 holds detour 0 (ZK1+200.500 ..
// ZK2+300.250, remark "左线绕行段一") and detour 1 (ZK3+000 .. ZK4+100.000,
// remark NULL, shown as one blank). Each of the two left detour designers has
// one drawn section.
class SectionBrowserTest : public schemedb_test::SchemeProject {
 protected:
  void SetUp() override {
    SchemeProject::SetUp();
    RegisterCorvaneResources();
    detour_test::ResetDetourDesigners();
    ASSERT_EQ(SetDetourDesignerCount(-1, 2), 1);
    for (int i = 0; i < 2; ++i) {
      CrossSectionDesigner* d = DetourDesigner(-1, i);
      ASSERT_NE(d, nullptr);
      d->AllocateSections(1);
      SectionRecord& r = d->sections[0];
      r.mileage = 1500.0 + 2000.0 * i;
      std::snprintf(r.label, sizeof r.label, "ZK%d+500.000", 1 + 2 * i);
      r.groundElevation = 100.0;
      r.groundBlocks = {drivers_test::LevelBlock(0, 2)};
      r.labelX = 100.0;
      r.labelY = 200.0;  // drawn
    }
  }
  void TearDown() override {
    CloseSectionBrowser();
    platform::clearPendingCommandStrings();  // the zooms the browser asked for
    detour_test::ResetDetourDesigners();
    SchemeProject::TearDown();
  }
  static std::string Text(CSectionBrowserDlg* b, int id) {
    CString text;
    b->GetDlgItemText(id, text);
    return text.GetString();
  }
};

TEST_F(SectionBrowserTest, ADetourShowsTheRemarkAndRangeOfItsOwnNumber) {
  CSectionBrowserDlg* b = OpenSectionBrowser();
  ASSERT_NE(b, nullptr);
  // All lines: the stops are the sections of left detours 0 and 1, in order;
  // in the list the detours follow the baseline.
  ASSERT_EQ(b->Stops().size(), 2u);
  struct Detour {
    int number;
    const char* section;  // as the browser names the stop
    const char* remark;
    const char* start;  // the range proposed when the detour is chosen
    const char* end;
  } const detours[] = {
      {0, "左线绕行段1 ZK1+500.000 (1/2)", "左线绕行段一", "ZK1+200.500", "ZK2+300.250"},
      {1, "左线绕行段2 ZK3+500.000 (2/2)", " ", "ZK3+000", "ZK4+100.000"},
  };
  for (const Detour& d : detours) {
    SCOPED_TRACE(d.number);
    b->ShowStop(d.number);
    EXPECT_EQ(Text(b, kSbSection), d.section);
    EXPECT_EQ(Text(b, kSbRemark), d.remark);
  }
  for (const Detour& d : detours) {
    SCOPED_TRACE(d.number);
    static_cast<CComboBox*>(b->GetDlgItem(kSbLine))->SetCurSel(d.number + 1);
    b->OnLineChange();
    EXPECT_EQ(Text(b, kSbStart), d.start);
    EXPECT_EQ(Text(b, kSbEnd), d.end);
    ASSERT_EQ(b->Stops().size(), 1u);
    EXPECT_EQ(b->Stops()[0].detourIndex, d.number);
  }
}

}  // namespace
