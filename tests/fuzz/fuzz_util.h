// What the fuzz targets share: a private folder removed at exit, error boxes that answer at once
// without a word, and the variables set up afresh and dumped.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "engine/uububffer.h"
#include "engine/uufile.h"
#include "engine/uustrlist.h"
#include "script/myerror.h"
#include "script/myparameter.h"

namespace fuzzutil {

inline std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

inline void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
}

// Creates the folder once; removed at exit.
inline const std::filesystem::path& MakeFolder() {
  if (Folder().empty()) {
    std::random_device rd;
    Folder() = std::filesystem::temp_directory_path() /
               ("vell02-fuzz-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(Folder());
    std::atexit(RemoveFolder);
  }
  return Folder();
}

inline int NoBox(const char*) {
  return 5;
}
inline void NoBoxNum(const char*, int) {}
inline void NoBox2(const char*, const char*) {}
inline const myerror::Boxes kQuiet = {&NoBox, &NoBoxNum, &NoBox2};

// The built-in variables afresh, with those the script's declaration lines add.
inline void FreshVariables(std::string_view script) {
  static uububffer buffer;
  static uustrlist lines;
  if (g_myparameter.LoadBuiltins() != 0) std::abort();
  buffer.create(static_cast<int32_t>(script.size()) + 1);
  std::memcpy(buffer.Data(), script.data(), script.size());
  lines.SplitLines(buffer);
  if (g_myparameter.DeclareFromText(lines) != 0) std::abort();
}

// The variables' dump, written to name in the folder; its bytes.
inline std::string DumpVariables(const char* name) {
  const std::string path = (MakeFolder() / name).string();
  {
    uufile file;
    if (!file.Handle().Open(path, pf::File::Mode::kWrite)) std::abort();
    if (g_myparameter.WriteDump(file) != 0) std::abort();
  }
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fuzzutil
