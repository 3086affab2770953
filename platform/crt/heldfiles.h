#pragma once
// Database files that a connection of this process has open.
//
// SQLite's locks on a database file are POSIX advisory locks, and they belong
// to the process: closing any descriptor of the file, whoever opened it,
// drops every one of them, and another program may then write beside a
// transaction of this one. So while a connection has a database file open,
// the file layer opens no descriptor of that file of its own and puts no
// other file in its place: openFile, replaceFile(s), CreateFileA and CopyFileA
// (from it or over it) refuse it as a file in use (errno EBUSY, or
// ERROR_SHARING_VIOLATION), as Windows refuses a file that a database engine
// holds. The connections themselves reach the file through SQLite, which keeps
// the locks of all of them on one file together.

#include <sys/types.h>

#include <string>

#include "platform_api.h"

namespace platform {

// A connection opened / closed the file of this device and inode.
PLATFORM_API void databaseFileOpened(dev_t device, ino_t inode);
PLATFORM_API void databaseFileClosed(dev_t device, ino_t inode);
// Whether `path` (a Linux path) names a file that a connection has open now.
PLATFORM_API bool isOpenDatabaseFile(const std::string& path);

}  // namespace platform
