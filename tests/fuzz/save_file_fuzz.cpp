// Arbitrary bytes as a save file, read by the save/load screen. A file that is refused must
// change no variable and neither name; one that is taken must leave a bare script name, and
// what it restored must save and load again to the same state.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/frmsaveload.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

const char kScript[] = ".aa = 3\r\n.bb = \"hello\"\r\n.cc[3] = 1, 2, 3\r\n";

void Setup() {
  std::filesystem::current_path(fuzzutil::MakeFolder());
  myerror::SetBoxes(&fuzzutil::kQuiet);
}

void Fresh() {
  fuzzutil::FreshVariables(kScript);
  g_frmsaveload.SetLoadScriptName("before", "label");
}

std::string State() {
  return fuzzutil::DumpVariables("dump.bin") + '\n' + g_frmsaveload.GetLoadScriptName() + '\n' +
         g_frmsaveload.GetLabelName();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size > 200000) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream("zzzcor01.txt", std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Fresh();
  const std::string before = State();
  frmsavecontents contents;
  const bool sound = frmsaveload::ParseSaveFile(bytes, contents);
  const int result = g_frmsaveload.ReadSaveFile(1);
  if ((result == 0) != sound) std::abort();
  if (result != 0) {
    if (State() != before || !g_frmsaveload.IsLoadFailed()) std::abort();
    return 0;
  }
  const char* name = g_frmsaveload.GetLoadScriptName();
  if (std::strchr(name, '/') || std::strchr(name, ':') || std::strstr(name, "..")) std::abort();
  const std::string loaded = State();
  if (g_frmsaveload.WriteSaveFile(2) != 0) std::abort();
  Fresh();
  if (g_frmsaveload.ReadSaveFile(2) != 0 || State() != loaded) std::abort();
  return 0;
}
