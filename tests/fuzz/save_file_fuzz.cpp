// Arbitrary bytes as a save file, read by the save/load screen. A file that is refused must
// change no variable and neither name; one that is taken must leave a bare script name, and
// what it restored must save and load again to the same state.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/uububffer.h"
#include "engine/uufile.h"
#include "engine/uustrlist.h"
#include "game/frmsaveload.h"
#include "script/myparameter.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

const char kScript[] = ".aa = 3\r\n.bb = \"hello\"\r\n.cc[3] = 1, 2, 3\r\n";

void Setup() {
  std::filesystem::current_path(fuzzutil::MakeFolder());
  myerror::SetBoxes(&fuzzutil::kQuiet);
}

void Fresh() {
  static uububffer buffer;
  static uustrlist lines;
  if (g_myparameter.LoadBuiltins() != 0) std::abort();
  buffer.create(sizeof kScript);
  std::memcpy(buffer.Data(), kScript, sizeof kScript - 1);
  lines.SplitLines(buffer);
  if (g_myparameter.DeclareFromText(lines) != 0) std::abort();
  g_frmsaveload.SetLoadScriptName("before", "label");
}

std::string State() {
  const std::string path = (fuzzutil::MakeFolder() / "dump.bin").string();
  {
    uufile file;
    if (!file.Handle().Open(path, pf::File::Mode::kWrite)) std::abort();
    if (g_myparameter.WriteDump(file) != 0) std::abort();
  }
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {}) + '\n' +
         g_frmsaveload.GetLoadScriptName() + '\n' + g_frmsaveload.GetLabelName();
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
