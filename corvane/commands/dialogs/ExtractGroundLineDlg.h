#pragma once
// CExtractGroundLineDlg: the dialog of CALHDMDMX (template 206
// "提取横断面地面线"): the chainage range and the output file of the ground
// lines interpolated from the terrain model.

#include <utility>
#include <vector>

#include "mfc/afxwin.h"
#include "project/BreakTable.h"

class CExtractGroundLineDlg : public CDialog {
 public:
  CExtractGroundLineDlg(CWnd* parent, const CString& startChainage, const CString& endChainage);

  CString m_endChainage;    // 224
  CString m_startChainage;  // 225
  CString m_outputPath;     // 223

  // The baseline's break table as the command read it; without it the
  // dialog reads the table itself as it opens.
  void TakeBreakTable(std::vector<BreakRecord> breaks) {
    m_breaks = std::move(breaks);
    m_breaksTaken = true;
  }

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<BreakRecord> m_breaks;  // the baseline's break table, for the range's check at OK
  bool m_breaksTaken = false;
};
