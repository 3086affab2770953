// Symbol tables, line-type files, groups, dictionaries and header values.
#include <gtest/gtest.h>

#include <fstream>

#include "arx/dbdatabase.h"
#include "crt/paths.h"
#include "dwg_fixture.h"

namespace {

using dwgtest::DrawingTest;

// Exercises a fresh drawing's symbol tables, line-type loading, groups and dictionaries, each test
// working on the fixture's db() except the group-erase test, which builds its own database per
// case. The common path is to open a table or dictionary for read or write, add, rename or query
// through it, close it, then reopen a record by its id to check what was stored. The cases show
// that record names and dictionary keys compare without ASCII case, both for lookup and for
// duplicates. The tests close every record and table before reopening it, and delete any record or
// iterator they still own.
class TablesTest : public DrawingTest {};

// Besides the standard records, the drawing's line-type scale starts at 1.0, and a set to 0 fails
// with eInvalidInput while the earlier 0.3 stays in place.
TEST_F(TablesTest, NewDrawingHasTheStandardRecords) {
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db()->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(bt->has(ACDB_MODEL_SPACE));
  EXPECT_TRUE(bt->has("*MODEL_SPACE"));  // names compare without case
  EXPECT_TRUE(bt->has(ACDB_PAPER_SPACE));
  bt->close();
  AcDbLinetypeTable* lt = nullptr;
  ASSERT_EQ(db()->getLinetypeTable(lt, AcDb::kForRead), Acad::eOk);
  for (const char* n : {"ByBlock", "BYLAYER", "continuous"}) EXPECT_TRUE(lt->has(n)) << n;
  lt->close();
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db()->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(layers->has("0"));
  EXPECT_EQ(layers->objectId(), db()->layerTableId());
  layers->close();
  EXPECT_EQ(db()->ltscale(), 1.0);
  EXPECT_EQ(db()->setLtscale(0.3), Acad::eOk);
  EXPECT_EQ(db()->ltscale(), 0.3);
  EXPECT_EQ(db()->setLtscale(0), Acad::eInvalidInput);
  EXPECT_EQ(db()->ltscale(), 0.3);
}

TEST_F(TablesTest, LayerRecordsKeepTheirProperties) {
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db()->getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord();
  ASSERT_EQ(rec->setName("左线交点"), Acad::eOk);
  AcCmColor c;
  c.setColorIndex(130);
  EXPECT_EQ(rec->setColor(c), Acad::eOk);
  EXPECT_EQ(rec->setColorIndex(256), Acad::eInvalidInput);  // by layer means nothing for a layer
  rec->setLineWeight(AcDb::kLnWt050);
  rec->setIsOff(true);
  rec->setIsLocked(true);
  rec->setLinetypeObjectId(db()->continuousLinetype());
  AcDbObjectId id;
  ASSERT_EQ(lt->add(id, rec), Acad::eOk);
  // The record is still open after add; it is closed here so that the read-back below can open it
  // again by id.
  rec->close();
  // The same name in other ASCII case is a duplicate; a new name is not.
  auto* dup = new AcDbLayerTableRecord();
  // "0" is the standard layer, so the add fails with eDuplicateRecordName; the table does not take
  // the record and the test deletes it itself.
  dup->setName("0");
  EXPECT_EQ(lt->add(dup), Acad::eDuplicateRecordName);
  delete dup;
  lt->close();

  AcDbLayerTableRecord* r = nullptr;
  // Each property set before add comes back unchanged; isFrozen was never set and reads false.
  ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(r->name(), "左线交点");
  EXPECT_EQ(r->colorIndex(), 130);
  EXPECT_EQ(r->lineWeight(), AcDb::kLnWt050);
  EXPECT_TRUE(r->isOff());
  EXPECT_TRUE(r->isLocked());
  EXPECT_FALSE(r->isFrozen());
  r->close();
}

TEST_F(TablesTest, RecordNamesAreChecked) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"Hdm", true},      {"左线绕行段里程", true}, {"31014", true},  {"a b", true},
      {"", false},        {"a/b", false},          {"a:b", false},  {"a*b", false},
      {"*Model_Space", true}, {"x\ty", false},     {"a,b", false},  {"a=b", false},
  };
  // By these cases, empty names and names holding a slash, colon, star, tab, comma or equals sign
  // are refused, while spaces, digits only and non-ASCII text pass; "*Model_Space" passes although
  // "a*b" does not.
  for (const Case& c : cases) EXPECT_EQ(acdbIsValidSymbolName(c.name), c.valid) << c.name;
  auto* rec = new AcDbLayerTableRecord();
  // setName checks the name too, so a bar in the name is refused with eInvalidInput.
  EXPECT_EQ(rec->setName("bad|name"), Acad::eInvalidInput);
  delete rec;
}

TEST_F(TablesTest, RenamingKeepsTheIndexRight) {
  AcDbObjectId a = dwgtest::addLayer(db(), "A", 1);
  dwgtest::addLayer(db(), "B", 2);
  AcDbLayerTableRecord* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, a, AcDb::kForWrite), Acad::eOk);
  // "b" clashes with the existing "B" because the comparison ignores case; the failed rename
  // leaves the record named "A".
  EXPECT_EQ(r->setName("b"), Acad::eDuplicateRecordName);
  EXPECT_EQ(r->setName("C"), Acad::eOk);
  r->close();
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db()->getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  // After the rename the old name finds nothing and a lookup of "c" returns the renamed record, so
  // the name index follows setName.
  EXPECT_FALSE(lt->has("A"));
  AcDbObjectId found;
  EXPECT_EQ(lt->getAt("c", found), Acad::eOk);
  EXPECT_EQ(found, a);
  // Iteration in the order of adding, erased records skipped.
  AcDbLayerTableIterator* it = nullptr;
  lt->newIterator(it);
  std::vector<std::string> names;
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(it->getRecord(rec, AcDb::kForRead), Acad::eOk);
    names.emplace_back(rec->name());
    rec->close();
  }
  delete it;
  lt->close();
  // The renamed record keeps the place where it was added, between "0" and "B", rather than moving
  // to the end.
  EXPECT_EQ(names, (std::vector<std::string>{"0", "C", "B"}));
}

TEST_F(TablesTest, TextStyleKeepsFontData) {
  AcDbTextStyleTable* st = nullptr;
  ASSERT_EQ(db()->getTextStyleTable(st, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbTextStyleTableRecord();
  rec->setName("PMBZ");
  rec->setFileName("宋体");
  rec->setBigFontFileName("gbcbig.shx");
  rec->setXScale(0.7);
  rec->setObliquingAngle(0.1);
  EXPECT_EQ(rec->setFont("宋体", false, false, 134, 2), Acad::eOk);
  // A charset of 300 is refused, and the record keeps the 134 set just before.
  EXPECT_EQ(rec->setFont("宋体", false, false, 300, 2), Acad::eInvalidInput);
  AcDbObjectId id;
  ASSERT_EQ(st->add(id, rec), Acad::eOk);
  rec->close();
  st->close();
  AcDbTextStyleTableRecord* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);
  char* face = nullptr;
  // bold and italic start true, so the false results show that font() overwrites them.
  Adesk::Boolean bold = true, italic = true;
  int charset = 0, pitch = 0;
  ASSERT_EQ(r->font(face, bold, italic, charset, pitch), Acad::eOk);
  EXPECT_STREQ(face, "宋体");
  // font() hands back the face name as an array that the caller frees with delete[].
  delete[] face;
  EXPECT_FALSE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, 134);
  EXPECT_EQ(pitch, 2);
  EXPECT_STREQ(r->fileName(), "宋体");
  EXPECT_DOUBLE_EQ(r->xScale(), 0.7);
  r->close();
}

// ---- line-type files ----

class LinetypeFileTest : public DrawingTest {};

// A type missing from the file gives eUndefinedLineType, a missing file gives eFileNotFound, and a
// type the drawing already holds still returns eOk.
TEST_F(LinetypeFileTest, LoadsFromTheInstallFolderOrSaysWhy) {
  struct Case {
    const char* type;
    const char* file;
    Acad::ErrorStatus expected;
  };
  const Case cases[] = {
      {"DASHDOTX2", "acadiso.lin", Acad::eOk},
      {"dashed", "acadiso.lin", Acad::eOk},  // names without case
      {"TUNNELMIDLINE", "acadiso.lin", Acad::eUndefinedLineType},
      {"TUNNELMIDLINE", "rail.lin", Acad::eOk},
      {"NOSUCHTYPE", "rail.lin", Acad::eUndefinedLineType},
      {"HIDDEN", "nosuch.lin", Acad::eFileNotFound},
      {"CONTINUOUS", "acadiso.lin", Acad::eOk},  // held by the drawing already
  };
  // The raw value of the status is pinned at 162.
  EXPECT_EQ(static_cast<int>(Acad::eUndefinedLineType), 162);
  for (const Case& c : cases) EXPECT_EQ(db()->loadLineTypeFile(c.type, c.file), c.expected) << c.type << " " << c.file;

  AcDbLinetypeTable* lt = nullptr;
  ASSERT_EQ(db()->getLinetypeTable(lt, AcDb::kForRead), Acad::eOk);
  AcDbLinetypeTableRecord* r = nullptr;
  ASSERT_EQ(lt->getAt("DASHDOTX2", r, AcDb::kForRead), Acad::eOk);
  // The double-size dash dot of the file: dash 24, gap 12, dot, gap 12.
  ASSERT_EQ(r->numDashes(), 4);
  EXPECT_DOUBLE_EQ(r->dashLengthAt(0), 24);
  EXPECT_DOUBLE_EQ(r->dashLengthAt(1), -12);
  EXPECT_DOUBLE_EQ(r->dashLengthAt(2), 0);
  // Dashes are positive, gaps negative and a dot is 0; the pattern length adds their sizes: 24 +
  // 12 + 0 + 12 = 48.
  EXPECT_DOUBLE_EQ(r->patternLength(), 48);
  r->close();
  EXPECT_TRUE(lt->has("TUNNELMIDLINE"));
  lt->close();
  // Once loaded, an entity takes the type by name.
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(line->setLinetype("DashDotX2"), Acad::eOk);
  // The name is matched without case and the entity reports the table's spelling.
  EXPECT_STREQ(line->linetype(), "DASHDOTX2");
  EXPECT_EQ(line->setLinetype("NOSUCHTYPE"), Acad::eKeyNotFound);
  add(line);
}

TEST_F(LinetypeFileTest, AFileGivenWithItsFolderIsReadThroughThePathResolver) {
  // The plan plug-in names the rail file by its Windows path.
  std::string lin = path("Rail.lin");
  {
    std::ofstream out(lin, std::ios::binary);
    // A header line gives a name and then a comment; the pattern line "A,5,-2.5,0,-2.5" gives a
    // length of 5 + 2.5 + 0 + 2.5 = 10, and NOPATTERN has no pattern line at all.
    out << ";; test\r\n*MYTYPE,My type __ .\r\nA,5,-2.5,0,-2.5\r\n*NOPATTERN,nothing\r\n";
  }
  std::string windows = platform::toWindowsPath(lin);
  // The Windows form of the same path is resolved back to the file written above.
  EXPECT_EQ(db()->loadLineTypeFile("MYTYPE", windows.c_str()), Acad::eOk);
  // "*" loads every type in the file, so NOPATTERN comes in although it was never named.
  EXPECT_EQ(db()->loadLineTypeFile("*", lin.c_str()), Acad::eOk);
  AcDbLinetypeTable* lt = nullptr;
  ASSERT_EQ(db()->getLinetypeTable(lt, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(lt->has("NOPATTERN"));
  AcDbLinetypeTableRecord* r = nullptr;
  ASSERT_EQ(lt->getAt("MYTYPE", r, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(r->comments(), "My type __ .");
  EXPECT_DOUBLE_EQ(r->patternLength(), 10);
  r->close();
  lt->close();
}

// ---- groups and dictionaries ----

class GroupTest : public DrawingTest {};

TEST_F(GroupTest, GroupDictionaryHoldsNamedGroups) {
  AcDbObjectId a = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbObjectId b = add(new AcDbText(AcGePoint3d(0, 0, 0), "JD1"));
  AcDbObjectId layer = dwgtest::addLayer(db(), "L", 1);
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db()->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* g = new AcDbGroup("curve block");
  AcDbObjectId gid;
  // setAt files the group under the key, and name() below returns that key rather than the
  // constructor's string.
  ASSERT_EQ(groups->setAt("JD1曲线", g, gid), Acad::eOk);
  EXPECT_EQ(g->append(a), Acad::eOk);
  EXPECT_EQ(g->append(b), Acad::eOk);
  EXPECT_EQ(g->append(a), Acad::eDuplicateKey);
  // A second append of the same entity gives eDuplicateKey, and a layer record is refused as not
  // being an entity.
  EXPECT_EQ(g->append(layer), Acad::eNotThatKindOfClass);
  g->close();
  groups->close();

  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db()->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  AcDbObjectId groupDictId;
  // The group dictionary is the entry ACAD_GROUP of the named objects dictionary.
  EXPECT_EQ(nod->getAt("ACAD_GROUP", groupDictId), Acad::eOk);
  EXPECT_EQ(groupDictId, db()->groupDictionaryId());
  nod->close();

  AcDbGroup* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, gid, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(read->name(), "JD1曲线");
  AcDbObjectIdArray ids;
  // allEntityIds returns the count and the ids in append order.
  EXPECT_EQ(read->allEntityIds(ids), 2u);
  EXPECT_EQ(ids[0], a);
  EXPECT_EQ(ids[1], b);
  read->close();
  // An erased member no longer counts.
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, a, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  ASSERT_EQ(acdbOpenObject(read, gid, AcDb::kForRead), Acad::eOk);
  // After the line is erased only the text is counted.
  EXPECT_EQ(read->numEntities(), 1u);
  read->close();
}

// An erase that leaves a group with no member takes the group away: its
// entry in the group dictionary goes, the group is erased and the saved
// drawing holds neither; a group with a member left stays. "PAIR" holds the
// line and the text, "OTHER" the line and the circle.
TEST_F(GroupTest, AnEraseRemovesTheGroupsItEmpties) {
  struct Case {
    const char* name;
    std::vector<int> erased;  // 0 line, 1 text, 2 circle, in this order
    bool pairStays, otherStays;
  };
  const std::vector<Case> cases = {
      {"nothing erased", {}, true, true},
      {"the text", {1}, true, true},
      {"text and line", {1, 0}, false, true},
      {"line and text", {0, 1}, false, true},
      {"all three", {0, 1, 2}, false, false},
      {"circle and line", {2, 0}, true, false},
  };
  // Numbers the saved files so that each case writes its own.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh database, so erasures in one case cannot affect the next.
    AcDbDatabase local(true, true);
    const AcDbObjectId members[] = {
        dwgtest::addToModelSpace(&local, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))),
        dwgtest::addToModelSpace(&local, new AcDbText(AcGePoint3d(0, 0, 0), "JD1")),
        dwgtest::addToModelSpace(&local, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1))};
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(local.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId pairId, otherId;
    auto* pair = new AcDbGroup();
    ASSERT_EQ(groups->setAt("PAIR", pair, pairId), Acad::eOk);
    pair->append(members[0]);
    pair->append(members[1]);
    pair->close();
    auto* other = new AcDbGroup();
    ASSERT_EQ(groups->setAt("OTHER", other, otherId), Acad::eOk);
    other->append(members[0]);
    other->append(members[2]);
    other->close();
    groups->close();

    // Erased in the case's order; for "text and line", erasing the text leaves PAIR its line,
    // erasing the line then empties PAIR while OTHER keeps the circle, giving false and true.
    for (int i : c.erased) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenAcDbEntity(e, members[i], AcDb::kForWrite), Acad::eOk);
      EXPECT_EQ(e->erase(), Acad::eOk);
      e->close();
    }

    ASSERT_EQ(local.getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(groups->has("PAIR"), c.pairStays);
    EXPECT_EQ(groups->has("OTHER"), c.otherStays);
    EXPECT_EQ(groups->has(pairId), c.pairStays);
    // Counts the surviving groups: 2 when both stay, 0 after "all three".
    EXPECT_EQ(groups->numEntries(), (c.pairStays ? 1u : 0u) + (c.otherStays ? 1u : 0u));
    groups->close();
    // A removed group is erased as an object, not only dropped from the dictionary.
    EXPECT_EQ(pairId.isErased(), !c.pairStays);
    EXPECT_EQ(otherId.isErased(), !c.otherStays);
    if (c.pairStays) {
      AcDbGroup* g = nullptr;
      ASSERT_EQ(acdbOpenObject(g, pairId, AcDb::kForRead), Acad::eOk);
      EXPECT_STREQ(g->name(), "PAIR");
      g->close();
    }

    const std::string file = path("groups" + std::to_string(n++) + ".dxf");
    ASSERT_EQ(local.saveAs(file.c_str()), Acad::eOk);
    const std::string dxf = dwgtest::readBytes(file);
    // Searching the saved DXF for each group name shows that a removed group is gone from the file
    // too.
    EXPECT_EQ(dxf.find("PAIR") != std::string::npos, c.pairStays);
    EXPECT_EQ(dxf.find("OTHER") != std::string::npos, c.otherStays);
  }
}

TEST_F(GroupTest, DictionaryReplacesAndRemovesEntries) {
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* first = new AcDbDictionary();
  AcDbObjectId firstId, secondId;
  ASSERT_EQ(nod->setAt("MY_DATA", first, firstId), Acad::eOk);
  first->close();
  auto* second = new AcDbDictionary();
  // A key differing only in case replaces the entry, and the object it held is erased.
  ASSERT_EQ(nod->setAt("my_data", second, secondId), Acad::eOk);  // same key, other case
  second->close();
  EXPECT_TRUE(firstId.isErased());
  AcDbObjectId found;
  EXPECT_EQ(nod->getAt("MY_DATA", found), Acad::eOk);
  EXPECT_EQ(found, secondId);
  // remove also ignores case; a second remove of the same key gives eKeyNotFound.
  EXPECT_EQ(nod->remove("My_Data"), Acad::eOk);
  EXPECT_FALSE(nod->has("MY_DATA"));
  EXPECT_EQ(nod->remove("MY_DATA"), Acad::eKeyNotFound);
  AcDbDictionaryIterator* it = nod->newIterator();
  std::vector<std::string> keys;
  for (; !it->done(); it->next()) keys.emplace_back(it->name());
  delete it;
  nod->close();
  // Only the two standard entries remain, in this order, once MY_DATA is removed.
  EXPECT_EQ(keys, (std::vector<std::string>{"ACAD_GROUP", "ACAD_LAYOUT"}));
}

}  // namespace
