// Arbitrary bytes read as a variable dump (the first byte chooses plain or complemented lines)
// into the built-ins and a few declared variables. Every string must still end within its
// capacity, and the dump written afterwards must read back to the same dump.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/uufile.h"
#include "script/myparameter.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

const char kScript[] =
    ".aa = 3\r\n.bb = \"hello\"\r\n.cc[3] = 1, 2, 3\r\n.dd[3] = \"ab\", \"cde\", \"\"\r\n.ee\r\n";

void Setup() {
  fuzzutil::MakeFolder();
  myerror::SetBoxes(&fuzzutil::kQuiet);
}

std::string Path(const char* name) {
  return (fuzzutil::MakeFolder() / name).string();
}

void Load(const char* name, int plain) {
  uufile file;
  if (!file.Handle().Open(Path(name), pf::File::Mode::kRead)) std::abort();
  g_myparameter.LoadDump(file, plain);
}

void CheckStrings() {
  const char* names[] = {"bb", "dd", "s1", "keyin.word", "family", "schedule.date"};
  for (const char* name : names) {
    if (!g_myparameter.Find(name)) std::abort();
    for (int32_t i = 0; i < 3; ++i) {
      if (std::strlen(g_myparameter.GetString(i)) > static_cast<size_t>(g_myparameter.GetSize(i))) {
        std::abort();
      }
      if (std::strcmp(name, "dd") != 0) break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size < 1 || size > 200000) return 0;
  std::ofstream(Path("in.bin"), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  fuzzutil::FreshVariables(kScript);
  Load("in.bin", data[0] & 1);
  CheckStrings();

  const std::string first = fuzzutil::DumpVariables("first.bin");
  fuzzutil::FreshVariables(kScript);
  Load("first.bin", 0);
  CheckStrings();
  if (fuzzutil::DumpVariables("second.bin") != first) std::abort();
  return 0;
}
