/*
 * Turns entities of a class that is going away into AcDbProxyEntity objects, and turns them back
 * once the class is registered again. proxyObjectsOfClass files each such entity's fields through
 * a TagFiler and records what it draws through a GiRecorder. It stores both in a new proxy,
 * together with the class's names and proxy flags, swaps the proxy into the entity's stub and
 * deletes the entity. The proxy redraws the recorded primitives and hands its tags only to a
 * TagFiler. reviveProxy creates the registered class again and feeds it those tags, and
 * reviveProxies walks every live database for proxies unless the ProxyCount counter says none
 * exist.
 */
#include "arx/dbproxy.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>

#include "arx/dbdatabase.h"
#include "arx/dbpl.h"
#include "arx/dbstub.h"
#include "arx/rxdynlink.h"
#include "win/winpaint.h"
#include "win/transcript.h"

namespace platform {
namespace {
// One counter shared by every ProxyCount; it is atomic, so increments and decrements made from
// different threads keep it exact.
std::atomic<long> g_liveProxies{0};
}  // namespace
ProxyCount::ProxyCount() { ++g_liveProxies; }
// A copy counts as one more live object, so its destructor's decrement stays paired.
ProxyCount::ProxyCount(const ProxyCount&) { ++g_liveProxies; }
ProxyCount::~ProxyCount() { --g_liveProxies; }
long ProxyCount::live() { return g_liveProxies.load(); }
}  // namespace platform

AcDbProxyEntity::AcDbProxyEntity() = default;

// Keeps the identity of the class that was replaced; reviveProxy looks the class up again by the
// class name, and clone passes on all four values.
void AcDbProxyEntity::setOriginal(std::string className, std::string dxfName, std::string appName, int proxyFlags) {
  m_className = std::move(className);
  m_dxfName = std::move(dxfName);
  m_appName = std::move(appName);
  m_proxyFlags = proxyFlags;
}

Adesk::Boolean AcDbProxyEntity::worldDraw(AcGiWorldDraw* wd) {
  // What the original drew, drawn again with its own colours and layers.
  AcGiWorldGeometry& g = wd->geometry();
  // Each primitive sets every trait before it is drawn; layer and line type change only when the
  // primitive holds one, so a null id keeps the one set before.
  AcGiSubEntityTraits& t = wd->subEntityTraits();
  for (const platform::GiPrimitive& p : m_graphics) {
    t.setColor(p.color);
    if (!p.layer.isNull()) t.setLayer(p.layer);
    if (!p.linetype.isNull()) t.setLineType(p.linetype);
    t.setLineWeight(p.lineWeight);
    t.setFillType(p.filled ? kAcGiFillAlways : kAcGiFillNever);
    switch (p.kind) {
      case platform::GiPrimitive::kPolyline: {
        // A polyline with no widths, no nonzero bulge and no closing goes to polyline() as bare
        // points; any of those makes an AcDbPolyline so that bulges, widths and closing are drawn.
        bool plain = p.widths.empty() && !p.closed;
        for (double b : p.bulges) plain = plain && b == 0;
        if (plain) {
          g.polyline(static_cast<Adesk::UInt32>(p.points.size()), p.points.data());
        } else {
          AcDbPolyline pl;
          for (size_t i = 0; i < p.points.size(); ++i) {
            double b = i < p.bulges.size() ? p.bulges[i] : 0;
            // widths holds a start and an end width for each vertex: vertex 2 takes widths[4] and
            // widths[5], and any entry past the end counts as 0.
            double sw = 2 * i < p.widths.size() ? p.widths[2 * i] : 0;
            double ew = 2 * i + 1 < p.widths.size() ? p.widths[2 * i + 1] : 0;
            pl.addVertexAt(static_cast<unsigned>(i), p.points[i].convert2d(), b, sw, ew);
          }
          // The 2D vertices drop z, so the first point's z becomes the elevation of the whole
          // polyline.
          if (!p.points.empty()) pl.setElevation(p.points[0].z);
          pl.setClosed(p.closed);
          g.pline(pl);
        }
        break;
      }
      case platform::GiPrimitive::kPolygon:
        g.polygon(static_cast<Adesk::UInt32>(p.points.size()), p.points.data());
        break;
      case platform::GiPrimitive::kCircle:
        g.circle(p.center, p.radius, p.normal);
        break;
      case platform::GiPrimitive::kArc:
        g.circularArc(p.center, p.radius, p.normal, p.startVector, p.sweep);
        break;
      case platform::GiPrimitive::kText: {
        AcGiTextStyle style;
        style.setTextSize(p.height);
        style.setXScale(p.widthFactor);
        style.setObliquingAngle(p.oblique);
        style.setStyleId(p.textStyle);
        g.text(p.position, p.normal, p.direction, p.text.c_str(), -1, false, style);
        break;
      }
    }
  }
  // Fill is reset after the loop so a filled last primitive does not leave filling on for whatever
  // is drawn next.
  t.setFillType(kAcGiFillNever);
  return true;
}

// Returns eNotApplicable and changes nothing, so a move, rotation or scale leaves the proxy where
// it was.
Acad::ErrorStatus AcDbProxyEntity::transformBy(const AcGeMatrix3d&) {
  // What the fields mean is known only to the missing class.
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  // Base fields come first; only a TagFiler takes the kept tags, and any other filer gets
  // eNotApplicable after the base fields are already written.
  auto* tf = dynamic_cast<platform::TagFiler*>(filer);
  if (!tf) return Acad::eNotApplicable;
  tf->appendTags(m_tags);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  auto* tf = dynamic_cast<platform::TagFiler*>(filer);
  if (!tf) return Acad::eNotApplicable;
  // Every tag left after AcDbEntity's own fields becomes the proxy's data.
  m_tags = tf->takeRemaining();
  return filer->filerStatus();
}

AcRxObject* AcDbProxyEntity::clone() const {
  // The copy made by AcDbEntity::clone is cast to a proxy; the class identity and recorded
  // graphics are then set on it here.
  auto* p = AcDbProxyEntity::cast(AcDbEntity::clone());
  if (p) {
    p->setOriginal(m_className, m_dxfName, m_appName, m_proxyFlags);
    p->m_graphics = m_graphics;
  }
  return p;
}

namespace platform {

namespace {

// Copies layer, line type, colour index, line weight, line-type scale and visibility; used both
// when a proxy is made and when one is revived.
void copyEntityProperties(const AcDbEntity* from, AcDbEntity* to) {
  to->setLayerDirect(from->layerId());
  to->setLinetypeDirect(from->linetypeId());
  to->setColorDirect(from->colorIndex());
  to->setLineWeightDirect(from->lineWeight());
  to->setLinetypeScaleDirect(from->linetypeScale());
  to->setVisibleDirect(from->visibility() == AcDb::kVisible);
}

}  // namespace

// Does nothing for a null class. Only entities that are of cls or derive from it, and are not
// proxies already, are replaced; any other object of the class is reported on stderr and left as
// it is.
void proxyObjectsOfClass(const AcRxClass* cls) {
  if (!cls) return;
  // As the editor ends, nothing files a proxy's data again (what is saved
  // was made before the modules unloaded), and only the pictures of the
  // windows that close last draw one: the fields are not filed, and the
  // graphics are recorded only when those pictures are taken.
  const bool ending = unloadingAtExit();
  const bool keepData = !ending;
  // When the editor ends, graphics are still recorded if a picture folder is set.
  const bool keepGraphics = !ending || !pictureFolder().empty();
  for (AcDbDatabase* db : liveDatabases()) {
    // The stubs are taken as a list first, and the loop replaces objects through that list.
    std::vector<AcDbStub*> stubs = db->allStubs();
    for (AcDbStub* s : stubs) {
      AcDbObject* o = s->object;
      if (!o || AcDbProxyEntity::cast(o) || !o->isKindOf(cls)) continue;
      AcDbEntity* e = AcDbEntity::cast(o);
      if (!e) {
        std::fprintf(stderr, "%s: an object of a class being removed stays without its class\n", o->isA()->name());
        continue;
      }
      auto* proxy = new AcDbProxyEntity();
      AcRxClass* own = o->isA();
      proxy->setOriginal(own->name(), own->dxfName(), own->appName(), own->proxyFlags());
      TagFiler out(AcDb::kFileFiler, db);
      GiRecorder rec(db);
      {
        AcDbObject::FilingScope scope(e);
        if (keepData) e->dwgOutFields(&out);
        if (keepGraphics) rec.drawEntity(e);
      }
      // With keepData off the proxy keeps an empty tag list, and with keepGraphics off it keeps no
      // primitives.
      proxy->setFiledData(out.takeTags());
      proxy->setGraphics(rec.takePrimitives());
      copyEntityProperties(e, proxy);
      // The stub points at the proxy before the original is deleted, so an id built on that stub
      // now reaches the proxy.
      db->replaceObjectDirect(s, proxy);
      delete o;
    }
  }
}

bool reviveProxy(AcDbStub* stub) {
  // Gives false when the stub holds no proxy or the proxy is open.
  auto* proxy = stub && stub->object ? AcDbProxyEntity::cast(stub->object) : nullptr;
  if (!proxy || proxy->openMode() != AcDb::kNotOpen) return false;
  auto* cls = AcRxClass::cast(acrxClassDictionary->at(proxy->originalClassName()));
  // The class must be registered under the original class name and have a constructor.
  if (!cls || !cls->constructor()) return false;
  AcRxObject* made = cls->create();
  AcDbEntity* e = AcDbEntity::cast(made);
  if (!e) {
    delete made;
    return false;
  }
  TagFiler in(proxy->filedData(), AcDb::kFileFiler, stub->database);
  Acad::ErrorStatus es = e->dwgInFields(&in);
  // Reading must both succeed and use every kept tag: with 5 tags kept and 4 read by the class,
  // the entity is dropped and the proxy stays.
  if (es != Acad::eOk || !in.atEnd()) {
    // The class reads its data differently now: the proxy keeps it unchanged.
    static std::set<std::string> told;
    // told is static, so each class name is reported only once while the process runs.
    if (told.insert(proxy->originalClassName()).second)
      transcriptLine(std::string("The data of ") + proxy->originalClassName() +
                     " entities does not fit the loaded class; they stay proxies.");
    delete e;
    return false;
  }
  // Properties come back from the proxy, the new entity takes over the stub, and only then is the
  // proxy deleted.
  copyEntityProperties(proxy, e);
  stub->database->replaceObjectDirect(stub, e);
  delete proxy;
  return true;
}

void reviveProxies() {
  // No proxy in memory: none to look for.
  if (ProxyCount::live() == 0) return;
  // Each class is asked once whether it is a proxy: a save runs this over
  // every object of every open drawing.
  const AcRxClass* proxy = AcDbProxyEntity::desc();
  // Caches only classes found not to be proxies; a proxy's class is not cached, so isDerivedFrom
  // is asked again for each proxy.
  std::vector<const AcRxClass*> others;
  auto isProxy = [&](const AcRxObject* o) {
    const AcRxClass* c = o->isA();
    if (std::find(others.begin(), others.end(), c) != others.end()) return false;
    if (c && c->isDerivedFrom(proxy)) return true;
    others.push_back(c);
    return false;
  };
  for (AcDbDatabase* db : liveDatabases()) {
    std::vector<AcDbStub*> stubs = db->allStubs();
    // A proxy whose class is still missing, or whose data does not fit, stays in place.
    for (AcDbStub* s : stubs)
      if (s->object && isProxy(s->object)) reviveProxy(s);
  }
}

}  // namespace platform
