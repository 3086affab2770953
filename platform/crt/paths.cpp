/*
 * Maps Windows-style paths onto the Linux file system. Each drive letter is a folder under
 * driveRoot, except Z:, which is "/". resolvePath walks a path one component at a time; while
 * folders exist, it takes an entry differing only in ASCII case when the name as written is
 * missing. fullPath folds "." and ".." on the text alone, and samePath compares file identity when
 * both paths exist and full text when neither does. wildcardMatch handles '*' and '?' masks
 * without regard to ASCII case.
 */
#include "crt/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "crt/gbk.h"
#include "crt/ascii.h"

namespace platform {
namespace {

bool isSep(char c) { return c == '/' || c == '\\'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool hasDrive(std::string_view p) { return p.size() >= 2 && isAsciiLetter(p[0]) && p[1] == ':'; }

// Runs of '/' or '\\' count as one separator and empty parts are dropped: "a//b\\c/" gives a, b,
// c.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && isSep(path[i])) ++i;
    size_t start = i;
    while (i < path.size() && !isSep(path[i])) ++i;
    if (i > start) parts.push_back(path.substr(start, i - start));
  }
  return parts;
}

// Applies "." and ".." to components (".." above the root stays at the root
// for an absolute path and is kept for a relative one).
std::vector<std::string> normalized(const std::vector<std::string_view>& parts, bool relative) {
  // For example, absolute "a/../../b" gives [b], while relative "../x/.." gives [".."].
  std::vector<std::string> out;
  for (std::string_view c : parts) {
    if (c == ".") continue;
    if (c == "..") {
      if (!out.empty() && out.back() != "..")
        out.pop_back();
      else if (relative)
        out.emplace_back("..");
      continue;
    }
    out.emplace_back(c);
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts, char sep) {
  std::string s;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) s += sep;
    s += parts[i];
  }
  return s;
}

// `base` ("/", a drive folder, or "" for a relative path) followed by `parts`.
std::string compose(const std::string& base, const std::vector<std::string>& parts) {
  std::string rest = joined(parts, '/');
  if (base.empty()) return rest.empty() ? "." : rest;
  if (rest.empty()) return base;
  return base.back() == '/' ? base + rest : base + "/" + rest;
}

bool existsAsWritten(const std::string& path) {
  struct stat st;
  // lstat, so a symbolic link counts as present even when its target is missing.
  return lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a folder counts as a folder.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of folder `dir` whose name equals `name` without regard to ASCII
// case; the first in byte order when there are several, "" when none. With
// `folderOnly` (more of the path follows) only a folder is taken: a file
// `PROJ` beside a folder `proj` never stands in the middle of a path.
std::string findNoCase(const std::string& dir, std::string_view name, bool folderOnly) {
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string_view entry(e->d_name);
    if (entry == "." || entry == "..") continue;
    // Keeps the smallest matching name: a later entry replaces the best only when it sorts before
    // it, so readdir's order does not matter.
    if (!equalNoCase(entry, name) || (!best.empty() && entry >= best)) continue;
    if (folderOnly && !isDirectory(dir + "/" + std::string(entry))) continue;
    best = entry;
  }
  closedir(d);
  return best;
}

std::string stripTrailingSeparators(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/tmp";
}

std::string currentFolder() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::current_path(ec);
  return ec ? std::string("/") : p.string();
}

size_t charLength(std::string_view s, size_t at) {
  // At least one byte, so the matcher always moves forward even where utf8SequenceLength gives 0.
  return std::max<size_t>(1, utf8SequenceLength(s.substr(at)));
}

bool matchMask(std::string_view mask, std::string_view name) {
  size_t m = 0;
  size_t n = 0;
  size_t starMask = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      // Records where the latest '*' and its match began; a later mismatch retries from there with
      // the star taking one more character.
      starMask = ++m;
      starName = n;
      continue;
    }
    if (m < mask.size() && mask[m] == '?') {
      ++m;
      n += charLength(name, n);
      continue;
    }
    if (m < mask.size() && asciiLower(mask[m]) == asciiLower(name[n])) {
      ++m;
      ++n;
      continue;
    }
    if (starMask == std::string_view::npos) return false;
    // Let the last '*' take one more character and try again from there.
    starName += charLength(name, starName);
    m = starMask;
    n = starName;
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

std::string driveRoot() {
  // With no override, the root comes from XDG_DATA_HOME when that is absolute, else from the home
  // folder; e.g. HOME=/home/u gives "/home/u/.local/share/cadhost/drives".
  if (const char* root = std::getenv("CADHOST_DRIVE_ROOT"); root && *root) return stripTrailingSeparators(root);
  std::string data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    data = stripTrailingSeparators(xdg);
  else
    data = stripTrailingSeparators(homeFolder()) + "/.local/share";
  // A data folder of "/" becomes empty, so the result starts with a single slash.
  if (data == "/") data.clear();
  return data + "/cadhost/drives";
}

std::string driveFolder(char drive) {
  char d = asciiUpper(drive);
  // Z: is the Linux root itself; every other letter names a folder directly under driveRoot().
  if (d == 'Z') return "/";
  return driveRoot() + "/" + d;
}

std::string resolvePath(std::string_view path) {
  if (path.empty()) return {};
  std::string base;
  std::string_view rest = path;
  bool relative = false;
  if (hasDrive(path)) {
    base = driveFolder(path[0]);
    rest.remove_prefix(2);
    if (base != "/") {
      std::error_code ec;
      std::filesystem::create_directories(base, ec);  // a drive always exists
    }
  } else if (isSep(path[0])) {
    base = "/";
  } else {
    relative = true;
  }

  std::vector<std::string> out;
  bool matching = true;  // false below a component that does not exist
  const std::vector<std::string_view> parts = components(rest);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view c = parts[i];
    if (c == ".") continue;
    if (c == "..") {
      if (!out.empty() && out.back() != "..")
        out.pop_back();
      else if (relative)
        out.emplace_back("..");
      // After "..", lookups resume only if the folder reached exists: in "C:\\gone\\..\\Docs" a
      // missing "gone" stops matching, and ".." back at the drive folder turns it on again for
      // Docs.
      matching = isDirectory(compose(base, out));
      continue;
    }
    // Nothing can exist below a missing component, so names are kept as written without reading
    // any folder.
    if (!matching) {
      out.emplace_back(c);
      continue;
    }
    std::string dir = compose(base, out);
    std::string asWritten(c);
    // A name with more of the path after it stands for a folder: a file of
    // that name, even written so, gives way to a folder matching it otherwise.
    const bool folderOnly = i + 1 < parts.size();
    const std::string written = dir.back() == '/' ? dir + asWritten : dir + "/" + asWritten;
    // The name as written wins when it exists, so the case-insensitive search runs only on a miss.
    if (folderOnly ? isDirectory(written) : existsAsWritten(written)) {
      out.push_back(std::move(asWritten));
      continue;
    }
    std::string found = findNoCase(dir, c, folderOnly);
    // No entry matches: the name stays as written and later components are no longer looked up.
    if (found.empty()) {
      out.push_back(std::move(asWritten));
      matching = false;
    } else {
      out.push_back(std::move(found));
    }
  }
  if (relative && out.empty()) return ".";
  return compose(base, out);
}

std::string toWindowsPath(std::string_view linuxPath) {
  std::string p(linuxPath);
  bool absolute = !p.empty() && p[0] == '/';
  std::replace(p.begin(), p.end(), '/', '\\');
  return absolute ? "Z:" + p : p;
}

bool isWindowsFormPath(std::string_view path) {
  return hasDrive(path) || path.find('\\') != std::string_view::npos;
}

std::string fullPath(std::string_view path) {
  if (isWindowsFormPath(path)) {
    std::string drive = "Z:";
    std::string rest;
    if (hasDrive(path)) {
      drive = std::string(path.substr(0, 2));
      rest = path.substr(2);
    } else if (!path.empty() && isSep(path[0])) {
      rest = path;
    } else {
      rest = currentFolder() + "/" + std::string(path);
    }
    return drive + "\\" + joined(normalized(components(rest), false), '\\');
  }
  // Relative paths join the current folder, and ".." above the root stays at the root, so
  // "/x/../../y" gives "/y".
  std::string rest = (!path.empty() && path[0] == '/') ? std::string(path) : currentFolder() + "/" + std::string(path);
  std::string full(1, '/');
  full += joined(normalized(components(rest), false), '/');
  return full;
}

bool samePath(std::string_view a, std::string_view b) {
  const std::string first = resolvePath(a), second = resolvePath(b);
  // resolvePath gives "" only for an empty path, so two empty paths are equal and an empty path
  // equals no other.
  if (first.empty() || second.empty()) return first == second;
  struct stat sa, sb;
  const bool foundA = stat(first.c_str(), &sa) == 0, foundB = stat(second.c_str(), &sb) == 0;
  // Both exist: the same device and inode, so two links or spellings of one file compare equal.
  if (foundA && foundB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (foundA || foundB) return false;
  return fullPath(first) == fullPath(second);
}

bool wildcardMatch(std::string_view mask, std::string_view name) {
  if (matchMask(mask, name)) return true;
  // "name.*" also matches "name": the extension is optional.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*")
    return matchMask(mask.substr(0, mask.size() - 2), name);
  return false;
}

}  // namespace platform
