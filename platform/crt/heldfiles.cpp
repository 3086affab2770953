/*
 * Counts, behind one mutex, the connections holding each database file open, keyed by device and
 * inode. Each open adds one, and each close takes one away and drops the entry at zero.
 * isOpenDatabaseFile stats a path and looks up that identity, so any name or link reaching the
 * same file is found.
 */
#include "crt/heldfiles.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct HeldFiles {
  std::mutex mutex;
  std::map<std::pair<dev_t, ino_t>, int> connections;  // the open connections of each file
};

HeldFiles& heldFiles() {
  static HeldFiles* files = new HeldFiles();  // lives for the whole process
  return *files;
}

}  // namespace

void databaseFileOpened(dev_t device, ino_t inode) {
  HeldFiles& held = heldFiles();
  std::lock_guard<std::mutex> lock(held.mutex);
  ++held.connections[{device, inode}];
}

void databaseFileClosed(dev_t device, ino_t inode) {
  HeldFiles& held = heldFiles();
  std::lock_guard<std::mutex> lock(held.mutex);
  auto it = held.connections.find({device, inode});
  // Closing a file that was never recorded changes nothing.
  if (it != held.connections.end() && --it->second <= 0) held.connections.erase(it);
}

bool isOpenDatabaseFile(const std::string& path) {
  HeldFiles& held = heldFiles();
  {
    std::lock_guard<std::mutex> lock(held.mutex);
    if (held.connections.empty()) return false;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  std::lock_guard<std::mutex> lock(held.mutex);
  return held.connections.count({st.st_dev, st.st_ino}) != 0;
}

}  // namespace platform
