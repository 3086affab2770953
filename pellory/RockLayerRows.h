#pragma once
// The rows a rock-layer table receives for a list of earthline records
// (one row per side of each station and layer), as XLDataBase::
// WriteRockLayerTable puts them.
//
// Pairs. The two sides of one station and layer are found by what they
// describe, never by their place in the list: a record that holds one side
// only takes as its partner the first later record of the same station
// (IsSameStation: prefix and chainage), the same layer and the same
// detour number (compared trimmed) that holds the other side only. A record
// that holds both sides is a pair by itself. A pair writes its left row,
// then its right row; a pair with one side empty still writes both rows, the
// empty side as a row holding its centre point only. A record without any
// point writes no row (the partner it would have had writes its own pair).
//
// Centre points. A side whose first point lies off the centre stake (a
// distance other than exactly 0.0), and an empty side, get the centre point
// as their first point: distance 0, height difference 0 on the ground line
// (layer 0), and on a rock layer the pair's centre height v, interpolated
// between the first left point (d0, h0) and the first right point (dR, hR):
//   v = h0 + (hR − h0) · d0 / (d0 + dR);
// with d0 + dR = 0 (or a result that is no finite number) v is the height of
// the side whose first point is nearer the centre (the left one on a tie),
// with one side empty the other side's first height, with both empty 0.
//
// A side that would need more than kEarthPointsMax points in its row (100
// points with the first off the centre, or a count above 100) cannot be
// stored, and a station and layer is stored with both its sides or not at
// all: the pair writes neither row and is listed in `refused`.
//
// Reading back. The user tables keep the records as entered, with the centre
// points this writer puts in front; RemoveCentrePoints takes them off again,
// so that a line read and stored again gives the same rows. Only rows as
// this writer writes them (both sides with points, each starting at
// distance exactly 0) may hold its centre points. A reading of a pair names
// the sides whose first point is the writer's; the user rows allow it when
// each such point is what the writer would have put there for the points
// after it:
// - on the ground line (layer 0): height 0 (or the centre elevation, which
//   the palette puts in front of a side entered as elevations), followed by
//   a point off the centre; a row of the centre point (0, 0) alone is an
//   empty side;
// - on a rock layer: the pair's centre height v of the points that remain;
// and the sides are not both left empty.
// The user rows alone often allow more than one reading: a point the user
// entered on the centre line may have the height the writer would give it.
// The design rows decide: a reading is taken only when the design rows are,
// to the last bit, what a store of the records it gives writes in one of
// the four forms (PointForms.h). The readings are tried in turn (on the
// ground line: both sides whose first point may be the writer's, the left
// of them, the right of them, none; on a rock layer: every side that may
// start with the writer's point, the empty sides alone, none, the left
// only, the right only), and the first that agrees in every form that any
// reading agrees in is taken (failing that, the first that agrees in one):
// the line may have been stored in any of them, and that reading stores the
// same rows again in each of them. Without design rows for the pair, or with design
// rows no reading gives (another program wrote them), the user rows alone
// decide: the first reading, on a rock layer failing that the empty sides;
// otherwise nothing is taken off.
// Where the rows of both tables are also those of other records, the
// records may come back as those: a point the user entered on the centre
// line at exactly the height the writer puts there, in a form whose
// conversion does not tell it from the writer's (on the ground line (0, 0)
// under 高差, the centre elevation under 高程; on a rock layer the height v
// in any form but 相对前点 高差, whose design rows sum the user's point into
// the heights after it). Stored again, they give the same rows in both
// tables.

#include <functional>
#include <vector>

#include "earthline.h"

struct RockLayerRow {
  int id = 0;                          // position in the list of the record the side comes from
  const earthline* record = nullptr;   // its head values: prefix, detour, chainage, elevation, layer, rock type
  bool left = true;                    // written "左", else "右"
  std::vector<EarthPoint> points;      // as stored, the centre point first where one is added
};

// A pair left out: its head values, and each side's point count as its
// record gives it, with which of the two is too long for its row.
struct RefusedPair {
  const earthline* record = nullptr;
  int leftCount = 0, rightCount = 0;
  bool leftTooLong = false, rightTooLong = false;
};

// The form a table receives a record's points in (RecordToTableForm,
// RecordToUserTableForm, PointForms.h), applied to a copy of the record;
// empty: the points as the record holds them. A form reads the counted
// points only (CopyCountedPoints) and changes points only, never a head
// value, and never a side without points into one with points or back.
using RecordForm = std::function<void(earthline&)>;

// The rows of records 0 .. count − 1, in the order they are written, with
// each record's points in `form`: the pairs are found from the records, the
// points, centre points and refusals from the pair's records in that form;
// each row's and refusal's `record` is the record of the list (whose head
// values the form keeps). The list is neither copied nor changed.
std::vector<RockLayerRow> BuildRockLayerRows(const earthline* records, int count, std::vector<RefusedPair>& refused,
                                             const RecordForm& form = {});

// Takes the writer's centre points off a pair read back from a user table:
// `left` holds the left row's points (its right side empty), `right` the
// right row's; `designLeft` and `designRight` the same station and layer's
// rows of the design table (null when there are none). Each record's own
// centre elevation is its ground line's.
// Returns the forms (FormBit, PointForms.h) in which a store of the pair as
// read writes the design rows given, to the last bit: the forms it was
// entered in, as far as the rows tell; 0 when there are no design rows or
// none agrees (the user rows alone decided, or they are not this writer's).
unsigned RemoveCentrePoints(earthline& left, earthline& right, const earthline* designLeft = nullptr,
                            const earthline* designRight = nullptr);

// The same for each pair of a list in pairs (RecordPairs.h), with the pair
// of the same station, layer and detour in `design` (in pairs too) when given;
// each record's `forms` become its pair's, and the forms every pair agrees
// in are returned (kAllForms for a list without pairs).
unsigned RemoveCentrePoints(EarthLineList& pairs, const EarthLineList* design);

// The centre height v of a rock-layer pair (either record may be null for a
// missing side; a record's side counts only when it has points).
double PairCentreHeight(const earthline* leftRecord, const earthline* rightRecord);
