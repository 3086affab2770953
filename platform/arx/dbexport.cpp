// Drawings exported for viewing: a DXF with plain entities only, and an SVG of
// model space written to a file (svgexport.cpp draws it).
#include "arx/dxffile.h"

namespace platform {

Acad::ErrorStatus exportViewDxf(AcDbDatabase& db, const std::string& path) {
  DxfWriteOptions opt;
  opt.explodeCustom = true;
  return writeDxf(db, path, opt);
}

Acad::ErrorStatus exportSvg(AcDbDatabase& db, const std::string& path, const SvgOptions& options) {
  return writeMadeFile(path, svgOfModelSpace(db, options), true);
}

}  // namespace platform
