// Arbitrary bytes as the settings file: read into the settings as start-up reads them, then the
// album words written back and read again. A write that succeeds must be read back as written,
// and every text setting must end within its capacity.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/uuini.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

bool Setup() {
  std::filesystem::current_path(fuzzutil::MakeFolder());
  return true;
}

void CheckText(const uustring& s) {
  if (std::strlen(s.Data()) >= static_cast<size_t>(s.Capacity())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  std::ofstream("corvane.ini", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ReadIniSettings();
  for (const uustring* s :
       {&PATHLIBREAD, &PATHVOICE, &PATHTEXT, &FONTNAME, &KINSOKU, &FIRSTNAME, &FAMILYNAME}) {
    CheckText(*s);
  }
  if (PATHLIBREAD_SET != (PATHLIBREAD.GetLength() > 0 ? 1 : 0)) std::abort();

  const int32_t words[3] = {ALBUM1 + 1, -ALBUM2, 1234567};
  const std::string texts[3] = {std::to_string(words[0]), std::to_string(words[1]),
                                std::to_string(words[2])};
  const char* const keys[3] = {"ALBUM1", "album2", "ALBUM3"};
  const char* const values[3] = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()};
  uuini ini;
  if (ini.WriteStrings(keys, values, 3)) {
    for (int i = 0; i < 3; ++i) {
      if (ini.ReadInt(keys[i]) != words[i]) std::abort();
    }
  }
  // A short target cuts the text.
  uustring small(4);
  ini.ReadString("FONTNAME", small);
  CheckText(small);
  return 0;
}
