#pragma once
// GroundLineInput: what the ground-line input dialog does, without its
// window. The dialog (CPelloryDlg, inside the palette of HDMDMX) wraps one
// object of this class: it shows the texts, lists and point grids kept here,
// copies what the user typed back into them, and calls the operation of the
// button or list the user used. Messages and questions go to message boxes,
// prompts to the command line, as the dialog's own.
//
// Records: db.rockLayers is the record list of the current line (base line
// or one detour), each station and layer a left record and its right partner
// (RecordPairs.h); db.rockLayerCount follows its size. The station list
// mirrors it. The user tables (用户…岩层线表) receive the records as entered;
// the design tables (…岩层线表) their copy in table form (PointForms.h).
//
// Point grids: each side's grid is a PointGrid. Its rows are what the user
// typed, column 0 the distance and the one input column the value in the
// form the elevation type names (height difference under 高差, elevation
// under 高程); the grid window shows the other form beside it, read-only.
// Its point table is what a query or a pick gives the rows. The rows show
// the table's numbers cut to centimetres; a save takes a cell still showing
// its text as the table's number itself, to its last bit, so that a station
// queried and saved without an edit keeps its values. The head values a
// query shows (chainage and centre elevation) are taken the same way, and
// the centre elevation so taken is the one base of everything: the grids'
// other form, a switch of the elevation type, a pick and a drawing.

#include <vector>

#include "PointForms.h"
#include "XLDataBase.h"
#include "ado/AdoWrapper.h"
#include "earthline.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"

// The points one grid holds.
struct PointGrid {
  static constexpr int kTablePoints = 200;  // pairs the grid's point table holds
  struct Row {
    CString distance;  // column 0
    CString value;     // the input column
    int point = 0;     // the point of the table the row was filled from (1 for the first), 0 for none
  };
  int mode = 0;                  // the elevation type its values are in
  double baseElevation = 0.0;    // the centre elevation the other form is shown with
  int count = 0;                 // points in the table
  EarthPoint table[kTablePoints] = {};
  std::vector<Row> rows;         // the point rows (the header row not counted)

  // n empty rows and a cleared table (mode, base and count 0).
  void Reset(int n);
  // Rows 1 .. count from the table as ValueText texts (InputTexts.h), more
  // rows when needed, each row keyed by its point.
  void FillRows();
  // The rows and the table in elevation type `to` about the centre
  // elevation `base` (added from 高差 to 高程, taken off the other way): a
  // value still showing its table number becomes that number converted,
  // exactly, and its text shows it again, so that it stays the table's; any
  // other value that is a number becomes its text's number converted, cut
  // to centimetres as the grid's computed column shows it (a text that is
  // no number stays, for a save to name).
  void ConvertTo(int to, double base);
  // The filled rows (distance not empty) as points, in row order. A cell
  // of a row filled from the table that still shows its text is the
  // table's number; any other cell the number its text reads as.
  std::vector<EarthPoint> FilledPoints() const;
  // The point a filled row stands for, as FilledPoints takes it.
  EarthPoint PointOf(const Row& row) const;
};

class GroundLineInput {
 public:
  // Line kinds (radio group 基线 / 左绕行段 / 右绕行段).
  enum LineKind { kBaseLine = 0, kLeftDetour = 1, kRightDetour = 2 };
  // Which edit had the focus last (a picked text goes there).
  enum LastField { kNoField = 1, kChainageField = 2, kElevationField = 3 };
  static constexpr int kGridRows = 10;  // point rows of a reset grid

  GroundLineInput();

  // ---- Set-up ------------------------------------------------------------------
  // Finds the project (workdir and project files) and the scheme database,
  // sets the values to their start, lists "基线", reads the user table of the
  // base line (the ground-line table merged when it gives nothing), fills the
  // station, rock-type and layer lists. False when the project cannot be found.
  bool Initialise();

  // ---- Buttons and lists -----------------------------------------------------
  // 保存记录 (and PageUp). Both grids empty over a stored station and layer
  // are refused with a message (删除记录 removes a layer), the records kept.
  void OnSaveRecord();
  void OnDeleteRecord();   // 删除记录
  // A station chosen in the station list (and after an up-down step): it
  // becomes the working station whatever the layer: 中桩里程 and 中桩高程 show
  // its own (from its record of the current layer, else its first), the
  // grids the current layer's points, or nothing where it has none.
  void OnQuery();
  void OnStationSpin(int step);  // +1 next station, otherwise the previous one
  // 查询: a chainage typed into 中桩里程 (its text not the one the palette
  // showed last) finds the station within 0.01 m of it, which is chosen in
  // the list and shown as OnQuery shows it; one that matches no station is
  // said to, and stays as the chainage of the record a save adds (the
  // elevation a query showed is cleared). Without a typed chainage, OnQuery.
  void OnQueryClicked();
  // 层号 changed: the working station (the one shown, or the chainage
  // typed) shown in the new layer as a query shows it; empty grids where
  // it has no record of the layer or there is none.
  void OnLayerChange();
  bool OnWriteDatabase();  // 存入数据库; true when both tables were written
  void OnChooseDatabase(); // 选择数据库
  // The line switches offer to save the line being left first; a save asked
  // for that does not happen keeps that line, its name and its records.
  void OnBaseLine();       // 基线
  void OnLeftDetour();     // 左绕行段
  void OnRightDetour();    // 右绕行段
  void OnLineNameDropDown();  // remembers the line name
  void OnLineNameCloseUp();   // reads the newly chosen line (the remembered one chosen again when kept)
  void OnImportText();     // 导入文件
  void OnPick();           // 拾取
  void OnDraw();           // 画图
  // Closing: asks "是否将数据写入数据库!" and writes on Yes. True when the
  // dialog may close: the answer was No (the records given up) or the
  // tables were written.
  bool OnCancel();
  // Unloading: records changed since the line was loaded or last stored
  // (unstored) are offered as the dialog's close offers them, Yes (the
  // default) or No: Yes writes them as 存入数据库 does, No drops them. What
  // the write says goes to the command line, a write refused among it (and
  // no reload offered, "…的记录没有写入数据库。"); the unload goes on.
  // Without such changes nothing is asked.
  void OnUnload();

  // ---- Edits and radios ------------------------------------------------------
  void SetElevationText(const CString& text);  // both grids' base elevation follows
  void SetScaleText(const CString& text);      // scale factor = N × 0.001
  // 0 高差, 1 高程: both grids' rows and point tables converted to it
  // (PointGrid::ConvertTo) about the centre elevation.
  void SetElevationType(int type);
  // The centre elevation: the number the last query showed while its text
  // is still as shown (NumberOfText), otherwise the number typed.
  double CentreElevation() const;

  // ---- Helpers of the dialog -------------------------------------------------
  void ResetLeftGrid(int n);
  void ResetRightGrid(int n);
  // The station list from the record list; the chainage and elevation texts cleared.
  void RefillStationList();
  // Adds the ground-line list (db.groundLines, left in pairs) to the record
  // list, in pairs, skipping a station and layer the list already has.
  void MergeGroundLineRecords();
  // Sorts the pairs, writes "用户" + table as entered and table converted,
  // both in one transaction and only over the rows the palette loaded (or,
  // for a line it never loaded, where there are none). True when both were
  // written; false, after a message, when a record's values are refused, a
  // table cannot be written (neither table touched), another program
  // changed the rows since they were loaded or the load could not read them
  // whole (then the palette offers to load them again). When the records
  // are not all in the form the radios choose (their `forms`: a store
  // would write other design rows for the records not in it), it first
  // asks whether to convert them as chosen (否 by default: nothing written).
  // The record list stays as entered unless loaded again; once stored,
  // every record is in the form chosen.
  bool WriteLineTables(const CString& table, const CString& filter);
  // "左线第<i>绕行段<附注>" (side −1) or "右线第…" (+1) from `table`; empty when
  // the query gives nothing.
  CString ReadDetourNames(const CString& table, int side, int index);
  // The number of distinct 编号 of `table`.
  int ReadDetourNumbers(const CString& table);
  bool ConnectDatabase();

  // The detour text of the current line for a record: empty for the base line
  // (`byKind`: line kind 0, else: the trimmed line name "基线"), else the
  // number of the detour label. False, after a message, when the line name is
  // no detour label.
  bool CurrentDetourText(bool byKind, CString& detour);
  // The design (converted) table of the current line kind and its filter
  // for `lineName`; false, after a message, for a detour name that is no label.
  bool TableOfLine(int lineKind, const CString& lineName, CString& table, CString& filter);

  // ---- State -------------------------------------------------------------------
  CString chainageText;    // 中桩里程 (control 44)
  CString elevationText;   // 中桩高程 (control 45)
  CString lineNameText;    // text of the line-name list (control 30)
  CString scaleText = "1"; // 1:N (control 46)
  double scaleFactor = 1.0;
  int lineKind = kBaseLine;
  int elevationType = 0;   // 0 高差, 1 高程
  int reference = 0;       // 0 相对中桩, 1 相对前点
  int importedLines = 0;   // line names added by text import
  int lastField = kNoField;
  int layer = 0;
  CString rememberedLineName;  // the name when the line-name list dropped down
  CString dbPath;
  CString textPath;
  int leftCount = 0, rightCount = 0;
  // The record list differs from what the line's load or the last store
  // gave: set by a 保存记录, a 删除记录 that took records out and an import;
  // cleared when the line is loaded (or left), when both tables are written
  // and when the dialog's close gives the records up.
  bool unstored = false;
  // The chainage text the palette showed last (a query, or empty): the
  // text of control 44 differs from it when the user typed a chainage.
  CString shownChainage;
  // The head values of the station the last query showed, their texts cut
  // to centimetres: a save of the chainage or elevation text as shown takes
  // them as they are. Forgotten when the texts are cleared.
  struct QueriedHead {
    bool shown = false;
    CString prefix;
    double chainage = 0.0;
    double elevation = 0.0;
  } queried;

  CStringArray stationList;  // station texts (control 26)
  int stationSelection = -1;
  CStringArray lineNames;    // line names (control 30)
  int lineNameSelection = -1;
  CStringArray rockTypes;    // "Ⅰ" .. "Ⅵ" (control 31)
  int rockTypeSelection = 0;
  CStringArray layers;       // "0" .. "5" (control 38)
  CString layerText = "0";   // text of the layer list

  PointGrid leftGrid, rightGrid;
  CAdoConnection connection;
  XLDataBase db;

 private:
  // The filled rows of one side as a record side: the first kEarthPointsMax
  // from the centre, with a note on the command line when the grid holds more.
  void ReadGridSide(const PointGrid& grid, bool left, earthline& record);
  // True when the typed values of a save can be stored: the chainage a
  // chainage text, the centre elevation and every filled grid row's distance
  // and value finite numbers, each within the bounds of a line's values
  // (project/LineBounds.h: the value an elevation under 高程, a height
  // difference under 高差), the layer one a station holds, a rock type
  // chosen, and the distances of each side from the centre never falling
  // from a filled row to the next. Otherwise false, after a message naming
  // the field.
  bool TypedValuesFit();
  // Fills the head values of the working record from the texts.
  void FillWorkingHead(const CString& detour);
  // The detour text of the line for a query: false, after a message, when
  // there is no line name or it is no detour label.
  bool QueryDetour(CString& detour);
  // Makes the station (prefix, chainage) of the detour the working station
  // (OnQuery). False when the line has no record of it: the grids are
  // empty and the texts stay as they were.
  bool ShowStation(const CString& prefix, double chainage, const CString& detour);
  // After a line is read: the radios set to a form of `forms`, the forms
  // its records agree in (kept when they show one of them; kept too when
  // they agree in none).
  void TakeFormOfLine(unsigned forms);
  // Whether a store may convert the records in the form the radios choose:
  // yes when every record may be in it, else as the user answers.
  bool ConvertAsChosen();
  // The first fault of a side whose distances from the centre decrease
  // from a row to the next ("左侧第3行离中桩的距离…"), empty when none does.
  CString DecreasingDistanceFault(const PointGrid& grid, const char* side) const;
  void RebuildStationList();
  // Reads the user table of `kind` (ground-line table merged when it gives
  // nothing) for the detour filter, and rebuilds the station list.
  void ReadLine(int kind, const CString& filter);
  // After a store refused because the line's rows were changed by another
  // program (or hold rows never loaded, or could not be read whole when the
  // line was loaded): says so, naming the table, and on
  // Yes reads the line of `designTable` and `filter` again as 选择数据库
  // does; on No the records stay as they are.
  void OfferToReload(LineStore why, const CString& staleTable, const CString& designTable, const CString& filter);
  // Offers to save the line being left ("是否保存<name>?"). True when the
  // switch may go on: no line name, the answer No, or the line written.
  // False when the save was asked for and did not happen: the caller keeps
  // the line and its records.
  bool OfferToSave(const CString& lineName);
  void ListDetours(const char* breakTable, int side);
  void SetRecords(const EarthLineList& records);
};
