// Layers and text styles on demand, entity properties, line types and layer
// selections for the drawing members of BAS_DRAW_FUN.

#include "geometry/DrawSupport.h"

#include <cstring>

#include "arx/dbpoly.h"
#include "arx/dbsymtb.h"
#include "geometry/BAS_DRAW_FUN.h"

namespace drawsupport {

namespace {

// A symbol table of the working drawing opened for read, or nullptr.
template <class Table>
Table* OpenTable(Acad::ErrorStatus (AcDbDatabase::*get)(Table*&, AcDb::OpenMode)) {
  // The member pointer picks which symbol table to open. A table returned here is open, and the
  // caller must close it.
  AcDbDatabase* db = WorkingDatabase();
  Table* table = nullptr;
  if (db == nullptr || (db->*get)(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  return table;
}

// Adds `record` to `table` (open for read; opened for write here). Deletes
// the record when the table refuses it. The table stays open.
template <class Table, class Record>
AcDbObjectId AddRecord(Table* table, Record* record) {
  AcDbObjectId id;
  // The table was opened for read, so it is upgraded before adding. A record the table refused is
  // still the caller's, so it is deleted here.
  if (table->upgradeOpen() != Acad::eOk || table->add(id, record) != Acad::eOk) {
    delete record;
    return AcDbObjectId::kNull;
  }
  record->close();
  return id;
}

}  // namespace

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbObjectId LayerId(const char* name) {
  // A null name means layer "0".
  const char* wanted = name != nullptr ? name : "0";
  AcDbLayerTable* table = OpenTable(&AcDbDatabase::getLayerTable);
  if (table == nullptr) return AcDbObjectId::kNull;
  AcDbObjectId id;
  // getAt fails when the layer is missing, and only then is a record made.
  if (table->getAt(wanted, id) != Acad::eOk) {
    id = AcDbObjectId::kNull;
    auto* record = new AcDbLayerTableRecord();
    if (record->setName(wanted) == Acad::eOk) {
      id = AddRecord(table, record);
    } else {
      // A name setName refuses is never added, and the id stays null.
      delete record;
    }
  }
  // The table is closed on every path once it was opened.
  table->close();
  return id;
}

void SetColour(AcDbEntity* entity, int colour) {
  // Only 0..kByLayer is set. A negative colour, or one above kByLayer, leaves the entity's
  // default.
  if (colour >= 0 && colour <= AcDb::kByLayer) entity->setColorIndex(static_cast<Adesk::UInt16>(colour));
}

void SetLineWeight(AcDbEntity* entity, int lineWeight) {
  // The value is cast as it stands, so callers pass a LineWeight enumerator such as kLnWtByLayer.
  entity->setLineWeight(static_cast<AcDb::LineWeight>(lineWeight));
}

void SetLayer(AcDbEntity* entity, AcDbObjectId layerId) {
  // A null id keeps the layer the entity was created with.
  if (!layerId.isNull()) entity->setLayer(layerId);
}

Acad::ErrorStatus LoadLinetype(const char* name, const char* file) {
  AcDbDatabase* db = WorkingDatabase();
  if (db == nullptr) return Acad::eNoDatabase;
  return db->loadLineTypeFile(name, file);
}

void SetLinetype(AcDbEntity* entity, const char* name) {
  // An empty name sets none either.
  if (name != nullptr && *name != '\0') entity->setLinetype(name);
}

AcDbObjectId AppendLine(const AcGePoint3d& p1, const AcGePoint3d& p2, int colour, int lineWeight,
                        AcDbObjectId layerId, const char* linetype) {
  auto* line = new AcDbLine(p1, p2);
  SetColour(line, colour);
  SetLineWeight(line, lineWeight);
  SetLayer(line, layerId);
  // The type is loaded before it is set, so its name can be found in the drawing.
  if (linetype != nullptr) {
    LoadLinetype(linetype, "acadiso.lin");  // a type the file lacks is simply not set
    SetLinetype(line, linetype);
  }
  return BAS_DRAW_FUN::AddToModelSpace(line);
}

AcDbObjectId TextStyleId(const char* name, const TextStyleSpec& spec) {
  // A null name gives a null id, not a default style.
  if (name == nullptr) return AcDbObjectId::kNull;
  AcDbTextStyleTable* table = OpenTable(&AcDbDatabase::getTextStyleTable);
  if (table == nullptr) return AcDbObjectId::kNull;
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) {
    id = AcDbObjectId::kNull;
    auto* record = new AcDbTextStyleTableRecord();
    if (record->setName(name) == Acad::eOk) {
      // These settings apply only to a style made here; an existing style keeps its own.
      if (spec.fileName != nullptr) record->setFileName(spec.fileName);
      if (spec.bigFont != nullptr) record->setBigFontFileName(spec.bigFont);
      record->setFont(spec.typeface, false, false, kChineseCharset, kPitchAndFamily);
      record->setXScale(spec.xScale);
      id = AddRecord(table, record);
    } else {
      delete record;
    }
  }
  table->close();
  return id;
}

AcDbObjectId CurrentTextStyle() {
  AcDbDatabase* db = WorkingDatabase();
  return db != nullptr ? db->textstyle() : AcDbObjectId::kNull;
}

void PlaceText(AcDbText* text, const AcGePoint3d& position, AcDb::TextHorzMode mode) {
  text->setHorizontalMode(mode);
  // A left text is placed by its insertion point; centre and right texts are placed by their
  // alignment point.
  if (mode == AcDb::kTextLeft) {
    text->setPosition(position);
  } else {
    text->setAlignmentPoint(position);
  }
}

AcDbObjectId AppendStyledText(const AcGePoint3d& position, const char* text, double rotation, double height,
                              int colour, int mode, const char* style, const char* bigFont, double xScale,
                              AcDbObjectId layerId) {
  constexpr int kModeLeft = 1;
  constexpr int kModeCentre = 2;
  // Mode 1 gives left, 2 gives centre, and any other value, such as 0 or 3, gives right.
  const AcDb::TextHorzMode horizontal =
      mode == kModeLeft ? AcDb::kTextLeft : (mode == kModeCentre ? AcDb::kTextCenter : AcDb::kTextRight);
  auto* entity = new AcDbText();
  // A null text becomes an empty string.
  entity->setTextString(text != nullptr ? text : "");
  PlaceText(entity, position, horizontal);
  SetColour(entity, colour);
  const AcDbObjectId styleId =
      style != nullptr ? TextStyleId(style, {style, style, bigFont, xScale}) : CurrentTextStyle();
  // With a null style id the text keeps its default style.
  if (!styleId.isNull()) entity->setTextStyle(styleId);
  entity->setRotation(rotation);
  entity->setHeight(height);
  SetLayer(entity, layerId);
  return BAS_DRAW_FUN::AddToModelSpace(entity);
}

AcDbObjectId AppendMarkTriangle(const AcGePoint3d& p, double size, int colour) {
  // Repeating p as the fourth corner makes the four-cornered solid a triangle. With size 10, the
  // top corners lie 1 to either side and 1.5 above p.
  auto* solid = new AcDbSolid(p, AcGePoint3d(p.x - 0.1 * size, p.y + 0.15 * size, p.z),
                              AcGePoint3d(p.x + 0.1 * size, p.y + 0.15 * size, p.z), p);
  SetColour(solid, colour);
  return BAS_DRAW_FUN::AddToModelSpace(solid);
}

AcDbObjectId Append2dPolyline(const AcGePoint3dArray& points, double startWidth, double endWidth, int colour,
                              AcDbObjectId layerId) {
  // A polyline needs at least two vertices, so fewer points add nothing.
  if (points.length() < 2) return AcDbObjectId::kNull;
  auto* polyline = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 0.0, false, startWidth, endWidth);
  SetColour(polyline, colour);
  SetLayer(polyline, layerId);
  return BAS_DRAW_FUN::AddToModelSpace(polyline);
}

std::string LayerFilterPattern(const char* name) {
  // Characters with a meaning in a wild-card pattern are taken literally
  // when preceded by a backquote.
  static const char kSpecial[] = "#@.*?~[]-,`";
  std::string pattern;
  // A null name gives the pattern of layer "0".
  for (const char* c = name != nullptr ? name : "0"; *c != '\0'; ++c) {
    // For example, "A-1" becomes "A`-1".
    if (std::strchr(kSpecial, *c) != nullptr) pattern += '`';
    pattern += *c;
  }
  return pattern;
}

bool LayerIsEmpty(const char* name) {
  AcDbDatabase* db = WorkingDatabase();
  AcDbLayerTable* table = OpenTable(&AcDbDatabase::getLayerTable);
  // With no drawing the answer is false, so a failed selection is still reported by
  // EraseLayerByCommand.
  if (db == nullptr || table == nullptr) return false;
  AcDbObjectId layer;
  const bool exists = table->getAt(name != nullptr ? name : "0", layer) == Acad::eOk;
  table->close();
  // A layer the drawing lacks holds no entity.
  if (!exists) return true;
  // The entities of model and paper space, as a selection of the whole
  // drawing takes them (erased ones are skipped).
  bool empty = true;
  // Model space is searched first; once an entity on the layer is found, paper space is not
  // opened.
  for (AcDbObjectId spaceId : {db->modelSpaceId(), db->paperSpaceId()}) {
    if (!empty) break;
    AcDbBlockTableRecord* space = nullptr;
    // A space that cannot be opened is skipped and counts as holding none.
    if (acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk) continue;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) == Acad::eOk) {
      for (; !it->done() && empty; it->step()) {
        AcDbEntity* entity = nullptr;
        // An entity that cannot be opened is skipped.
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        empty = entity->layerId() != layer;
        entity->close();
      }
      // The caller owns the iterator and deletes it.
      delete it;
    }
    space->close();
  }
  return empty;
}

}  // namespace drawsupport
