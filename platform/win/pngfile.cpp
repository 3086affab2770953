// PNG files of pictures: signature, IHDR, one IDAT of deflated filtered rows,
// IEND; each chunk with its length and CRC.
#include "win/pngfile.h"

#include <zlib.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace platform {

namespace {

void appendBigEndian(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

void appendChunk(std::string& out, const char (&type)[5], const unsigned char* data, size_t length) {
  appendBigEndian(out, static_cast<uint32_t>(length));
  out.append(type, 4);
  if (length) out.append(reinterpret_cast<const char*>(data), length);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
  if (length) crc = crc32(crc, data, static_cast<uInt>(length));
  appendBigEndian(out, static_cast<uint32_t>(crc));
}

// Room kept from one picture to the next: the filtered rows and the
// deflated stream of a window's picture (a few megabytes each) are written
// into memory touched before rather than into fresh pages every time. A
// larger image's room is given back after it.
constexpr size_t kKeptBytes = size_t{16} << 20;

struct Scratch {
  std::unique_ptr<unsigned char[]> data;
  size_t size = 0;
  // Room for n bytes (null when there is no memory for them).
  unsigned char* take(size_t n) {
    if (n > size) {
      data.reset();
      size = 0;
      data.reset(new (std::nothrow) unsigned char[n]);
      if (data) size = n;
    }
    return data.get();
  }
  void giveBackIfLarge() {
    if (size > kKeptBytes) {
      data.reset();
      size = 0;
    }
  }
};

// A row filtered by "Up" into `out` (its filter byte first): each byte of
// the row's RGB less the byte above it (the first row, with no row above,
// less zeros). The pixels are subtracted byte by byte into `difference`
// first (a loop the compiler makes vector instructions of), then each
// pixel's three colour bytes are stored in file order four bytes at a time:
// the fourth byte is the next pixel's first place, written again by it, so
// one byte past the row must be writable.
void filterRowUp(const uint32_t* row, const uint32_t* above, size_t width, uint32_t* difference,
                 unsigned char* out) {
  *out++ = 2;
  const auto* p = reinterpret_cast<const unsigned char*>(row);
  auto* d = reinterpret_cast<unsigned char*>(difference);
  if (above) {
    const auto* q = reinterpret_cast<const unsigned char*>(above);
    for (size_t i = 0; i < 4 * width; ++i) d[i] = static_cast<unsigned char>(p[i] - q[i]);
  } else {
    std::memcpy(d, p, 4 * width);
  }
  for (size_t x = 0; x < width; ++x, out += 3) {
    const uint32_t v = difference[x];  // 0x..RRGGBB
    if constexpr (std::endian::native == std::endian::little) {
      const uint32_t bytes = __builtin_bswap32(v) >> 8;  // RR GG BB and a fourth byte
      std::memcpy(out, &bytes, 4);
    } else {
      out[0] = static_cast<unsigned char>(v >> 16);
      out[1] = static_cast<unsigned char>(v >> 8);
      out[2] = static_cast<unsigned char>(v);
    }
  }
}

}  // namespace

std::string encodeRgbPng(const PixelImage& image) {
  if (!image.pixels || image.width <= 0 || image.height <= 0 || image.stride < image.width) return {};
  const size_t rowBytes = 1 + 3 * static_cast<size_t>(image.width);
  const size_t height = static_cast<size_t>(image.height);
  // One IDAT chunk holds the whole stream: its length must fit 31 bits.
  if (rowBytes > (std::numeric_limits<int32_t>::max() / 2) / height) return {};

  thread_local Scratch rowsRoom, deflatedRoom;
  thread_local std::vector<uint32_t> difference;
  const size_t rowsSize = rowBytes * height;
  const size_t width = static_cast<size_t>(image.width);
  unsigned char* rows = rowsRoom.take(rowsSize + 1);  // one byte more for the last row's stores
  if (!rows) return {};
  if (difference.size() < width) difference.resize(width);
  const uint32_t* above = nullptr;
  for (size_t y = 0; y < height; ++y) {
    const uint32_t* row = image.pixels + y * static_cast<size_t>(image.stride);
    filterRowUp(row, above, width, difference.data(), rows + y * rowBytes);
    above = row;
  }

  uLongf deflatedLength = compressBound(static_cast<uLong>(rowsSize));
  unsigned char* deflated = deflatedRoom.take(deflatedLength);
  const int status = !deflated ? Z_MEM_ERROR : compress2(deflated, &deflatedLength, rows, static_cast<uLong>(rowsSize), Z_BEST_SPEED);
  rowsRoom.giveBackIfLarge();
  if (status != Z_OK) {
    deflatedRoom.giveBackIfLarge();
    return {};
  }

  std::string png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(8 + 25 + 12 + deflatedLength + 12);
  std::string header;
  appendBigEndian(header, static_cast<uint32_t>(image.width));
  appendBigEndian(header, static_cast<uint32_t>(image.height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filters, no interlace
  appendChunk(png, "IHDR", reinterpret_cast<const unsigned char*>(header.data()), header.size());
  appendChunk(png, "IDAT", deflated, deflatedLength);
  deflatedRoom.giveBackIfLarge();
  appendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace platform
