// Arbitrary bytes as save files: split at each NUL byte into the files of slots 1, 2, ...
// (the slots after the last part have none), then scanned as the save/load screen scans them.
// A slot with a file is used, its game date lies in 0..99 and is what the date reader finds in
// the file's first 64 bytes; a slot without one is empty.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/frmsaveload.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

bool Setup() {
  std::filesystem::current_path(fuzzutil::MakeFolder());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (size_t at = 0; at <= bytes.size() && parts.size() < frmsaveload::kSlots;) {
    const size_t end = std::min(bytes.find('\0', at), bytes.size());
    parts.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  for (int32_t slot = 1; slot <= frmsaveload::kSlots; ++slot) {
    const std::string name = frmsaveload::SlotFileName(slot);
    if (static_cast<size_t>(slot) > parts.size()) {
      std::filesystem::remove(name);
      continue;
    }
    const std::string_view part = parts[static_cast<size_t>(slot) - 1];
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(part.data(), static_cast<std::streamsize>(part.size()));
  }
  g_frmsaveload.ScanSaveFiles();
  for (int32_t i = 0; i < frmsaveload::kSlots; ++i) {
    const frmsaveslot& s = g_frmsaveload.Slot(i);
    if (static_cast<size_t>(i) >= parts.size()) {
      if (s.used != 0) std::abort();
      continue;
    }
    if (s.used != 1) std::abort();
    int32_t month = -1, day = -1;
    frmsaveload::ParseSlotDate(parts[static_cast<size_t>(i)].substr(0, 64), month, day);
    if (month < 0 || month > 99 || day < 0 || day > 99) std::abort();
    if (s.game_month != month || s.game_day != day) std::abort();
  }
  return 0;
}
