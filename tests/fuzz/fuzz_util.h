// What the fuzz targets share: a private folder removed at exit, and error boxes that answer
// at once without a word.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "script/myerror.h"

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

}  // namespace fuzzutil
