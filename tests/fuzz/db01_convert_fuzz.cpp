// Arbitrary bytes as the text database, converted by the conversion tool: it ends with 0, 1 (a
// short record) or 2, and what it wrote is whole records of exactly ten fields, one per record
// read.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "script/mydb01.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

bool Setup() {
  myerror::SetBoxes(&fuzzutil::kQuiet);
  std::filesystem::current_path(fuzzutil::MakeFolder());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  if (size > 100000) return 0;
  std::ofstream("db01.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const int result = mydb01::ConvertTool01();
  if (result < 0 || result > 2) std::abort();
  std::ifstream in("db01conv.txt", std::ios::binary);
  const std::string out(std::istreambuf_iterator<char>(in), {});
  size_t records = 0;
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find("\r\n", at);
    if (end == std::string::npos) std::abort();
    if (mydb01::SplitFields(out.substr(at, end - at).c_str()).size() != mydb01::kFields) {
      std::abort();
    }
    ++records;
    at = end + 2;
  }
  if (records > size) std::abort();
  return 0;
}
