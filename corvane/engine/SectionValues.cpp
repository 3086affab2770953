// The values of a designed section that the result files carry: each is
// finite and no larger than the values of a line (LineBounds.h: ±10⁷ m, the
// bounds of a chainage, hold every distance, elevation and area of a
// section). A value beyond them comes from a design gone wrong (a standard
// table that divides by zero, a ground line out of all proportion); written,
// it would stand in the files as "inf" or as a word no reader takes.

#include "SectionValues.h"

#include <cmath>

#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
#include "mfc/app.h"
#include "project/LineBounds.h"

namespace {

// Walks the values of a record in the order the result files hold them and
// keeps the first that no line has.
class ValueWalk {
 public:
  void Value(const char* what, double value) {
    if (!m_found.IsEmpty() || WithinLineBounds(LineValue::Chainage, value)) return;
    m_found.Format("%s的值%s", what, ShortestNumberText(value).GetString());
  }
  void Pairs(const char* what, const PairXY* pairs, int count) {
    for (int j = 0; j < count && m_found.IsEmpty(); ++j) {
      Value(what, pairs[j].x);
      Value(what, pairs[j].y);
    }
  }
  void Triple(const char* what, const AreaTriple& t) {
    Value(what, t.left);
    Value(what, t.middle);
    Value(what, t.right);
  }
  const CString& Found() const { return m_found; }

 private:
  CString m_found;
};

int Bounded(int count, int room) { return count < 0 ? 0 : (count > room ? room : count); }

}  // namespace

CString SectionValueNoLineHas(const SectionRecord& r) {
  ValueWalk walk;
  walk.Value("里程", r.mileage);
  walk.Value("中心填挖高度", r.centreFillHeight);
  walk.Value("地面高程", r.groundElevation);
  walk.Value("左线间距", r.leftLineOffset);
  walk.Value("右线间距", r.rightLineOffset);
  walk.Value("曲线加宽", r.curveWidening);
  walk.Value("右曲线加宽", r.rightCurveWidening);
  walk.Value("左用地宽", r.leftLandTake);
  walk.Value("右用地宽", r.rightLandTake);
  for (int k = 0; k < 2; ++k) {
    walk.Value("路拱位置", r.crownOffset[k]);
    walk.Value("基准高程", r.referenceElevation[k]);
  }
  for (int k = 0; k < kSectionSides; ++k) walk.Pairs("路基面", r.roadbedTop[k], 4);
  for (const GroundBlock& block : r.groundBlocks) {
    walk.Pairs("地面线", block.left, Bounded(block.leftCount, kGroundPointsPerSide));
    walk.Pairs("地面线", block.right, Bounded(block.rightCount, kGroundPointsPerSide));
  }
  for (int k = 0; k < kSectionSides; ++k) {
    walk.Value("断面形式", r.formCode[k]);
    const AcGePoint3dArray& line = r.designLines[k];
    for (int j = 0; j < line.length() && walk.Found().IsEmpty(); ++j) {
      walk.Value("设计线", line[j].x);
      walk.Value("设计线", line[j].y);
    }
    walk.Pairs("水沟", r.drainageDitch[k], Bounded(r.drainageDitchCount[k], kDrainageDitchPoints));
    walk.Pairs("天沟", r.topDitch[k], Bounded(r.topDitchCount[k], kTopDitchPoints));
  }
  const SectionAreas& a = r.areas;
  for (double v : {a.fill, a.cut, a.surfaceLayer, a.topsoil, a.improvedSoil, a.shoulderLayer, a.ditchLining,
                   a.retainingWallLength, a.turfLength, a.ditchFill, a.ditchFillLeft, a.ditchFillRight, a.ditchCut,
                   a.ditchCutLeft, a.ditchCutRight})
    walk.Value("面积", v);
  for (double v : a.rockClass) walk.Value("岩层挖方面积", v);
  for (double v : a.excavationClass) walk.Value("挖方分类面积", v);
  for (const AreaTriple* t : {&a.fillParts, &a.cutParts, &a.surfaceLayerParts, &a.topsoilParts, &a.improvedSoilParts,
                              &a.shoulderLayerParts, &a.ditchLiningParts, &a.retainingWallParts, &a.turfParts})
    walk.Triple("面积", *t);
  return walk.Found();
}

bool SectionsHoldLineValues(const CrossSectionDesigner& designer, const char* lineLabel) {
  for (const SectionRecord& r : designer.sections) {
    const CString found = SectionValueNoLineHas(r);
    if (found.IsEmpty()) continue;
    const LineValueBounds& bounds = BoundsOf(LineValue::Chainage);
    CString text;
    text.Format("%s断面%s的设计结果中%s不是线路可有的值(应在%s～%s之间), 结果文件未写!", lineLabel, r.label,
                found.GetString(), ShortestNumberText(bounds.min).GetString(),
                ShortestNumberText(bounds.max).GetString());
    AfxMessageBox(text);
    return false;
  }
  return true;
}

bool DetourSectionsHoldLineValues() {
  for (int side : {-1, 1}) {
    const std::vector<CrossSectionDesigner*> detours = DetourDesignersInUse(side);
    for (size_t k = 0; k < detours.size(); ++k) {
      CString label;
      label.Format("%s绕行段%d", side < 0 ? "左线" : "右线", static_cast<int>(k));
      if (!SectionsHoldLineValues(*detours[k], label.GetString())) return false;
    }
  }
  return true;
}
