// Drawings exported for viewing: a DXF with plain entities only, and an SVG of
// model space written to a file (svgexport.cpp draws it).
#include <cerrno>
#include <cstring>
#include <string>

#include "arx/dxffile.h"
#include "crt/textfile.h"
#include "win/transcript.h"

namespace platform {

Acad::ErrorStatus exportViewDxf(AcDbDatabase& db, const std::string& path) {
  DxfWriteOptions opt;
  opt.explodeCustom = true;
  return writeDxf(db, path, opt);
}

Acad::ErrorStatus exportSvg(AcDbDatabase& db, const std::string& path, const SvgOptions& options) {
  // The pieces go to the new file through one buffer as they are made; the
  // file takes the place of the old one once it is written whole.
  const bool written = replaceFileWith(
      path.c_str(),
      [&](int fd) {
        constexpr size_t kBuffer = 256 * 1024;
        std::string buffer;
        buffer.reserve(kBuffer);
        bool ok = true;
        int error = 0;
        auto flush = [&] {
          if (ok && !buffer.empty() && !writeWhole(fd, buffer)) {
            ok = false;
            error = errno;
          }
          buffer.clear();
        };
        writeSvgOfModelSpace(db, options, [&](std::string_view piece) {
          if (buffer.size() + piece.size() > kBuffer) flush();
          if (piece.size() >= kBuffer) {
            if (ok && !writeWhole(fd, piece)) {
              ok = false;
              error = errno;
            }
            return;
          }
          buffer += piece;
        });
        flush();
        if (!ok) errno = error;
        return ok;
      },
      true);
  if (!written) {
    transcriptLine("Cannot write " + path + ": " + std::strerror(errno));
    return Acad::eFileAccessErr;
  }
  return Acad::eOk;
}

}  // namespace platform
