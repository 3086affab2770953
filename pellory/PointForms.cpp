// Conversion between the entered forms of ground points and the table form.

#include "PointForms.h"

#include <algorithm>

// Distances are summed before heights, and ToEnteredForm undoes the steps in reverse order.
// Example with 相对前点 and 高差: (5, 1), (3, -2) become (5, 1), (8, -1). Under 高程 the heights are never
// summed, since an elevation is already absolute: centre 100 and value 102 give 2.
void ToTableForm(EarthPoint* points, int n, double centreElevation, int reference, int elevationType) {
  if (reference == kFromPrevious)
    for (int k = 1; k < n; ++k) points[k].distance += points[k - 1].distance;
  if (elevationType == kElevation) {
    for (int k = 0; k < n; ++k) points[k].height -= centreElevation;
  } else if (reference == kFromPrevious) {
    for (int k = 1; k < n; ++k) points[k].height += points[k - 1].height;
  }
}

void ToEnteredForm(EarthPoint* points, int n, double centreElevation, int reference, int elevationType) {
  if (elevationType == kElevation) {
    // Both loops below run from the last point down, so points[k − 1] is still summed when it is
    // subtracted: distances 5, 8 give 8 − 5 = 3, and 5 stays.
    for (int k = 0; k < n; ++k) points[k].height += centreElevation;
  } else if (reference == kFromPrevious) {
    for (int k = n - 1; k >= 1; --k) points[k].height -= points[k - 1].height;
  }
  if (reference == kFromPrevious)
    for (int k = n - 1; k >= 1; --k) points[k].distance -= points[k - 1].distance;
}

void RecordToTableForm(earthline& record, int reference, int elevationType) {
  // Clamping makes a negative count convert nothing and keeps an oversized one inside the arrays.
  ToTableForm(record.left, std::clamp(record.leftCount, 0, kEarthPointsMax), record.elevation, reference,
              elevationType);
  ToTableForm(record.right, std::clamp(record.rightCount, 0, kEarthPointsMax), record.elevation, reference,
              elevationType);
}

void RecordToUserTableForm(earthline& record, int elevationType) {
  if (elevationType != kElevation || record.layer != 0) return;
  for (int s = 0; s < 2; ++s) {
    EarthPoint* points = s == 0 ? record.left : record.right;
    int32_t& count = s == 0 ? record.leftCount : record.rightCount;
    // A side is skipped when it is empty, already full with no room for one more point, or already
    // starts at the centre.
    if (count <= 0 || count >= kEarthPointsMax || points[0].distance == 0.0) continue;
    // The points move up one place (3 points fill 1..3) to free slot 0 for the centre point, whose
    // value under 高程 is the centre elevation.
    std::copy_backward(points, points + count, points + count + 1);
    points[0] = {0.0, record.elevation};
    ++count;
  }
}

const char* FormName(int reference, int elevationType) {
  if (reference == kFromPrevious) return elevationType == kElevation ? "相对前点、高程" : "相对前点、高差";
  return elevationType == kElevation ? "相对中桩、高程" : "相对中桩、高差";
}

unsigned FormsKeepingPoints(const earthline& record) {
  // The 相对中桩、高差 conversion changes nothing, so it is set at once and skipped in the loop. Each
  // other form converts a copy of each side and compares exactly: a side of one point keeps its
  // points under 相对前点、高差, because summing starts at the second point.
  unsigned forms = FormBit(kFromCentre, kHeightDifference);
  const int counts[2] = {std::clamp(record.leftCount, 0, kEarthPointsMax),
                         std::clamp(record.rightCount, 0, kEarthPointsMax)};
  for (int reference : {kFromCentre, kFromPrevious}) {
    for (int type : {kHeightDifference, kElevation}) {
      if (reference == kFromCentre && type == kHeightDifference) continue;
      bool same = true;
      for (int s = 0; s < 2 && same; ++s) {
        const EarthPoint* points = s == 0 ? record.left : record.right;
        EarthPoint converted[kEarthPointsMax];
        std::copy(points, points + counts[s], converted);
        ToTableForm(converted, counts[s], record.elevation, reference, type);
        for (int k = 0; k < counts[s] && same; ++k)
          same = converted[k].distance == points[k].distance && converted[k].height == points[k].height;
      }
      if (same) forms |= FormBit(reference, type);
    }
  }
  return forms;
}

unsigned FormsOfList(const EarthLineList& list) {
  unsigned forms = kAllForms;
  // The result is the intersection of the records' forms, and the loop stops once it is empty.
  for (INT_PTR i = 0; i < list.GetSize() && forms != 0; ++i) forms &= list[i].forms;
  return forms;
}
