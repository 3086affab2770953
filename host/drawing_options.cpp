// The drawing options of cadhost, on the working drawing of the platform.
#include "drawing_options.h"

#include "arx/dbdatabase.h"
#include "arx/dxffile.h"

bool openDrawing(const std::string& path, std::string& error) {
  // The database is deleted here only when the read fails; on success it goes to
  // platform::setCurrentDrawing and is not deleted here.
  auto* db = new AcDbDatabase(false);
  Acad::ErrorStatus es = db->readDwgFile(path.c_str());
  if (es != Acad::eOk) {
    delete db;
    error = "cannot open drawing " + path + " (" + acadErrorStatusText(es) + ")";
    return false;
  }
  platform::setCurrentDrawing(db);
  return true;
}

namespace {

// Gives the working database, or null with `error` set to `what` plus the reason, e.g. "cannot
// save a.dwg: no drawing is open".
AcDbDatabase* drawingFor(const std::string& what, std::string& error) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) error = what + ": no drawing is open";
  return db;
}

}  // namespace

bool drawingToSave(const std::string& path, DrawingFile& file, std::string& error) {
  AcDbDatabase* db = drawingFor("cannot save " + path, error);
  if (!db) return false;
  // As the drawing's saveAs names it.
  file.path = platform::dxfNameOf(path);
  // Only made in memory here; nothing reaches the disk until writeDrawingFile is called with this
  // file.
  file.content = platform::writeDxfToString(*db);
  file.svg = false;
  return true;
}

bool svgToExport(const std::string& path, double scale, DrawingFile& file, std::string& error) {
  AcDbDatabase* db = drawingFor("cannot write " + path, error);
  if (!db) return false;
  platform::SvgOptions options;
  options.plotScale = scale;
  file.path = path;
  file.content = platform::svgOfModelSpace(*db, options);
  file.svg = true;
  return true;
}

bool writeDrawingFile(const DrawingFile& file, std::string& error) {
  Acad::ErrorStatus es = platform::writeMadeFile(file.path, file.content, file.svg);
  if (es == Acad::eOk) return true;
  // The svg flag picks the wording, e.g. "cannot write out.svg (…)" for an SVG and "cannot save
  // drawing a.dxf (…)" for a drawing.
  error = (file.svg ? "cannot write " : "cannot save drawing ") + file.path + " (" + acadErrorStatusText(es) + ")";
  return false;
}
