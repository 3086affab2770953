/*
 * Reads survey points from text, drops points at repeated positions and writes a triangulated
 * terrain model as four files in one folder. ParseSurveyText turns lines of three numbers into
 * points, and ReadSurveyFile feeds it a whole file. WriteTerrainFiles checks the triangles against
 * the points, gives them all positive orientation and links neighbours across shared sides through
 * FindNeighbours. It then records one triangle for each point and the point nearest each 100-unit
 * grid cell's centre, serialises points, triangles, grid and a text index, and replaces the old
 * files together.
 */
#include "TerrainFiles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <tuple>

#include "crt/textfile.h"

namespace terrain {
namespace {

// Edge of a square grid cell, in coordinate units.
constexpr double kCell = 100.0;
// Caps rows × cols at 2^27 (about 11585 × 11585) before the grid vectors are allocated.
constexpr double kMaxGridCells = 1 << 27;

// The token is copied so strtod sees a NUL-terminated string. The whole token must be consumed,
// and infinities and NaN are rejected.
bool ParseNumber(std::string_view token, double& value) {
  std::string s(token);
  errno = 0;
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && !s.empty() && std::isfinite(value);
}

// Keeps error messages short: at most 60 characters of the line, then "...".
std::string Shown(std::string_view line) {
  std::string s(line.substr(0, 60));
  if (line.size() > 60) s += "...";
  return s;
}

// Twice the signed area of a, b, c, computed about their mean.
double Orient(const SurveyPoint& a, const SurveyPoint& b, const SurveyPoint& c) {
  // Subtracting the mean keeps large survey coordinates from cancelling. For example, (0,0),
  // (1,0), (0,1) gives 1; collinear points give 0.
  double mx = (a.x + b.x + c.x) / 3.0, my = (a.y + b.y + c.y) / 3.0;
  double ax = a.x - mx, ay = a.y - my, bx = b.x - mx, by = b.y - my, cx = c.x - mx, cy = c.y - my;
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Appends four bytes, least significant first.
void PutInt(std::vector<unsigned char>& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

// Appends the double's raw bits, least significant byte first.
void PutDouble(std::vector<unsigned char>& out, double v) {
  uint64_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

// Neighbours across the edge opposite each vertex, from the shared edges.
bool FindNeighbours(const std::vector<TinTriangle>& triangles, std::vector<int32_t>& neighbours,
                    std::string& error) {
  // One record for each triangle side: k is the vertex facing the side, so neighbours[3t+k] is the
  // triangle across it.
  struct Edge {
    int32_t lo, hi, triangle, k;
    bool forward;  // the triangle runs lo -> hi along it
  };
  std::vector<Edge> edges;
  edges.reserve(triangles.size() * 3);
  for (size_t t = 0; t < triangles.size(); ++t) {
    for (int k = 0; k < 3; ++k) {
      // The side facing vertex k joins the next two vertices in the triangle's order.
      int32_t a = triangles[t].vertex[(k + 1) % 3], b = triangles[t].vertex[(k + 2) % 3];
      edges.push_back({std::min(a, b), std::max(a, b), static_cast<int32_t>(t), k, a < b});
    }
  }
  // Sorting by (lo, hi) puts the copies of one side next to each other; the triangle index makes
  // the order fixed.
  std::sort(edges.begin(), edges.end(), [](const Edge& e, const Edge& f) {
    return std::tie(e.lo, e.hi, e.triangle) < std::tie(f.lo, f.hi, f.triangle);
  });
  // -1 marks a side on the model's outer edge.
  neighbours.assign(triangles.size() * 3, -1);
  for (size_t i = 0; i < edges.size();) {
    size_t j = i;
    while (j < edges.size() && edges[j].lo == edges[i].lo && edges[j].hi == edges[i].hi) ++j;
    const std::string name =
        "edge " + std::to_string(edges[i].lo) + "-" + std::to_string(edges[i].hi);
    // Three or more triangles on one side cannot form a single surface.
    if (j - i > 2) {
      error = name + " belongs to more than two triangles";
      return false;
    }
    if (j - i == 2) {
      const Edge& e = edges[i];
      const Edge& f = edges[i + 1];
      // Every triangle has positive orientation by now, so two neighbours run along their shared
      // side in opposite directions. The same direction means one triangle lies folded over the
      // other.
      if (e.forward == f.forward) {
        error = name + ": triangles " + std::to_string(e.triangle) + " and " +
                std::to_string(f.triangle) + " overlap";
        return false;
      }
      neighbours[e.triangle * 3 + e.k] = f.triangle;
      neighbours[f.triangle * 3 + f.k] = e.triangle;
    }
    i = j;
  }
  return true;
}

}  // namespace

bool ParseSurveyText(std::string_view text, const std::string& name,
                     std::vector<SurveyPoint>& points, std::string& error) {
  points.clear();
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    // A last line with no '\n' is still read. The '\r' check below accepts CRLF text.
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    // Blank lines and lines whose first token starts with '#' are skipped. lineNo still counts
    // them, so messages give file line numbers.
    if (tokens.empty() || tokens[0][0] == '#') continue;
    SurveyPoint p;
    p.line = lineNo;
    // A line needs exactly three numeric tokens; any extra token is an error.
    if (tokens.size() != 3 || !ParseNumber(tokens[0], p.x) || !ParseNumber(tokens[1], p.y) ||
        !ParseNumber(tokens[2], p.z)) {
      error = name + ":" + std::to_string(lineNo) + ": expected three numbers \"x y z\", found \"" +
              Shown(line) + "\"";
      return false;
    }
    points.push_back(p);
  }
  // Text holding only comments or blank lines fails here.
  if (points.empty()) {
    error = name + ": no points";
    return false;
  }
  return true;
}

bool ReadSurveyFile(const std::string& path, std::vector<SurveyPoint>& points, std::string& error) {
  // Binary mode keeps '\r', which the parser removes itself.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  std::string text;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return ParseSurveyText(text, path, points, error);
}

std::vector<std::string> DropDuplicatePoints(std::vector<SurveyPoint>& points) {
  std::vector<size_t> order(points.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Coordinates compare exactly. The stable sort keeps equal points in input order, so each run
  // starts with the earliest.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::tie(points[a].x, points[a].y) < std::tie(points[b].x, points[b].y);
  });
  std::vector<bool> drop(points.size(), false);
  std::vector<std::string> notes;
  // Each run of equal (x, y) keeps its first point (stable sort: the earliest).
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    while (j < order.size() && points[order[j]].x == points[order[i]].x &&
           points[order[j]].y == points[order[i]].y) {
      drop[order[j]] = true;
      const SurveyPoint& kept = points[order[i]];
      const SurveyPoint& gone = points[order[j]];
      notes.push_back("point of line " + std::to_string(gone.line) + " repeats the point of line " +
                      std::to_string(kept.line) + ": dropped");
      ++j;
    }
    i = j;
  }
  // Survivors are compacted in their original order.
  size_t out = 0;
  for (size_t i = 0; i < points.size(); ++i)
    if (!drop[i]) points[out++] = points[i];
  points.resize(out);
  return notes;
}

bool WriteTerrainFiles(const std::string& folder, const std::vector<SurveyPoint>& points,
                       std::vector<TinTriangle> triangles, TerrainSummary* summary,
                       std::string& error) {
  const size_t n = points.size();
  // These bounds keep every point and triangle index, and every 3t+k neighbour slot, within int32.
  if (n == 0 || n > 0x7FFFFFFF || triangles.empty() || triangles.size() > 0x7FFFFFFF / 3) {
    error = "a terrain model needs points and triangles";
    return false;
  }
  for (const SurveyPoint& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      error = "a point has a coordinate that is not a number";
      return false;
    }
  }
  for (size_t t = 0; t < triangles.size(); ++t) {
    TinTriangle& tri = triangles[t];
    for (int32_t v : tri.vertex) {
      if (v < 0 || static_cast<size_t>(v) >= n) {
        error = "triangle " + std::to_string(t) + ": vertex " + std::to_string(v) + " out of range";
        return false;
      }
    }
    double o = Orient(points[tri.vertex[0]], points[tri.vertex[1]], points[tri.vertex[2]]);
    // A zero orientation means the three points are collinear.
    if (o == 0.0) {
      error = "triangle " + std::to_string(t) + " is flat";
      return false;
    }
    // Swapping two vertices flips the orientation, so every triangle ends up positive;
    // FindNeighbours' overlap test relies on this.
    if (o < 0) std::swap(tri.vertex[1], tri.vertex[2]);
  }
  std::vector<int32_t> neighbours;
  if (!FindNeighbours(triangles, neighbours, error)) return false;

  std::vector<int32_t> pointTriangle(n, -1);
  // Walking backwards leaves each point with the lowest-numbered triangle that uses it. -1 remains
  // for a point in no triangle.
  for (size_t t = triangles.size(); t-- > 0;)
    for (int32_t v : triangles[t].vertex) pointTriangle[v] = static_cast<int32_t>(t);

  double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
  for (const SurveyPoint& p : points) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  // Rows run along x and columns along y. A span of 250 gives floor(2.501) + 1 = 3 rows. The 0.001
  // lets a span of 299.9999 count as 300.
  double rowsD = std::floor((xmax - xmin) / kCell + 0.001) + 1.0;
  double colsD = std::floor((ymax - ymin) / kCell + 0.001) + 1.0;
  // The product is checked as a double before casting, so a huge spread cannot overflow int.
  if (!(rowsD * colsD <= kMaxGridCells)) {
    error = "the points spread too far for a 100 m grid";
    return false;
  }
  const int rows = static_cast<int>(rowsD), cols = static_cast<int>(colsD);
  std::vector<int32_t> grid(static_cast<size_t>(rows) * cols, -1);
  std::vector<double> best(grid.size(), 0.0);
  for (size_t i = 0; i < n; ++i) {
    if (pointTriangle[i] < 0) continue;  // a point outside every triangle cannot start a search
    const SurveyPoint& p = points[i];
    // The same 0.001 as the row count, so the largest x falls in the last row and never past it.
    int row = static_cast<int>((p.x - xmin) / kCell + 0.001);
    int col = static_cast<int>((p.y - ymin) / kCell + 0.001);
    size_t cell = static_cast<size_t>(row) * cols + col;
    // Each cell keeps the point nearest its centre; with strict '<', a tie keeps the earlier
    // point.
    double dx = p.x - (xmin + (row + 0.5) * kCell), dy = p.y - (ymin + (col + 0.5) * kCell);
    double d = dx * dx + dy * dy;
    if (grid[cell] < 0 || d < best[cell]) {
      grid[cell] = static_cast<int32_t>(i);
      best[cell] = d;
    }
  }

  char index[200];
  // The index is the point count, then xmin ymin xmax ymax. %.17g is enough digits for the bounds
  // to read back as the same doubles.
  int len = std::snprintf(index, sizeof index, "%zu\r\n%.17g %.17g %.17g %.17g\r\n", n, xmin, ymin,
                          xmax, ymax);

  std::vector<unsigned char> pointBytes;
  pointBytes.reserve(n * 40);
  // 40 bytes a point: x, y, z, its triangle, then three zero ints.
  for (size_t i = 0; i < n; ++i) {
    PutDouble(pointBytes, points[i].x);
    PutDouble(pointBytes, points[i].y);
    PutDouble(pointBytes, points[i].z);
    PutInt(pointBytes, pointTriangle[i]);
    for (int k = 0; k < 3; ++k) PutInt(pointBytes, 0);
  }

  std::vector<unsigned char> triangleBytes;
  triangleBytes.reserve(triangles.size() * 28);
  // 28 bytes a triangle: three vertices, the neighbours in the same k order, then flags.
  for (size_t t = 0; t < triangles.size(); ++t) {
    for (int32_t v : triangles[t].vertex) PutInt(triangleBytes, v);
    for (int k = 0; k < 3; ++k) PutInt(triangleBytes, neighbours[t * 3 + k]);
    PutInt(triangleBytes, triangles[t].flags);
  }

  std::vector<unsigned char> gridBytes;
  gridBytes.reserve(grid.size() * 16);
  // 16 bytes a cell, row after row with columns varying fastest; -1 marks an empty cell.
  for (int32_t p : grid) {
    PutInt(gridBytes, p);
    for (int k = 0; k < 3; ++k) PutInt(gridBytes, 0);
  }

  const std::filesystem::path dir(folder);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir.string() + ": the folder cannot be made (" + ec.message() + ")";
    return false;
  }
  // Views the byte vectors as text without copying; they stay alive until replaceFiles returns.
  auto bytesOf = [](const std::vector<unsigned char>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  // The four files are one model: they replace the old model's together, or
  // none does. The index goes last: a reader that finds the new index finds
  // the new files it counts.
  const std::vector<platform::FileContent> model = {
      {(dir / "Point.xyz").string(), bytesOf(pointBytes)},
      {(dir / "TIN.tri").string(), bytesOf(triangleBytes)},
      {(dir / "Grid.idx").string(), bytesOf(gridBytes)},
      {(dir / "PtIndex.idx").string(), std::string_view(index, static_cast<size_t>(len))},
  };
  std::string why;
  if (!platform::replaceFiles(model, why)) {
    error = "the terrain model in " + dir.string() + ": " + why;
    return false;
  }

  // The summary is optional. The counts fit int because of the limits checked at the start.
  if (summary) *summary = {static_cast<int>(n), static_cast<int>(triangles.size()), rows, cols};
  return true;
}

}  // namespace terrain
