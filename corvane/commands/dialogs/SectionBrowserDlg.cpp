// The modeless section browser.

#include "SectionBrowserDlg.h"

#include <cstdio>
#include <filesystem>

#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
#include "EarthworkRows.h"
#include "SchemeDatabase.h"
#include "SectionBrowserHook.h"
#include "arx/apdocman.h"
#include "arx/edoutput.h"
#include "crt/paths.h"
#include "crt/textfile.h"
#include "project/ChainageText.h"
#include "project/ProjectLocation.h"
#include "resources/CorvaneResources.h"

using namespace corvane_rc;

namespace {

// Set by OpenSectionBrowser. Cleared by CloseSectionBrowser, and by the destructor of the browser
// it points at.
CSectionBrowserDlg* g_SectionBrowser = nullptr;

bool InsideStructure(int code) { return code == 1 || code == 2 || code == 6; }

// A section of a line that was drawn has its place on the sheet (its label
// stands above it); one inside a bridge or tunnel is not drawn.
bool IsDrawn(const SectionRecord& r) {
  // A section counts as drawn only with a nonzero label Y. A section with just one side inside a
  // structure is still drawn.
  return r.labelY != 0.0 && !(InsideStructure(r.leftCode) && InsideStructure(r.rightCode));
}

// Writes the zoom of the window to c:\tmp.scr and has the host run it.
void ZoomTo(double left, double bottom, double right, double top) {
  // The script is run below by the name c:\\tmp, escaped once for C++ and once more for the LISP
  // string.
  const char* script = "c:\\tmp.scr";
  std::error_code ec;
  // The folder of the resolved path is created before the open, and any error is dropped into ec;
  // a failed open is reported below instead.
  std::filesystem::create_directories(std::filesystem::path(platform::resolvePath(script)).parent_path(), ec);
  FILE* file = platform::openFile(script, "w");
  if (file == nullptr) {
    acutPrintf("\n无法写入%s\n", script);
    return;
  }
  // The frame 100,50 to 140,80 writes "ZOOM", then "100.000,50.000", then "140.000,80.000", each
  // on its own line.
  std::fprintf(file, "ZOOM\n%.3f,%.3f\n%.3f,%.3f\n", left, bottom, right, top);
  std::fclose(file);
  acDocManager->sendStringToExecute(acDocManager->curDocument(), "(command \"script\" \"c:\\\\tmp\")\n", false,
                                    false, true);
}

}  // namespace

CSectionBrowserDlg::CSectionBrowserDlg() : CDialog(kSectionBrowserDlg, nullptr) {}

// The global is cleared only while it still points here, so destroying an older browser does not
// forget a newer one.
CSectionBrowserDlg::~CSectionBrowserDlg() {
  if (g_SectionBrowser == this) g_SectionBrowser = nullptr;
}

void CSectionBrowserDlg::FillLines() {
  m_lines.clear();
  // The baseline is always entry 0, with detourIndex -1. Then come the left detours and then the
  // right ones, each with its position among that side's designers in use. The combo's items
  // follow the same order, so a combo index is also an index into m_lines.
  m_lines.push_back({&g_BaselineDesigner, 0, -1});
  for (int side : {-1, 1}) {
    const std::vector<CrossSectionDesigner*> detours = DetourDesignersInUse(side);
    for (size_t i = 0; i < detours.size(); ++i) m_lines.push_back({detours[i], side, static_cast<int>(i)});
  }
  CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(kSbLine));
  combo->ResetContent();
  for (const LineEntry& line : m_lines) {
    CString name = "基线";
    // Detours are shown from 1: the left detour at position 0 reads 左线绕行段1.
    if (line.line != 0) name.Format("%s绕行段%d", line.line < 0 ? "左线" : "右线", line.detourIndex + 1);
    combo->AddString(name);
  }
  combo->SetCurSel(0);
}

BOOL CSectionBrowserDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillLines();
  // The browser opens in all-lines mode, with every drawn section as a stop.
  CheckRadioButton(kSbOneLine, kSbAllLines, kSbAllLines);
  BrowseAllLines();
  return TRUE;
}

void CSectionBrowserDlg::AddStops(const LineEntry& line, double from, double to) {
  if (line.designer == nullptr) return;
  const std::vector<SectionRecord>& sections = line.designer->sections;
  for (size_t i = 0; i < sections.size(); ++i) {
    const SectionRecord& r = sections[i];
    // Sections up to 0.01 outside the range still count, so a bound of 1000.000 keeps a section at
    // 999.995.
    if (!IsDrawn(r) || r.mileage < from - 0.01 || r.mileage > to + 0.01) continue;
    m_stops.push_back({line.designer, static_cast<int>(i), line.line, line.detourIndex});
  }
}

void CSectionBrowserDlg::BrowseLine(int line, const CString& start, const CString& end) {
  m_stops.clear();
  // An index outside the list, such as -1 from a combo with no selection, leaves no stops, and
  // ShowStop then shows the empty message.
  if (line >= 0 && line < static_cast<int>(m_lines.size())) {
    const LineEntry& entry = m_lines[static_cast<size_t>(line)];
    // Empty bounds stay open-ended. Each typed text becomes a mileage on the entry's own line, and
    // reversed bounds are swapped, so 2+000 to 1+000 browses the same as 1+000 to 2+000.
    double from = -1e300, to = 1e300;
    if (!start.IsEmpty()) from = LineChainageToMileage(*entry.designer, start.GetString());
    if (!end.IsEmpty()) to = LineChainageToMileage(*entry.designer, end.GetString());
    if (from > to) std::swap(from, to);
    AddStops(entry, from, to);
  }
  ShowStop(0);
}

void CSectionBrowserDlg::BrowseAllLines() {
  m_stops.clear();
  // Stops follow the list order: the baseline first, then the left and then the right detours,
  // each in its own section order.
  for (const LineEntry& line : m_lines) AddStops(line, -1e300, 1e300);
  ShowStop(0);
}

void CSectionBrowserDlg::ShowStop(int position) {
  // With no stops m_current becomes -1, so OnNext then asks for stop 0 and comes back here.
  if (m_stops.empty()) {
    m_current = -1;
    SetDlgItemText(kSbSection, "没有绘制的横断面");
    SetDlgItemText(kSbRemark, "");
    return;
  }
  // Positions are clamped, so OnNext on the last stop stays there. OnLast with no stops asks for
  // -1 and is caught by the empty branch above.
  if (position < 0) position = 0;
  if (position >= static_cast<int>(m_stops.size())) position = static_cast<int>(m_stops.size()) - 1;
  m_current = position;
  const Stop& stop = m_stops[static_cast<size_t>(position)];
  // The frame of the section from the ends of its ground lines.
  if (stop.designer->sections[static_cast<size_t>(stop.index)].kind == 2)
    stop.designer->ComputeSectionFrameDouble(stop.index);
  else
    stop.designer->ComputeSectionFrame(stop.index);
  // The record is read after the frame computation, since its frame fields come from it. A section
  // whose kind is 2 takes ComputeSectionFrameDouble instead.
  const SectionRecord& r = stop.designer->sections[static_cast<size_t>(stop.index)];
  CString text;
  CString line = "基线";
  if (stop.line != 0) line.Format("%s绕行段%d", stop.line < 0 ? "左线" : "右线", stop.detourIndex + 1);
  // The third of 40 stops on the first left detour reads "左线绕行段1 <label> (3/40)".
  text.Format("%s %s (%d/%d)", line.GetString(), r.label, position + 1, static_cast<int>(m_stops.size()));
  SetDlgItemText(kSbSection, text);
  CString remark;
  // Only a detour gets a remark, read from its side's break table by the detour's number. The
  // baseline's remark stays empty, and so does a detour's when the project cannot be read.
  if (stop.line != 0 && ReadProjectAndScheme()) {
    SchemeDatabase db;
    db.databasePath = SchemeDatabasePath();
    db.GetLineRemark(stop.line < 0 ? "左线断链表" : "右线断链表", stop.detourIndex, remark);
  }
  SetDlgItemText(kSbRemark, remark);
  ZoomTo(r.frameLeft, r.frameBottom, r.frameRight, r.frameTop);
}

// A detour's range comes from its side's break table by its number, and is cleared when that
// lookup fails. The baseline, and a detour whose project cannot be read, take the labels of the
// designer's first and last sections instead.
void CSectionBrowserDlg::ProposeRange(int line) {
  if (line < 0 || line >= static_cast<int>(m_lines.size())) return;
  const LineEntry& entry = m_lines[static_cast<size_t>(line)];
  CString start, end;
  if (entry.line != 0 && ReadProjectAndScheme()) {
    SchemeDatabase db;
    db.databasePath = SchemeDatabasePath();
    char a[kChainageTextSize] = "", b[kChainageTextSize] = "";
    if (db.GetLineChainageRange(entry.line < 0 ? "左线断链表" : "右线断链表", entry.detourIndex, a, b)) {
      start = a;
      end = b;
    }
  } else if (entry.designer != nullptr && !entry.designer->sections.empty()) {
    start = entry.designer->sections.front().label;
    end = entry.designer->sections.back().label;
  }
  SetDlgItemText(kSbStart, start);
  SetDlgItemText(kSbEnd, end);
}

void CSectionBrowserDlg::OnFirst() { ShowStop(0); }
// Going back from the first stop, or from -1 when there are no stops, shows position 0.
void CSectionBrowserDlg::OnPrevious() { ShowStop(m_current > 0 ? m_current - 1 : 0); }
void CSectionBrowserDlg::OnNext() { ShowStop(m_current + 1); }
void CSectionBrowserDlg::OnLast() { ShowStop(static_cast<int>(m_stops.size()) - 1); }

void CSectionBrowserDlg::OnApply() {
  // In all-lines mode the line choice and the range texts are ignored.
  if (IsDlgButtonChecked(kSbAllLines) == BST_CHECKED) {
    BrowseAllLines();
    return;
  }
  CString start, end;
  GetDlgItemText(kSbStart, start);
  GetDlgItemText(kSbEnd, end);
  BrowseLine(static_cast<CComboBox*>(GetDlgItem(kSbLine))->GetCurSel(), start, end);
}

// Either radio button rebuilds the stops at once, for the mode now checked.
void CSectionBrowserDlg::OnMode() { OnApply(); }

void CSectionBrowserDlg::OnLineChange() {
  ProposeRange(static_cast<CComboBox*>(GetDlgItem(kSbLine))->GetCurSel());
  // The range is proposed before the mode switch and the rebuild, so the new stops use the
  // proposed texts.
  CheckRadioButton(kSbOneLine, kSbAllLines, kSbOneLine);
  OnApply();
}

// A modeless dialog is closed by destroying its window. PostNcDestroy then deletes the object, so
// no pointer to it may be used afterward.
void CSectionBrowserDlg::OnCancel() { DestroyWindow(); }

void CSectionBrowserDlg::PostNcDestroy() { delete this; }

BEGIN_MESSAGE_MAP(CSectionBrowserDlg, CDialog)
  ON_BN_CLICKED(kSbFirst, &CSectionBrowserDlg::OnFirst)
  ON_BN_CLICKED(kSbPrevious, &CSectionBrowserDlg::OnPrevious)
  ON_BN_CLICKED(kSbNext, &CSectionBrowserDlg::OnNext)
  ON_BN_CLICKED(kSbLast, &CSectionBrowserDlg::OnLast)
  ON_BN_CLICKED(kSbApply, &CSectionBrowserDlg::OnApply)
  ON_BN_CLICKED(kSbOneLine, &CSectionBrowserDlg::OnMode)
  ON_BN_CLICKED(kSbAllLines, &CSectionBrowserDlg::OnMode)
  ON_CBN_SELCHANGE(kSbLine, &CSectionBrowserDlg::OnLineChange)
END_MESSAGE_MAP()

// ---- The one reachable browser ------------------------------------------------------

CSectionBrowserDlg* SectionBrowser() { return g_SectionBrowser; }

CSectionBrowserDlg* OpenSectionBrowser() {
  if (g_SectionBrowser != nullptr) {
    g_SectionBrowser->SetActiveWindow();
    // The earlier browser is closed, so that none is left open out of reach.
    CloseSectionBrowser();
  }
  // The global is set before Create, so the browser is already reachable while its OnInitDialog
  // runs.
  auto* browser = new CSectionBrowserDlg();
  g_SectionBrowser = browser;
  // On failure the global is cleared, the object deleted here, and null returned.
  if (!browser->Create(kSectionBrowserDlg, acedGetAcadFrame())) {
    g_SectionBrowser = nullptr;
    delete browser;
    return nullptr;
  }
  browser->ShowWindow(SW_SHOW);
  return browser;
}

void CloseSectionBrowser() {
  CSectionBrowserDlg* browser = g_SectionBrowser;
  // The global is cleared before DestroyWindow, so the destructor that runs from PostNcDestroy
  // finds nothing to clear. A browser whose window is already gone is only forgotten.
  g_SectionBrowser = nullptr;
  if (browser != nullptr && browser->GetSafeHwnd() != nullptr) browser->DestroyWindow();
}

// The drawing runs' hand-over: a new browser over what was drawn, for a
// single-line design over the baseline from its first to its last section.
void ReplaceSectionBrowser(CrossSectionDesigner& designer) {
  CSectionBrowserDlg* browser = OpenSectionBrowser();
  // Other line kinds, and a design with no sections, keep the all-lines browser that
  // OpenSectionBrowser just opened.
  if (browser == nullptr || designer.lineKind != "单线" || designer.sections.empty()) return;
  browser->CheckRadioButton(kSbOneLine, kSbAllLines, kSbOneLine);
  const CString start = designer.sections.front().label, end = designer.sections.back().label;
  browser->SetDlgItemText(kSbStart, start);
  browser->SetDlgItemText(kSbEnd, end);
  // Entry 0 is always the baseline, and FillLines left the combo on it, so this browses the
  // baseline from the design's first label to its last.
  browser->BrowseLine(0, start, end);
}
