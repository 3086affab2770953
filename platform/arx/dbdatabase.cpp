/*
 * Implements an in-memory drawing database whose objects sit behind stubs, kept in insertion order
 * and indexed by handle; new handles come from a seed that skips every used or reserved handle.
 * Default symbol tables, records, dictionaries and layouts are looked up or created after
 * construction and after every file read, which clears the database, parses DXF and adds the
 * defaults even when parsing fails. Insert copies another database's model-space entities into a
 * named block, matching layers, linetypes, text styles and nested blocks by name. A process-wide
 * state records each live database, the current and working drawings, and whether the drawing was
 * closed, so workingDatabase can build a default drawing lazily.
 */
#include "arx/dbdatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "arx/dbents.h"
#include "arx/dbpl.h"
#include "arx/dbpoly.h"
#include "arx/dbproxy.h"
#include "arx/dxffile.h"
#include "arx/gidrawing.h"
#include "arx/rxdynlink.h"
#include "crt/paths.h"
#include "win/lastmessage.h"
#include "win/transcript.h"

namespace {

// Shared by every database and the application services. live holds each constructed database
// until its destructor removes it. current is the drawing that setCurrentDrawing and
// closeCurrentDrawing delete. working may name any database. closed stops workingDatabase from
// building a new drawing.
struct DrawingState {
  std::vector<AcDbDatabase*> live;
  // Serials start at 1 and are never reused, so databaseBySerial finds a database only while it is
  // live.
  long nextSerial = 1;
  AcDbDatabase* current = nullptr;
  AcDbDatabase* working = nullptr;
  bool closed = false;
};

DrawingState& state() {
  // Never deleted, so a database destroyed late in shutdown can still remove itself from live.
  static DrawingState* s = new DrawingState();  // lives for the whole run
  return *s;
}

bool fileExists(const std::string& path) {
  struct stat st;
  // Only a regular file counts; an empty path, or a directory with that name, gives false.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

template <class T>
T* objectAs(AcDbObjectId id) {
  // Null when the id has no stub, the stub holds no object, or T::cast rejects the object.
  AcDbStub* s = id.stub();
  return s && s->object ? T::cast(s->object) : nullptr;
}

}  // namespace

// ---- AcDbDatabase ----

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) {
  DrawingState& st = state();
  // The database enters live before ensureDefaults runs, so it is already listed while its default
  // objects are added.
  m_serial = st.nextSerial++;
  st.live.push_back(this);
  // Without buildDefaultDrawing the database starts with no tables; readInto calls ensureDefaults
  // itself.
  if (buildDefaultDrawing) ensureDefaults();
}

AcDbDatabase::~AcDbDatabase() {
  // Objects are deleted first; the database then leaves live, and a cleared current slot is
  // refilled by the next workingDatabase unless closed is set.
  clearDirect();
  DrawingState& st = state();
  std::erase(st.live, this);
  if (st.working == this) st.working = nullptr;
  if (st.current == this) st.current = nullptr;
}

void AcDbDatabase::clearDirect() {
  // Owners delete their sub-objects; everything else goes here, newest first.
  for (auto it = m_stubs.rbegin(); it != m_stubs.rend(); ++it) {
    AcDbStub* s = *it;
    // Sub-objects are skipped because their owner deletes them; each stub is emptied and detached
    // first, so nothing reaches a deleted object through its stub.
    if (!s->subObject && s->object) {
      AcDbObject* o = s->object;
      s->object = nullptr;
      o->attachStub(nullptr);
      delete o;
    }
  }
  m_stubs.clear();
  m_byHandle.clear();
  m_reserved.clear();
  m_stubStore.clear();
  // Handles restart at 1 and the extents go back to the empty box (min above max) that updateExt
  // tests for.
  m_handseed = 1;
  m_blockTable = m_layerTable = m_linetypeTable = m_textStyleTable = m_viewportTable = m_regAppTable =
      m_dimStyleTable = m_viewTable = m_ucsTable = AcDbObjectId();
  m_namedObjects = m_groupDict = m_layoutDict = AcDbObjectId();
  m_modelSpace = m_paperSpace = m_byLayer = m_byBlock = m_continuous = AcDbObjectId();
  m_clayer = m_celtype = m_textstyle = AcDbObjectId();
  m_ltscale = m_celtscale = 1.0;
  m_textsize = 2.5;
  m_insbase = AcGePoint3d();
  m_extmin.set(1e20, 1e20, 1e20);
  m_extmax.set(-1e20, -1e20, -1e20);
}

// A wanted handle of 0, or one already used or reserved, gives way to the first free handle from
// the seed on. For example, seed 5 with 5 taken gives 6 and moves the seed to 7. A free wanted
// handle is kept; if it is at or above the seed, the seed moves past it, so 20 with seed 5 leaves
// seed 21.
uint64_t AcDbDatabase::reserveHandleDirect(uint64_t wanted) {
  if (wanted == 0 || m_byHandle.count(wanted) || m_reserved.count(wanted)) {
    while (m_byHandle.count(m_handseed) || m_reserved.count(m_handseed)) ++m_handseed;
    wanted = m_handseed++;
  } else if (wanted >= m_handseed) {
    m_handseed = wanted + 1;
  }
  m_reserved.insert(wanted);
  return wanted;
}

uint64_t AcDbDatabase::highestHandle() const {
  // Stubs without an object are left out, but reserved handles count even though no stub holds
  // them.
  uint64_t top = 0;
  // Every stub is under its own handle in m_byHandle; the vector is the quicker walk.
  for (const AcDbStub* s : m_stubs)
    if (s->object) top = std::max(top, s->handle);
  for (uint64_t h : m_reserved) top = std::max(top, h);
  return top;
}

// The handle is chosen by the same rule as reserveHandleDirect. Each non-persistent sub-object is
// then added recursively with a fresh handle, this object as owner, and subObject set, so
// clearDirect leaves its deletion to the owner.
AcDbStub* AcDbDatabase::addObjectDirect(AcDbObject* obj, AcDbObjectId owner, uint64_t handle, bool subObject) {
  if (handle == 0 || m_byHandle.count(handle) || m_reserved.count(handle)) {
    while (m_byHandle.count(m_handseed) || m_reserved.count(m_handseed)) ++m_handseed;
    handle = m_handseed++;
  } else if (handle >= m_handseed) {
    m_handseed = handle + 1;
  }
  // The address of the stored stub goes into m_stubs, m_byHandle and the object, so m_stubStore
  // has to keep its elements in place as it grows.
  m_stubStore.push_back(AcDbStub{obj, this, handle, subObject});
  AcDbStub* s = &m_stubStore.back();
  m_stubs.push_back(s);
  m_byHandle.emplace(handle, s);
  // The stub is attached before sub-objects are collected, so obj->objectId() already names this
  // stub when it becomes their owner.
  obj->attachStub(s);
  obj->setOwnerDirect(owner);
  std::vector<AcDbObject*> subs;
  obj->getSubObjects(subs);
  for (AcDbObject* sub : subs)
    if (!sub->isPersistent()) addObjectDirect(sub, obj->objectId(), 0, true);
  // Mark handles are reserved after the object's own handle is taken, so they can never claim it.
  reserveMarkHandles(obj);
  return s;
}

void AcDbDatabase::reserveMarkHandles(AcDbObject* obj) {
  // Block begin and end marks and the end mark of a heavy polyline carry handles in a file.
  // The common entities have neither: their class says so at once.
  const AcRxClass* c = obj->isA();
  // Objects of these classes skip both casts below; any other class reserves nothing unless it is
  // a block record or a heavy polyline.
  if (c == AcDbLine::desc() || c == AcDbText::desc() || c == AcDbPolyline::desc() || c == AcDbCircle::desc() ||
      c == AcDbArc::desc() || c == AcDbPoint::desc() || c == AcDbBlockReference::desc())
    return;
  if (auto* block = AcDbBlockTableRecord::cast(obj)) {
    // Each mark keeps the handle the block carries when that handle is free and non-zero;
    // otherwise it gets a fresh one. The block is then given the handles that were actually
    // reserved.
    uint64_t b = reserveHandleDirect(block->beginHandle());
    uint64_t e = reserveHandleDirect(block->endHandle());
    block->setMarkHandlesDirect(b, e);
  } else if (auto* poly = AcDbHeavyPolyline::cast(obj)) {
    // The end mark follows the same rule: its stored handle is kept when free, otherwise a fresh
    // one is reserved and written back.
    poly->setSeqendHandleDirect(reserveHandleDirect(poly->seqendHandle()));
  }
}

// Also returns stubs whose object is gone; callers such as getAcDbObjectId check s->object.
AcDbStub* AcDbDatabase::stubForHandle(uint64_t handle) const {
  auto it = m_byHandle.find(handle);
  return it == m_byHandle.end() ? nullptr : it->second;
}

// Puts a new object behind an existing stub, so ids and the handle stay valid. The new object
// takes over the old one's owner and erased flag, or no owner and not erased when the stub was
// empty. Reactors are removed from the old object and it is detached, but it is not deleted here.
void AcDbDatabase::replaceObjectDirect(AcDbStub* stub, AcDbObject* newObj) {
  AcDbObject* old = stub->object;
  AcDbObjectId owner;
  bool erased = false;
  if (old) {
    owner = old->ownerId();
    erased = old->isErased();
    old->detachAllReactors();
    old->attachStub(nullptr);
  }
  stub->object = newObj;
  newObj->attachStub(stub);
  newObj->setOwnerDirect(owner);
  newObj->setErasedDirect(erased);
  std::vector<AcDbObject*> subs;
  newObj->getSubObjects(subs);
  for (AcDbObject* sub : subs)
    if (!sub->isPersistent()) addObjectDirect(sub, newObj->objectId(), 0, true);
  reserveMarkHandles(newObj);
}

void AcDbDatabase::reserveObjectsDirect(size_t count) {
  // Only m_stubs and m_byHandle get capacity; m_stubStore is untouched.
  m_stubs.reserve(m_stubs.size() + count);
  m_byHandle.reserve(m_byHandle.size() + count);
}

void AcDbDatabase::setHandseedDirect(uint64_t seed) {
  // The seed only ever rises: a lower value, such as 10 when the seed is 50, is ignored.
  if (seed > m_handseed) m_handseed = seed;
}

// Counts every stub, including those that are erased or have no object.
Adesk::Int32 AcDbDatabase::approxNumObjects() const { return static_cast<Adesk::Int32>(m_stubs.size()); }

void AcDbDatabase::setTableIdsDirect() {
  // Only empty slots are filled: with none left there is nothing to look for.
  // Called a few times on every open, over every object of the drawing.
  const AcDbObjectId* slots[] = {&m_blockTable,  &m_layerTable,    &m_linetypeTable, &m_textStyleTable,
                                 &m_viewportTable, &m_regAppTable, &m_dimStyleTable, &m_viewTable,
                                 &m_ucsTable,    &m_namedObjects};
  if (std::none_of(std::begin(slots), std::end(slots), [](const AcDbObjectId* id) { return id->isNull(); })) return;
  // The first object of each kind fills its slot, and later ones of that kind are ignored. The
  // named-object dictionary is taken to be the first dictionary with no owner; dictionaries added
  // through ensureDictEntry always have an owner.
  for (AcDbStub* s : m_stubs) {
    AcDbObject* o = s->object;
    // An entity is neither a table nor a dictionary.
    if (!o || AcDbEntity::cast(o)) continue;
    AcDbObjectId id(s);
    if (AcDbBlockTable::cast(o) && m_blockTable.isNull()) m_blockTable = id;
    else if (AcDbLayerTable::cast(o) && m_layerTable.isNull()) m_layerTable = id;
    else if (AcDbLinetypeTable::cast(o) && m_linetypeTable.isNull()) m_linetypeTable = id;
    else if (AcDbTextStyleTable::cast(o) && m_textStyleTable.isNull()) m_textStyleTable = id;
    else if (AcDbViewportTable::cast(o) && m_viewportTable.isNull()) m_viewportTable = id;
    else if (AcDbRegAppTable::cast(o) && m_regAppTable.isNull()) m_regAppTable = id;
    else if (AcDbDimStyleTable::cast(o) && m_dimStyleTable.isNull()) m_dimStyleTable = id;
    else if (AcDbViewTable::cast(o) && m_viewTable.isNull()) m_viewTable = id;
    else if (AcDbUCSTable::cast(o) && m_ucsTable.isNull()) m_ucsTable = id;
    else if (AcDbDictionary::cast(o) && o->ownerId().isNull() && m_namedObjects.isNull()) m_namedObjects = id;
  }
}

namespace {

// A record of `table` by name, added (with `make`) when missing.
template <class Record>
AcDbObjectId ensureRecord(AcDbDatabase* db, AcDbObjectId tableId, const char* name,
                          void (*setup)(Record*) = nullptr) {
  auto* table = objectAs<AcDbSymbolTable>(tableId);
  // A null id or a non-table object gives a null id and creates nothing.
  if (!table) return AcDbObjectId();
  if (AcDbStub* s = table->findStub(name, false)) return AcDbObjectId(s);
  auto* rec = new Record();
  rec->setNameDirect(name);
  // setup runs only on records created here; a record found by name is returned unchanged.
  if (setup) setup(rec);
  AcDbStub* s = db->addObjectDirect(rec, tableId);
  // The table entry is added after addObjectDirect, so it points at the stub that has the table as
  // owner.
  table->addRecordDirect(s, name);
  return AcDbObjectId(s);
}

template <class Table>
void makeTable(AcDbDatabase* db, AcDbObjectId& slot) {
  // A slot that is already filled, whether by a read or an earlier call, is left alone.
  if (!slot.isNull()) return;
  // Tables are added with no owner.
  slot = AcDbObjectId(db->addObjectDirect(new Table(), AcDbObjectId()));
}

AcDbObjectId ensureDictEntry(AcDbDatabase* db, AcDbObjectId dictId, const char* key, AcDbObject* (*make)()) {
  auto* dict = objectAs<AcDbDictionary>(dictId);
  if (!dict) return AcDbObjectId();
  for (const auto& e : dict->entries())
    if (e.key == key && e.stub->object && !e.stub->object->isErased()) return AcDbObjectId(e.stub);
  AcDbStub* s = db->addObjectDirect(make(), dictId);
  dict->setAtDirect(key, s);
  return AcDbObjectId(s);
}

}  // namespace

void AcDbDatabase::ensureDefaults() {
  // Tables come first because ensureDictionaries links the layouts to m_modelSpace and
  // m_paperSpace, which ensureTables fills.
  ensureTables();
  ensureDictionaries();
}

void AcDbDatabase::ensureTables() {
  // Tables already present, for example after a read, are found first, so makeTable adds no second
  // copy.
  setTableIdsDirect();
  makeTable<AcDbBlockTable>(this, m_blockTable);
  makeTable<AcDbLayerTable>(this, m_layerTable);
  makeTable<AcDbLinetypeTable>(this, m_linetypeTable);
  makeTable<AcDbTextStyleTable>(this, m_textStyleTable);
  makeTable<AcDbViewportTable>(this, m_viewportTable);
  makeTable<AcDbViewTable>(this, m_viewTable);
  makeTable<AcDbUCSTable>(this, m_ucsTable);
  makeTable<AcDbRegAppTable>(this, m_regAppTable);
  makeTable<AcDbDimStyleTable>(this, m_dimStyleTable);

  m_byBlock = ensureRecord<AcDbLinetypeTableRecord>(this, m_linetypeTable, "ByBlock");
  m_byLayer = ensureRecord<AcDbLinetypeTableRecord>(this, m_linetypeTable, "ByLayer");
  m_continuous = ensureRecord<AcDbLinetypeTableRecord>(
      this, m_linetypeTable, "Continuous", [](AcDbLinetypeTableRecord* r) { r->setComments("Solid line"); });
  AcDbObjectId layer0 = ensureRecord<AcDbLayerTableRecord>(this, m_layerTable, "0");
  if (auto* l0 = objectAs<AcDbLayerTableRecord>(layer0))
    if (l0->linetypeObjectId().isNull()) l0->setLinetypeDirect(m_continuous);
  AcDbObjectId standard = ensureRecord<AcDbTextStyleTableRecord>(
      this, m_textStyleTable, "Standard", [](AcDbTextStyleTableRecord* r) { r->setFileName("txt"); });
  ensureRecord<AcDbViewportTableRecord>(this, m_viewportTable, "*Active");
  ensureRecord<AcDbRegAppTableRecord>(this, m_regAppTable, "ACAD");
  ensureRecord<AcDbDimStyleTableRecord>(this, m_dimStyleTable, "Standard");
  m_modelSpace = ensureRecord<AcDbBlockTableRecord>(this, m_blockTable, ACDB_MODEL_SPACE);
  m_paperSpace = ensureRecord<AcDbBlockTableRecord>(this, m_blockTable, ACDB_PAPER_SPACE);
  // The current layer, linetype and text style fall back to the defaults when null or when they do
  // not name a record of the right class, as after clearDirect.
  if (m_clayer.isNull() || !objectAs<AcDbLayerTableRecord>(m_clayer)) m_clayer = layer0;
  if (m_celtype.isNull() || !objectAs<AcDbLinetypeTableRecord>(m_celtype)) m_celtype = m_byLayer;
  if (m_textstyle.isNull() || !objectAs<AcDbTextStyleTableRecord>(m_textstyle)) m_textstyle = standard;
}

void AcDbDatabase::ensureDictionaries() {
  setTableIdsDirect();

  // A named-object dictionary with no owner that was read in is kept; one is created only when
  // none was found.
  if (m_namedObjects.isNull()) m_namedObjects = AcDbObjectId(addObjectDirect(new AcDbDictionary(), AcDbObjectId()));
  m_groupDict = ensureDictEntry(this, m_namedObjects, "ACAD_GROUP", [] { return static_cast<AcDbObject*>(new AcDbDictionary()); });
  m_layoutDict = ensureDictEntry(this, m_namedObjects, "ACAD_LAYOUT", [] { return static_cast<AcDbObject*>(new AcDbDictionary()); });
  AcDbObjectId model = ensureDictEntry(this, m_layoutDict, "Model", [] { return static_cast<AcDbObject*>(new AcDbLayout()); });
  AcDbObjectId paper = ensureDictEntry(this, m_layoutDict, "Layout1", [] { return static_cast<AcDbObject*>(new AcDbLayout()); });
  // Fills only what is missing: an empty name, and the block record together with the tab order
  // only when there is no block record, so layouts that were read in keep their own.
  auto setupLayout = [](AcDbObjectId id, const char* name, AcDbObjectId block, int order) {
    if (auto* l = objectAs<AcDbLayout>(id)) {
      AcDbObject::FilingScope scope(l);
      if (*l->layoutName() == 0) l->setLayoutName(name);
      if (l->getBlockTableRecordId().isNull()) {
        l->setBlockTableRecordId(block);
        l->setTabOrder(order);
      }
    }
  };
  setupLayout(model, "Model", m_modelSpace, 0);
  setupLayout(paper, "Layout1", m_paperSpace, 1);
}

template <class T>
Acad::ErrorStatus AcDbDatabase::openTable(AcDbObjectId id, T*& table, AcDb::OpenMode mode) {
  table = nullptr;
  // A null slot gives eNullObjectId with the pointer set to null; otherwise acdbOpenObject decides
  // the result.
  if (id.isNull()) return Acad::eNullObjectId;
  return acdbOpenObject(table, id, mode, false);
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return openTable(m_blockTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return openTable(m_layerTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) {
  return openTable(m_linetypeTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) {
  return openTable(m_textStyleTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& t, AcDb::OpenMode m) {
  return openTable(m_viewportTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode m) {
  return openTable(m_regAppTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) {
  return openTable(m_dimStyleTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& t, AcDb::OpenMode m) { return openTable(m_viewTable, t, m); }
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& t, AcDb::OpenMode m) { return openTable(m_ucsTable, t, m); }

Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
  return openTable(m_namedObjects, d, m);
}
Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
  return openTable(m_groupDict, d, m);
}
Acad::ErrorStatus AcDbDatabase::getLayoutDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
  return openTable(m_layoutDict, d, m);
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  if (!obj) return Acad::eNullObjectPointer;
  // An object already in a database is refused; a new one is added with no owner and left open for
  // write.
  if (obj->isPersistent()) return Acad::eAlreadyInDb;
  id = AcDbObjectId(addObjectDirect(obj, AcDbObjectId()));
  obj->openAs(AcDb::kForWrite);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool, const AcDbHandle& handle, Adesk::UInt32) {
  if (handle.isNull()) return Acad::eNullHandle;
  AcDbStub* s = stubForHandle(handle.value());
  // eUnknownHandle covers both a handle never used and one whose stub has lost its object.
  if (!s || !s->object) return Acad::eUnknownHandle;
  retId = AcDbObjectId(s);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setLtscale(double scale) {
  // Written as !(scale > 0), so NaN is refused along with zero and negative values.
  if (!(scale > 0)) return Acad::eInvalidInput;
  m_ltscale = scale;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setCeltscale(double scale) {
  if (!(scale > 0)) return Acad::eInvalidInput;
  m_celtscale = scale;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
  auto* r = objectAs<AcDbLayerTableRecord>(id);
  // The id must name a layer record of this database; a record from another database is refused.
  if (!r || id.database() != this) return Acad::eInvalidInput;
  m_clayer = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id) {
  auto* r = objectAs<AcDbLinetypeTableRecord>(id);
  if (!r || id.database() != this) return Acad::eInvalidInput;
  m_celtype = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
  auto* r = objectAs<AcDbTextStyleTableRecord>(id);
  if (!r || id.database() != this) return Acad::eInvalidInput;
  m_textstyle = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setTextsize(double size) {
  if (!(size > 0)) return Acad::eInvalidInput;
  m_textsize = size;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::setInsbase(const AcGePoint3d& p) {
  m_insbase = p;
  return Acad::eOk;
}

// Measures the non-erased entities of model space only, by drawing them into an extents-only
// recorder. A proxy without graphics adds nothing itself, so when one is found the previous
// extents are merged in, provided they are not the empty box.
Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
  auto* ms = objectAs<AcDbBlockTableRecord>(m_modelSpace);
  AcDbExtents ext;
  bool blind = false;  // a proxy that draws nothing
  if (ms) {
    platform::GiRecorder rec(this);
    rec.setExtentsOnly(&ext);
    for (AcDbStub* s : ms->entityStubs()) {
      const AcDbEntity* e = s->object ? AcDbEntity::cast(s->object) : nullptr;
      if (!e || e->isErased()) continue;
      if (auto* p = AcDbProxyEntity::cast(e)) blind = blind || p->graphics().empty();
      rec.drawEntity(e);
    }
  }
  if (blind && m_extmin.x <= m_extmax.x) {
    ext.addPoint(m_extmin);
    ext.addPoint(m_extmax);
  }
  // With nothing drawable, the extents return to the same empty box that clearDirect sets.
  if (ext.isEmpty()) {
    m_extmin.set(1e20, 1e20, 1e20);
    m_extmax.set(-1e20, -1e20, -1e20);
  } else {
    m_extmin = ext.minPoint();
    m_extmax = ext.maxPoint();
  }
  return Acad::eOk;
}

// ---- files ----

namespace {

// When the resolved name is missing and this is a DWG read, the DXF name of the given name is
// tried instead. A missing file returns before anything is cleared, so the database keeps its
// contents.
Acad::ErrorStatus readInto(AcDbDatabase& db, const char* fileName, bool dwgFallback) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::string given = fileName;
  std::string path = platform::resolvePath(given);
  if (!fileExists(path) && dwgFallback) {
    std::string altPath = platform::resolvePath(platform::dxfNameOf(given));
    if (fileExists(altPath)) path = altPath;
  }
  if (!fileExists(path)) {
    platform::transcriptMessage("Cannot open drawing file " + given);
    return Acad::eFileNotFound;
  }
  // Clearing happens before parsing and again after a parse error, so a failed read leaves an
  // empty drawing that still gets its defaults below.
  db.clearDirect();
  std::string error;
  Acad::ErrorStatus es = platform::readDxf(db, path, error);
  if (es != Acad::eOk) {
    platform::transcriptMessage("Cannot read drawing file " + given + ": " + error);
    db.clearDirect();
  }
  db.ensureDefaults();
  // The file name is set only on success, and to the name as given rather than the resolved path.
  if (es == Acad::eOk) db.setFilenameDirect(given);
  return es;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::readDwgFile(const char* fileName, int, bool, const char*) {
  return readInto(*this, fileName, true);
}

Acad::ErrorStatus AcDbDatabase::dxfIn(const char* fileName, const char*) { return readInto(*this, fileName, false); }

Acad::ErrorStatus AcDbDatabase::saveAs(const char* fileName) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  // saveAs writes under the DXF name and records that name on success, while dxfOut writes the
  // name as given and leaves m_filename unchanged.
  std::string name = platform::dxfNameOf(fileName);
  Acad::ErrorStatus es = platform::writeDxf(*this, name);
  if (es == Acad::eOk) m_filename = name;
  return es;
}

Acad::ErrorStatus AcDbDatabase::dxfOut(const char* fileName, int, bool) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  return platform::writeDxf(*this, fileName);
}

Acad::ErrorStatus AcDbDatabase::getFilename(const char*& name) const {
  name = m_filename.c_str();
  return Acad::eOk;
}

// ---- insert ----

namespace {

// A record or block whose name already exists in the target is reused rather than copied.
struct Inserter {
  AcDbDatabase& to;
  AcDbDatabase& from;
  std::vector<std::string> blockStack;  // block names being copied (a block may not hold itself)

  template <class Record>
  AcDbObjectId mapRecord(AcDbObjectId srcId, AcDbObjectId tableId) {
    auto* src = objectAs<Record>(srcId);
    auto* table = objectAs<AcDbSymbolTable>(tableId);
    // A null id, a missing record or a missing table gives a null id.
    if (!src || !table) return AcDbObjectId();
    if (AcDbStub* s = table->findStub(src->name(), false)) return AcDbObjectId(s);
    auto* copy = Record::cast(src->clone());
    if (!copy) return AcDbObjectId();
    copy->setNameDirect(src->name());
    AcDbStub* s = to.addObjectDirect(copy, tableId);
    table->addRecordDirect(s, src->name());
    if (auto* layer = AcDbLayerTableRecord::cast(copy)) {
      auto* srcLayer = AcDbLayerTableRecord::cast(src);
      // A layer copy also gets its linetype mapped by name, falling back to the target's
      // Continuous when mapping yields nothing.
      layer->setLinetypeDirect(mapRecord<AcDbLinetypeTableRecord>(srcLayer->linetypeObjectId(), to.linetypeTableId()));
      if (layer->linetypeObjectId().isNull()) layer->setLinetypeDirect(to.continuousLinetype());
    }
    return AcDbObjectId(s);
  }

  // Copies the entities of `srcBlock` into `block` of the target.
  void copyEntities(const AcDbBlockTableRecord* srcBlock, AcDbBlockTableRecord* block) {
    // New stubs are collected and appended after the block's existing entities in a single
    // replaceEntitiesDirect call, so existing entities keep their order; erased or non-entity
    // source objects are skipped.
    std::vector<AcDbStub*> fresh;
    for (AcDbStub* s : srcBlock->entityStubs()) {
      const AcDbEntity* e = s->object ? AcDbEntity::cast(s->object) : nullptr;
      if (!e || e->isErased()) continue;
      AcDbObject::FilingScope scope(e);
      auto* copy = AcDbEntity::cast(e->clone());
      if (!copy) continue;
      // A layer or linetype that cannot be mapped sets a null id.
      copy->setLayerDirect(mapRecord<AcDbLayerTableRecord>(e->layerId(), to.layerTableId()));
      copy->setLinetypeDirect(mapRecord<AcDbLinetypeTableRecord>(e->linetypeId(), to.linetypeTableId()));
      if (auto* text = AcDbText::cast(copy)) {
        AcDbObject::FilingScope ts(text);
        text->setTextStyle(mapRecord<AcDbTextStyleTableRecord>(AcDbText::cast(e)->textStyle(), to.textStyleTableId()));
      }
      if (auto* ref = AcDbBlockReference::cast(copy)) {
        AcDbObject::FilingScope rs(ref);
        ref->setBlockTableRecord(mapBlock(AcDbBlockReference::cast(e)->blockTableRecord()));
      }
      copy->setDatabaseDefaults(&to);
      AcDbStub* ns = to.addObjectDirect(copy, block->objectId());
      fresh.push_back(ns);
    }
    std::vector<AcDbStub*> all = block->entityStubs();
    all.insert(all.end(), fresh.begin(), fresh.end());
    block->replaceEntitiesDirect(std::move(all));
  }

  // The new block is added to the target table before its entities are copied, so a reference
  // inside those entities finds it by name instead of copying it again.
  AcDbObjectId mapBlock(AcDbObjectId srcId) {
    auto* src = objectAs<AcDbBlockTableRecord>(srcId);
    auto* table = objectAs<AcDbBlockTable>(to.blockTableId());
    if (!src || !table) return AcDbObjectId();
    if (AcDbStub* s = table->findStub(src->name(), false)) return AcDbObjectId(s);
    if (std::find(blockStack.begin(), blockStack.end(), src->name()) != blockStack.end()) return AcDbObjectId();
    auto* block = new AcDbBlockTableRecord();
    block->setNameDirect(src->name());
    AcDbStub* s = to.addObjectDirect(block, to.blockTableId());
    table->addRecordDirect(s, src->name());
    {
      AcDbObject::FilingScope scope(block);
      block->setOrigin(src->origin());
    }
    blockStack.push_back(src->name());
    copyEntities(src, block);
    blockStack.pop_back();
    return AcDbObjectId(s);
  }
};

}  // namespace

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const char* blockName, AcDbDatabase* source, bool) {
  // The source must be another database, and the name must be valid and not start with '*', so
  // names like model and paper space are refused.
  if (!source || source == this) return Acad::eInvalidInput;
  if (!acdbIsValidSymbolName(blockName) || blockName[0] == '*') return Acad::eInvalidInput;
  auto* table = objectAs<AcDbBlockTable>(m_blockTable);
  auto* srcModel = objectAs<AcDbBlockTableRecord>(source->modelSpaceId());
  if (!table || !srcModel) return Acad::eNoDatabase;
  AcDbBlockTableRecord* block;
  if (AcDbStub* s = table->findStub(blockName, false)) {
    block = AcDbBlockTableRecord::cast(s->object);
    // A block defined again gets the new contents; references to it stay.
    for (AcDbStub* es : block->entityStubs())
      if (es->object) es->object->setErasedDirect(true);
    block->replaceEntitiesDirect({});
  } else {
    block = new AcDbBlockTableRecord();
    block->setNameDirect(blockName);
    AcDbStub* ns = addObjectDirect(block, m_blockTable);
    table->addRecordDirect(ns, blockName);
  }
  {
    AcDbObject::FilingScope scope(block);
    // The block origin becomes the source's insertion base.
    block->setOrigin(source->insbase());
  }
  Inserter ins{*this, *source, {blockName}};
  ins.copyEntities(srcModel, block);
  blockId = block->objectId();
  return Acad::eOk;
}

// ---- application services ----

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
  // When no working database is set and no close is in effect, the current drawing, built as a
  // default drawing if missing, becomes the working one. After closeCurrentDrawing this returns
  // null until a database is set again.
  DrawingState& st = state();
  if (!st.working && !st.closed) {
    if (!st.current) st.current = new AcDbDatabase(true);
    st.working = st.current;
  }
  return st.working;
}

void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) {
  DrawingState& st = state();
  // Setting null does not set closed, so the next workingDatabase falls back to the current
  // drawing or builds one.
  st.working = db;
  if (db) st.closed = false;
}

Acad::ErrorStatus AcDbHostApplicationServices::findFile(char* fileOut, int bufferLength, const char* fileName,
                                                        AcDbDatabase*, FindFileHint) {
  if (!fileOut || bufferLength <= 0 || !fileName) return Acad::eInvalidInput;
  std::string found = platform::findSupportFile(fileName);
  if (found.empty()) return Acad::eFileNotFound;
  // The buffer must hold the path and its terminating zero; a 10-character path needs at least 11.
  // When it is too short, fileOut is not written.
  if (found.size() + 1 > static_cast<size_t>(bufferLength)) return Acad::eInvalidInput;
  std::memcpy(fileOut, found.c_str(), found.size() + 1);
  return Acad::eOk;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
  static AcDbHostApplicationServices services;
  return &services;
}

namespace platform {

AcDbDatabase* currentDrawing() {
  // workingDatabase runs first so a current drawing exists unless closed; the value returned is
  // current, which may differ from the working database.
  acdbHostApplicationServices()->workingDatabase();
  return state().current;
}

void setCurrentDrawing(AcDbDatabase* db) {
  DrawingState& st = state();
  AcDbDatabase* old = st.current;
  // A null db gets a new default drawing. The old drawing is deleted only after both slots point
  // at the new one, and never when it is the same database.
  if (!db) db = new AcDbDatabase(true);
  st.current = db;
  st.working = db;
  st.closed = false;
  if (old && old != db) delete old;
}

void closeCurrentDrawing() {
  DrawingState& st = state();
  AcDbDatabase* old = st.current;
  st.current = nullptr;
  st.working = nullptr;
  st.closed = true;
  // The slots are cleared before the delete, so the destructor finds nothing to reset, and closed
  // stops workingDatabase from building a replacement.
  delete old;
}

std::string findSupportFile(std::string_view name) {
  if (name.empty()) return "";
  std::string given(name);
  // A slash, a backslash or a drive colon at index 1, as in "C:x.dwg", marks a path, which gets no
  // folder search.
  bool hasFolder = given.find('/') != std::string::npos || given.find('\\') != std::string::npos ||
                   (given.size() > 1 && given[1] == ':');
  std::string direct = platform::resolvePath(given);
  if (fileExists(direct)) return direct;
  if (hasFolder) return "";
  std::string install = installFolder();
  // A bare name is tried under install/lib, install/dwg and install, then under a relative lib
  // folder; the first file found wins, and no match gives an empty string.
  for (const std::string& dir : {install + "/lib", install + "/dwg", install, std::string("lib")}) {
    std::string p = platform::resolvePath(dir + "/" + given);
    if (fileExists(p)) return p;
  }
  return "";
}

// Returns a copy, so databases created or destroyed later do not change the vector a caller holds.
std::vector<AcDbDatabase*> liveDatabases() { return state().live; }

AcDbDatabase* databaseBySerial(long serial) {
  // A serial of a destroyed database finds nothing, because serials are never reused.
  for (AcDbDatabase* db : state().live)
    if (db->serial() == serial) return db;
  return nullptr;
}

}  // namespace platform
