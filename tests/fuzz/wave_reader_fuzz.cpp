// Arbitrary bytes as a WAVE file: the header read, then blocks filled (looping or not, in one
// part or two, with a stop request on the way) until the reader has gone silent.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/vvwavreader.h"
#include "tests/fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (fuzzutil::MakeFolder() / "fuzz.wav").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  const uint8_t pick = size > 0 ? data[size - 1] : 0;
  vvwavreader reader;
  reader.SetLoop(pick & 1);
  reader.SetSilentBlockLimit(3);
  if (reader.OpenForPlay(path.c_str()) != 0) std::abort();
  vvwavformat format;
  if (reader.ReadHeader(&format) != 0) return 0;
  if (reader.DataSize() < 0 || reader.DataSize() > static_cast<int64_t>(size)) std::abort();
  reader.Rewind();
  // Small blocks so that short inputs still wrap and end.
  const size_t block = 2 + (pick >> 4) * 6;
  std::vector<uint8_t> buffer(block);
  for (int i = 0; i < 64; ++i) {
    if (i == 40 && (pick & 2)) reader.RequestStop();
    const size_t first = (pick & 4) ? block / 2 : block;
    reader.Fill(buffer.data(), first, false);
    if (first < block) reader.Fill(buffer.data() + first, block - first, true);
  }
  if ((pick & 2) && !reader.IsSilent()) std::abort();
  return 0;
}
