// Arbitrary bytes as an archive: the first two bytes give the length of the index file, the
// rest is the data file. Entries are looked up by fixed names and by the names the index holds
// (as pictures, texts and raw entries), loaded into buffers and by parts; the data file is also
// decoded whole as one compressed picture.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/uubmp02pls.h"
#include "engine/uufilelib.h"
#include "engine/uulibfile.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

// The decoded size field is a size the decoder allocates, as the format allows; the harness
// skips inputs that would ask for more than a fuzzing machine holds.
constexpr int64_t kLargestDecoded = 1 << 24;

std::string Setup() {
  return (fuzzutil::MakeFolder() / "fz").string();
}

int64_t Le32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

bool AsksTooMuch(const uint8_t* entry, int64_t size) {
  return size >= 16 && Le32(entry + 12) > kLargestDecoded;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string stem = Setup();
  if (size < 2) return 0;
  const size_t idx_size = std::min<size_t>(size - 2, data[0] | size_t{data[1]} << 8);
  const uint8_t* idx = data + 2;
  const uint8_t* lb5 = idx + idx_size;
  const size_t lb5_size = size - 2 - idx_size;
  if (AsksTooMuch(lb5, static_cast<int64_t>(lb5_size))) return 0;
  // Every entry that lies inside the data file may be decoded.
  std::string names[4];
  for (size_t i = 0; 4 + 24 * (i + 1) <= idx_size && i < uufilelib::kMaxEntries; ++i) {
    const uint8_t* e = idx + 4 + 24 * i;
    const int64_t offset = Le32(e), n = Le32(e + 4);
    if (offset >= 0 && n >= 0 && offset + n <= static_cast<int64_t>(lb5_size) &&
        AsksTooMuch(lb5 + offset, n)) {
      return 0;
    }
    if (i < 4) names[i] = std::string(reinterpret_cast<const char*>(e + 9), 15).c_str();
  }
  WriteFile(stem + ".idx", idx, idx_size);
  WriteFile(stem + ".lb5", lb5, lb5_size);

  // Another archive first, so that this index is read afresh.
  uububffer target;
  g_uufilelib.Load("none\\x.bin", target, 0);
  for (const char* name : {"x.bmp", "X.TXT", "raw.dat", "x.Bmp"}) {
    g_uufilelib.Load((stem + "\\" + name).c_str(), target, 0);
  }
  for (const std::string& name : names) {
    if (name.empty()) continue;
    g_uufilelib.Load((stem + "\\" + name).c_str(), target, 3);
    g_uufilelib.Load((stem + "\\" + name + ".bmp").c_str(), target, 0);
  }
  uububffer parts;
  if (parts.create(64) == 0) {
    const std::string a = stem + "\\" + names[0], b = stem + "\\" + names[1];
    uulibfile lib;
    lib.LoadParts(parts, a.c_str(), b.c_str(), (stem + "\\X.TXT").c_str());
    if (lib.Bytes() < 0 || lib.Bytes() > parts.Size()) std::abort();
  }

  uububffer source;
  if (source.create(static_cast<int32_t>(lb5_size)) == 0 && lb5_size > 0) {
    std::memcpy(source.Data(), lb5, lb5_size);
    uubmp02pls decoder;
    uububffer out;
    decoder.Decode(source, static_cast<int32_t>(lb5_size), out, size > 2 ? data[2] : 0);
  }
  return 0;
}
