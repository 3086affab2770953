/*
 * Builds the technical-parameter file and the small text files of a project, and writes them to
 * disk. TechParamsBytes converts the name with Utf8ToGbk, zero-fills an 880-byte buffer and puts
 * each field at its offset with the little-endian Put helpers. WriteTechParamsFile may shorten
 * that buffer, then hands it to platform::replaceFile. WriteWorkdir and WriteProjectFile each
 * build one line and pass it to WriteTextFile. Every writer makes the parent folders first and
 * reports a failure through the optional error string.
 */
#include "ProjectFiles.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "crt/textfile.h"

namespace fs = std::filesystem;

namespace project_files {

namespace {

// The header ends where block A begins; TechParamsBytes checks this with a static_assert.
constexpr size_t kHeader = 12;
constexpr size_t kBlockA = 12;   // block A in the file
// 12 + 256: block B starts right after block A's 256 bytes.
constexpr size_t kBlockB = 268;  // block B in the file
constexpr size_t kNameBytes = 24;

// Lets a caller fail in one statement; with a null pointer the text is dropped.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Byte at+i takes bits 8i to 8i+7, so 0x01020304 is stored as 04 03 02 01. There is no bounds
// check: at+3 must lie inside `bytes`.
void Put32(std::vector<unsigned char>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutI32(std::vector<unsigned char>& bytes, size_t at, int32_t v) { Put32(bytes, at, static_cast<uint32_t>(v)); }
// The cast to uint16_t keeps the two's-complement bits, so -1 is stored as FF FF.
void PutI16(std::vector<unsigned char>& bytes, size_t at, int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  bytes[at] = static_cast<unsigned char>(u & 0xFF);
  bytes[at + 1] = static_cast<unsigned char>(u >> 8);
}
// memcpy copies the float's raw bits into an integer: for example, 1.0f becomes 0x3F800000 and is
// stored as 00 00 80 3F.
void PutF32(std::vector<unsigned char>& bytes, size_t at, float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  Put32(bytes, at, u);
}

// The longest prefix of a GBK text within `limit` bytes that does not split a
// two-byte character.
size_t GbkCut(const std::string& gbk, size_t limit) {
  size_t at = 0;
  while (at < gbk.size()) {
    // A lead byte of 0x81 or above opens a two-byte character. For "A" followed by two such
    // characters and a limit of 3, the cut stops at 3, because the next character would end at 5.
    const size_t step = static_cast<unsigned char>(gbk[at]) >= 0x81 ? 2 : 1;
    if (at + step > limit) break;
    at += step;
  }
  return at;
}

bool MakeParentFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has an empty parent, so no folder is made; create_directories reports no
  // error for a folder that already exists.
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) return Fail(error, "cannot make the folder " + parent.string() + ": " + ec.message());
  return true;
}

}  // namespace

bool Utf8ToGbk(const std::string& utf8, std::string& gbk, std::string* error) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return Fail(error, "no UTF-8 to GBK converter");
  // The input is copied because iconv takes a non-const input pointer.
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  // One call converts the whole text. Any failure, such as a character with no GBK form or
  // malformed UTF-8, returns (size_t)-1.
  const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return Fail(error, "text has no GBK form: " + utf8);
  // outLeft is the unused tail of the buffer, so this keeps only the bytes produced.
  out.resize(out.size() - outLeft);
  gbk = out;
  return true;
}

bool TechParamsBytes(const TechParamsData& d, std::vector<unsigned char>& bytes, std::string* error) {
  std::string name;
  if (!Utf8ToGbk(d.name, name, error)) return false;
  // Filling with zeros first is what leaves every uncovered byte zero, and it also terminates a
  // short name.
  bytes.assign(kTechParamsFileSize, 0);
  std::memcpy(bytes.data(), "JSCS", 4);
  PutI32(bytes, 4, 1);
  static_assert(kBlockA == kHeader);
  std::memcpy(bytes.data() + kBlockA, d.blockA.data(), d.blockA.size());
  // Only whole characters, up to 24 bytes, are copied.
  std::memcpy(bytes.data() + kBlockB, name.data(), GbkCut(name, kNameBytes));
  PutI32(bytes, kBlockB + 24, d.speed);
  PutI16(bytes, kBlockB + 28, d.lineKind);
  PutF32(bytes, kBlockB + 32, d.param2);
  PutF32(bytes, kBlockB + 540, d.subgradeThickness);
  PutF32(bytes, kBlockB + 548, d.singleSpacing[0]);
  PutF32(bytes, kBlockB + 552, d.singleSpacing[1]);
  PutF32(bytes, kBlockB + 556, d.doubleSpacing[0]);
  PutF32(bytes, kBlockB + 560, d.doubleSpacing[1]);
  PutI16(bytes, kBlockB + 564, d.stepKeyCount);
  // All five keys and six values are written, whatever stepKeyCount says.
  for (int i = 0; i < 5; ++i) PutI32(bytes, kBlockB + 568 + 4 * i, d.stepKeys[i]);
  for (int i = 0; i < 6; ++i) PutF32(bytes, kBlockB + 588 + 4 * i, d.stepValues[i]);
  return true;
}

bool WriteTechParamsFile(const std::string& linuxPath, const TechParamsData& data, std::string* error,
                         size_t length) {
  std::vector<unsigned char> bytes;
  if (!TechParamsBytes(data, bytes, error)) return false;
  // A length above 880 changes nothing. A length of 100 keeps the header and the first 88 bytes of
  // block A.
  if (length < bytes.size()) bytes.resize(length);
  if (!MakeParentFolder(linuxPath, error)) return false;
  // Whole or not at all: the new content takes the old file's place only once
  // it is on the disk, so a full disk leaves the old file as it was.
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!platform::replaceFile(linuxPath.c_str(), content, true)) {
    // errno is saved before building the message, which could change it.
    const int e = errno;
    return Fail(error, "cannot write " + linuxPath + ": " +
                           (e == EINVAL ? std::string("it is no regular file") : std::string(std::strerror(e))) +
                           "; nothing was written");
  }
  return true;
}

bool WriteTextFile(const std::string& linuxPath, const std::string& utf8Text, std::string* error) {
  if (!MakeParentFolder(linuxPath, error)) return false;
  FILE* f = platform::openFile(linuxPath.c_str(), "w");
  if (!f) return Fail(error, "cannot write " + linuxPath + ": " + std::strerror(errno));
  // fputs stops at the first NUL in the text.
  const bool written = std::fputs(utf8Text.c_str(), f) >= 0;
  // The file is closed even after a failed write. A failed close counts as a failure, since
  // buffered data is flushed there.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) return Fail(error, "cannot write " + linuxPath);
  return true;
}

bool WriteWorkdir(const std::string& installDir, const std::string& projectFolder, const std::string& trailing,
                  std::string* error) {
  // Blanks become '$' so the folder stays one word: "my line" becomes "my$line".
  std::string word = projectFolder;
  for (char& c : word)
    if (c == ' ') c = '$';
  return WriteTextFile(installDir + "/workdir", word + trailing + "\n", error);
}

bool WriteProjectFile(const std::string& projectDir, const std::string& scheme, const std::string& fileName,
                      std::string* error) {
  return WriteTextFile(projectDir + "/" + fileName, scheme + "\n", error);
}

}  // namespace project_files
