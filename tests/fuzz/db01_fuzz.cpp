// Arbitrary bytes as the text database: indexed, read both ways, searched, split into the
// variables and appended to. Every offset must lie in the file and ascend, every record must be
// found again by its own fields, and a written record must read back as written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "script/mydb01.h"
#include "script/myparameter.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

std::string Folder() {
  return fuzzutil::MakeFolder().string() + "/";
}

void Setup() {
  myerror::SetBoxes(&fuzzutil::kQuiet);
  if (g_myparameter.LoadBuiltins() != 0) std::abort();
}

std::vector<std::string> ReadAll(mydb01& db) {
  std::vector<std::string> records;
  db.SeekTop();
  while (db.ReadOneRecord() == 0) records.emplace_back(db.GetRecord());
  if (db.GetEndOfFile() != 1) std::abort();
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size > 100000) return 0;
  std::ofstream(Folder() + "db01.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  mydb01 db;
  db.SetDirectory(Folder().c_str());
  if (db.Open() != 0 || db.FileRecordAnalize() != 0) std::abort();
  const int32_t count = db.GetRecordCount();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t at = db.GetOffset(i);
    if (at < 0 || static_cast<size_t>(at) >= size || (i > 0 && at <= db.GetOffset(i - 1))) {
      std::abort();
    }
  }

  const std::vector<std::string> forward = ReadAll(db);
  db.SetReverse(1);
  std::vector<std::string> backward = ReadAll(db);
  db.SetReverse(0);
  if (std::vector<std::string>(backward.rbegin(), backward.rend()) != forward) std::abort();

  for (const std::string& record : forward) {
    const std::vector<std::string> fields = mydb01::SplitFields(record.c_str());
    if (fields.empty()) std::abort();
    db.SplitToVariables(record.c_str());
    if (fields.size() >= 3 && db.SearchRead2(fields[0].c_str(), fields[1].c_str(), false) != 0) {
      std::abort();
    }
    int32_t ids[8] = {};
    ids[0] = fields.size() >= 3 ? mydb01::FieldNumber(fields[2]) : 0;
    if (fields.size() >= 3 && db.SearchReadID(ids[0], false) != 0) std::abort();
    db.SearchReadID02OR(ids, false);
    if (db.SearchReadIDMaxCheck(ids[0]) < 0) std::abort();
  }

  // The variables hold a record's fields now; written, it reads back as written or is refused.
  if (db.WriteOneRecord() == 0) {
    db.SeekLast();
    if (db.ReadOneRecord() != 0) std::abort();
    const std::string written = db.GetRecord();
    const std::vector<std::string> fields = mydb01::SplitFields(written.c_str());
    if (fields.size() != mydb01::kFields) std::abort();
    g_myparameter.Find("s7");
    if (fields[0] != g_myparameter.GetString(0)) std::abort();
    g_myparameter.Find("s8");
    if (fields[1] != g_myparameter.GetString(0)) std::abort();
    if (db.FileRecordAnalize() != 0 || db.GetRecordCount() < count + 1) std::abort();
  }
  return 0;
}
