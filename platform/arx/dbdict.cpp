/*
 * Implements a keyed dictionary of owned objects with its iterator, groups that list entity ids,
 * and layouts. The dictionary keeps a vector of key and stub pairs in the order they were set.
 * Each lookup is a linear scan through sameKey, and most reads pass over entries whose object is
 * missing or erased. setAt and the remove methods need the dictionary open for write, while getAt
 * opens the found object through acdbOpenObject. A group has no name field: it finds its name by
 * searching its owner dictionary for its own stub. Each class files its own fields after
 * AcDbObject's and reads them back in the same order.
 */
#include "arx/dbdict.h"

#include <algorithm>
#include <cstring>

#include "arx/dbdatabase.h"
#include "arx/dbstub.h"

namespace {

// Only ASCII a–z are folded to upper case, so other bytes, non-ASCII ones included, must match
// exactly. "Layout1" matches "LAYOUT1", but keys of different length are rejected before any byte
// is compared.
bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// A stub is live only when it is non-null, has a loaded object, and that object is not erased. A
// stub with no object counts as erased everywhere this is used.
bool liveStub(const AcDbStub* s) { return s && s->object && !s->object->isErased(); }

}  // namespace

// ---- AcDbDictionary ----

AcDbDictionary::AcDbDictionary() = default;
AcDbDictionary::~AcDbDictionary() = default;

// Returns the index of the first entry whose key matches, or -1 for a null key or no match. With
// skipErased false, an entry whose object is erased still matches, which lets setAt replace it
// rather than append a second entry with the same key.
long AcDbDictionary::find(const char* key, bool skipErased) const {
  if (!key) return -1;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (!sameKey(m_entries[i].key, key)) continue;
    if (skipErased && !liveStub(m_entries[i].stub)) continue;
    return static_cast<long>(i);
  }
  return -1;
}

// Because find skips erased entries, a key whose only entry holds an erased object gives
// eKeyNotFound.
Acad::ErrorStatus AcDbDictionary::getAt(const char* key, AcDbObjectId& id) const {
  assertReadEnabled();
  long i = find(key, true);
  if (i < 0) return Acad::eKeyNotFound;
  id = AcDbObjectId(m_entries[static_cast<size_t>(i)].stub);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* key, AcDbObject*& obj, AcDb::OpenMode mode) const {
  // The pointer is nulled first so that it stays null on every failure path.
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(key, id);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(obj, id, mode, false);
}

// The entry is matched by stub identity, not by key, and erased entries are not skipped, so an
// erased object's key can still be returned. The pointer refers to the entry's std::string and
// becomes invalid once setName, remove or setAt change that entry or the vector.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, const char*& name) const {
  assertReadEnabled();
  for (const Entry& e : m_entries)
    if (e.stub == id.stub()) {
      name = e.key.c_str();
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::string& name) const {
  const char* n = nullptr;
  Acad::ErrorStatus es = nameAt(id, n);
  // On failure `name` is left as the caller passed it.
  if (es == Acad::eOk) name = n;
  return es;
}

bool AcDbDictionary::has(const char* key) const { return find(key, true) >= 0; }

// True only when the id's stub is listed here and that stub is live.
bool AcDbDictionary::has(AcDbObjectId id) const {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const Entry& e) { return e.stub == id.stub() && liveStub(e.stub); });
}

// Counts live entries only, so the result can be smaller than entries().size().
Adesk::UInt32 AcDbDictionary::numEntries() const {
  assertReadEnabled();
  return static_cast<Adesk::UInt32>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return liveStub(e.stub); }));
}

// Every check runs before anything changes, so a failing call leaves the dictionary as it was. An
// existing entry under the key is taken out and the new one is appended at the end. Replacing a
// key therefore moves it to the end of iteration order: with entries A, B, C, setAt("a", x) leaves
// B, C, a, and the key keeps the caller's spelling.
Acad::ErrorStatus AcDbDictionary::setAt(const char* key, AcDbObject* value, AcDbObjectId& id) {
  if (!key || !*key) return Acad::eInvalidKey;
  if (!value) return Acad::eNullObjectPointer;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbDatabase* db = database();
  if (!db) return Acad::eNoDatabase;
  if (value->isPersistent() && value->database() != db) return Acad::eWrongDatabase;
  assertWriteEnabled();
  long i = find(key, false);
  if (i >= 0) {
    AcDbStub* old = m_entries[static_cast<size_t>(i)].stub;
    // The old object is not erased when the same object is set again under its key; otherwise
    // setAt would erase the value it is storing.
    if (old && old->object && old->object != value && !old->object->isErased()) {
      old->object->setErasedDirect(true);
    }
    m_entries.erase(m_entries.begin() + i);
  }
  AcDbStub* s;
  // A persistent value keeps its stub and only gets this dictionary as owner. A new value is first
  // added to the database, with this dictionary as its owner.
  if (value->isPersistent()) {
    s = value->stub();
    value->setOwnerDirect(objectId());
  } else {
    s = db->addObjectDirect(value, objectId());
    value->openAs(AcDb::kForWrite);
  }
  m_entries.push_back(Entry{key, s});
  id = AcDbObjectId(s);
  return Acad::eOk;
}

// Appends with no checks: no key validation, no write check, no owner change, and no replacement
// of an entry under the same key. If a key repeats, find returns the first one.
void AcDbDictionary::setAtDirect(const std::string& key, AcDbStub* stub) { m_entries.push_back(Entry{key, stub}); }

Acad::ErrorStatus AcDbDictionary::remove(const char* key) {
  AcDbObjectId id;
  return remove(key, id);
}

// find skips erased entries, so s is non-null here. A key whose object is erased reports
// eKeyNotFound instead.
Acad::ErrorStatus AcDbDictionary::remove(const char* key, AcDbObjectId& id) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  long i = find(key, true);
  if (i < 0) return Acad::eKeyNotFound;
  assertWriteEnabled();
  AcDbStub* s = m_entries[static_cast<size_t>(i)].stub;
  m_entries.erase(m_entries.begin() + i);
  if (s->object) s->object->setOwnerDirect(AcDbObjectId());
  id = AcDbObjectId(s);
  return Acad::eOk;
}

// Matches by stub regardless of erase state, so unlike removing by key this can drop the entry of
// an erased object.
Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].stub == id.stub()) {
      assertWriteEnabled();
      m_entries.erase(m_entries.begin() + static_cast<long>(i));
      if (id.stub()->object) id.stub()->object->setOwnerDirect(AcDbObjectId());
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

// A null oldName falls through to eKeyNotFound. A rename that differs only in letter case finds
// the same entry (j == i), so "abc" to "ABC" succeeds. The entry keeps its position.
Acad::ErrorStatus AcDbDictionary::setName(const char* oldName, const char* newName) {
  if (!newName || !*newName) return Acad::eInvalidKey;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  long i = find(oldName, true);
  if (i < 0) return Acad::eKeyNotFound;
  long j = find(newName, true);
  if (j >= 0 && j != i) return Acad::eDuplicateKey;
  assertWriteEnabled();
  m_entries[static_cast<size_t>(i)].key = newName;
  return Acad::eOk;
}

// The iterator keeps a raw pointer to this dictionary and an index into it. It must not outlive
// the dictionary, and adding or removing entries while iterating can skip or repeat entries.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
  assertReadEnabled();
  return new AcDbDictionaryIterator(this);
}

// Writes the count and then every key and id pair, erased entries included.
Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* f) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(f);
  if (es != Acad::eOk) return es;
  f->writeInt32(static_cast<Adesk::Int32>(m_entries.size()));
  for (const Entry& e : m_entries) {
    f->writeString(e.key.c_str());
    f->writeHardOwnershipId(AcDbObjectId(e.stub));
  }
  return f->filerStatus();
}

// A negative count is rejected before clearing, so the existing entries survive that error.
// Reading stops at the first filer error, and null ids (including handles the database does not
// know) are dropped. The dictionary can therefore end up with fewer than n entries.
Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* f) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(f);
  if (es != Acad::eOk) return es;
  Adesk::Int32 n = 0;
  f->readInt32(&n);
  if (n < 0) return Acad::eFilerError;
  m_entries.clear();
  for (Adesk::Int32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    std::string key;
    AcDbHardOwnershipId id;
    f->readString(key);
    f->readHardOwnershipId(&id);
    if (!id.isNull()) m_entries.push_back(Entry{key, id.stub()});
  }
  return f->filerStatus();
}

// ---- AcDbDictionaryIterator ----

AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* d) : m_dict(d) { skipErased(); }

// Advances past non-live entries. The constructor calls it, so a new iterator already sits on a
// live entry or is done.
void AcDbDictionaryIterator::skipErased() {
  while (m_pos < m_dict->m_entries.size() && !liveStub(m_dict->m_entries[m_pos].stub)) ++m_pos;
}

bool AcDbDictionaryIterator::done() const { return m_pos >= m_dict->m_entries.size(); }

// Returns false both when already done and when the step reaches the end. The usual loop tests
// done() and calls next().
bool AcDbDictionaryIterator::next() {
  if (done()) return false;
  ++m_pos;
  skipErased();
  return !done();
}

// When done, name gives "" and objectId gives a null id instead of reading past the vector.
const char* AcDbDictionaryIterator::name() const { return done() ? "" : m_dict->m_entries[m_pos].key.c_str(); }

AcDbObjectId AcDbDictionaryIterator::objectId() const {
  return done() ? AcDbObjectId() : AcDbObjectId(m_dict->m_entries[m_pos].stub);
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  // When done, this returns eInvalidIndex and obj stays null.
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(obj, objectId(), mode, false);
}

// ---- AcDbGroup ----

void platform::dropGroupsEmptiedBy(const AcDbObject* object) {
  // Only an entity in a database can empty a group; anything else returns at once.
  if (!object || !AcDbEntity::cast(object) || !object->database()) return;
  AcDbStub* dictStub = object->database()->groupDictionaryId().stub();
  AcDbDictionary* groups = dictStub ? AcDbDictionary::cast(dictStub->object) : nullptr;
  if (!groups) return;
  const AcDbObjectId id = object->objectId();
  std::vector<AcDbStub*> emptied;
  for (const auto& e : groups->entries()) {
    const AcDbGroup* g = liveStub(e.stub) ? AcDbGroup::cast(e.stub->object) : nullptr;
    if (!g) continue;
    const auto& members = g->idsDirect();
    // A group is collected only if it lists this id and none of its members is live. The erased
    // entity itself no longer counts as live, so a group whose last live member was this entity
    // qualifies. Group {e1 erased, e2 being erased} is dropped; group {e1, e2 live} stays.
    if (std::find(members.begin(), members.end(), id) == members.end()) continue;
    if (std::none_of(members.begin(), members.end(), [](const AcDbObjectId& m) { return liveStub(m.stub()); }))
      emptied.push_back(e.stub);
  }
  // Groups are collected first and changed afterwards, because remove erases from the vector that
  // the loop walks.
  if (emptied.empty()) return;
  // The dictionary and the groups are changed directly: the erase that
  // empties them is being closed, whoever else has them open.
  AcDbObject::FilingScope scope(groups);
  for (AcDbStub* s : emptied) {
    groups->remove(AcDbObjectId(s));
    // s->object is non-null because only live stubs were collected.
    s->object->setErasedDirect(true);
  }
}

AcDbGroup::AcDbGroup(const char* description, bool selectable)
    : m_description(description ? description : ""), m_selectable(selectable) {}

AcDbGroup::~AcDbGroup() = default;

// Scans the owner dictionary for this group's stub, erased entries included. The result is "" when
// the owner is not a dictionary or does not list the group.
const char* AcDbGroup::name() const {
  AcDbStub* s = ownerId().stub();
  const AcDbDictionary* d = s ? AcDbDictionary::cast(s->object) : nullptr;
  if (!d) return "";
  for (const auto& e : d->entries())
    if (e.stub == stub()) return e.key.c_str();
  return "";
}

Acad::ErrorStatus AcDbGroup::getName(char*& name) const {
  const char* n = this->name();
  // The copy is allocated with new[], so the caller releases it with delete[].
  name = new char[std::strlen(n) + 1];
  std::memcpy(name, n, std::strlen(n) + 1);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::setName(const char* newName) {
  AcDbStub* s = ownerId().stub();
  AcDbDictionary* d = s ? AcDbDictionary::cast(s->object) : nullptr;
  if (!d) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // The dictionary is changed directly: the group is the one being renamed.
  AcDbObject::FilingScope scope(d);
  return d->setName(name(), newName);
}

Acad::ErrorStatus AcDbGroup::setDescription(const char* text) {
  assertWriteEnabled();
  m_description = text ? text : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable) {
  assertWriteEnabled();
  m_selectable = selectable;
  return Acad::eOk;
}

// An unlisted group has name "", whose first char is '\0', so it is not anonymous.
bool AcDbGroup::isAnonymous() const { return name()[0] == '*'; }

// Checks run in order: null id, then a loaded entity, then the database (only when the group has
// one), then a duplicate by id equality.
Acad::ErrorStatus AcDbGroup::checkMember(AcDbObjectId id) const {
  if (id.isNull()) return Acad::eNullObjectId;
  if (!id.stub()->object || !AcDbEntity::cast(id.stub()->object)) return Acad::eNotThatKindOfClass;
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  if (std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end()) return Acad::eDuplicateKey;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) { return insertAt(static_cast<Adesk::UInt32>(m_ids.size()), id); }

// Stops at the first failure without undoing earlier appends. With [a, b (not an entity), c], a
// stays appended, eNotThatKindOfClass is returned, and c is not tried.
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
  for (const AcDbObjectId& id : ids) {
    Acad::ErrorStatus es = append(id);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::prepend(AcDbObjectId id) { return insertAt(0, id); }

Acad::ErrorStatus AcDbGroup::insertAt(Adesk::UInt32 index, AcDbObjectId id) {
  // An index equal to size() is allowed and appends.
  if (index > m_ids.size()) return Acad::eInvalidIndex;
  Acad::ErrorStatus es = checkMember(id);
  if (es != Acad::eOk) return es;
  assertWriteEnabled();
  m_ids.insert(m_ids.begin() + index, id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
  // The lookup runs before the write assertion, so a missing id gives eKeyNotFound whatever the
  // open state.
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eKeyNotFound;
  assertWriteEnabled();
  m_ids.erase(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::removeAt(Adesk::UInt32 index) {
  if (index >= m_ids.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  m_ids.erase(m_ids.begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::clear() {
  assertWriteEnabled();
  m_ids.clear();
  return Acad::eOk;
}

bool AcDbGroup::has(const AcDbEntity* entity) const {
  if (!entity) return false;
  // Erased members still count; only a null id is excluded.
  return std::find(m_ids.begin(), m_ids.end(), entity->objectId()) != m_ids.end() && !entity->objectId().isNull();
}

// m_ids can hold erased ids, which are not counted.
Adesk::UInt32 AcDbGroup::numEntities() const {
  assertReadEnabled();
  return static_cast<Adesk::UInt32>(
      std::count_if(m_ids.begin(), m_ids.end(), [](const AcDbObjectId& id) { return liveStub(id.stub()); }));
}

// Appends to `ids` without clearing it, and returns the number of ids added, not the array size.
Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  assertReadEnabled();
  Adesk::UInt32 n = 0;
  for (const AcDbObjectId& id : m_ids)
    if (liveStub(id.stub())) {
      ids.append(id);
      ++n;
    }
  return n;
}

// The index counts all members, erased ones included, so it can exceed numEntities() - 1.
Acad::ErrorStatus AcDbGroup::getIndex(AcDbObjectId id, Adesk::UInt32& index) const {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eKeyNotFound;
  index = static_cast<Adesk::UInt32>(it - m_ids.begin());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::dwgOutFields(AcDbDwgFiler* f) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(f);
  if (es != Acad::eOk) return es;
  f->writeString(m_description.c_str());
  f->writeBool(m_selectable);
  f->writeInt32(static_cast<Adesk::Int32>(m_ids.size()));
  // Members are filed as hard pointers; the group does not own its entities.
  for (const AcDbObjectId& id : m_ids) f->writeHardPointerId(id);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbGroup::dwgInFields(AcDbDwgFiler* f) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(f);
  if (es != Acad::eOk) return es;
  Adesk::Int32 n = 0;
  // Description and selectable are overwritten before the count is checked, so they change even
  // when the count is rejected.
  f->readString(m_description);
  f->readBool(&m_selectable);
  f->readInt32(&n);
  if (n < 0) return Acad::eFilerError;
  m_ids.clear();
  for (Adesk::Int32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    AcDbHardPointerId id;
    f->readHardPointerId(&id);
    // Null ids are dropped, including ids whose handle the database could not resolve.
    if (!id.isNull()) m_ids.push_back(id);
  }
  return f->filerStatus();
}

// ---- AcDbLayout ----

AcDbLayout::AcDbLayout() = default;

Acad::ErrorStatus AcDbLayout::setLayoutName(const char* name) {
  assertWriteEnabled();
  m_name = name ? name : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId id) {
  assertWriteEnabled();
  m_block = id;
  return Acad::eOk;
}

void AcDbLayout::setTabOrder(int order) {
  assertWriteEnabled();
  m_tabOrder = order;
}

// The order of name, tab order and block must match dwgInFields.
Acad::ErrorStatus AcDbLayout::dwgOutFields(AcDbDwgFiler* f) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(f);
  if (es != Acad::eOk) return es;
  f->writeString(m_name.c_str());
  f->writeInt32(m_tabOrder);
  f->writeSoftPointerId(m_block);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbLayout::dwgInFields(AcDbDwgFiler* f) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(f);
  if (es != Acad::eOk) return es;
  // Tab order and block are read into locals and assigned after all reads, while the name is read
  // in place.
  AcDbSoftPointerId block;
  Adesk::Int32 order = 0;
  f->readString(m_name);
  f->readInt32(&order);
  f->readSoftPointerId(&block);
  m_tabOrder = order;
  m_block = block;
  return f->filerStatus();
}
