#pragma once
// The drawing options of cadhost: --open before the script, --save and
// --export-svg after it. They belong to the drawing database; each returns
// false with the reason in `error` when it cannot do its work.
//
// The files of --save and --export-svg are made while the modules are loaded
// (each custom entity written and drawn by its own class, from the drawing as
// the script left it) and written once they have unloaded, so that a question
// of the unload that was cancelled (the terminal's input had ended) leaves
// them unwritten.

#include <string>

bool openDrawing(const std::string& path, std::string& error);

// A drawing or SVG made, not yet written.
struct DrawingFile {
  std::string path;  // the file it goes to (a .dwg name as its .dxf)
  std::string content;
  bool svg = false;
};
bool drawingToSave(const std::string& path, DrawingFile& file, std::string& error);
// `scale`: the plot scale 1:N of the SVG, 0 for none.
bool svgToExport(const std::string& path, double scale, DrawingFile& file, std::string& error);
// The file takes the place of the one of its name only once written whole.
bool writeDrawingFile(const DrawingFile& file, std::string& error);
