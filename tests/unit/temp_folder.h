// A fresh folder for one test, removed with everything in it afterwards, and a current
// directory that is put back.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// Makes a uniquely named directory and deletes its tree on destruction, while a second class
// switches the process's working directory for its own lifetime. Declare the guard after the
// folder it enters: it is then destroyed first, and the process has left the folder before the
// removal.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // False means the name already exists, so another is drawn; other failures throw.
    do {
      root_ = base / ("vell02-" + std::to_string(rd()) + std::to_string(rd()));
    } while (!std::filesystem::create_directory(root_));
    // Resolves symbolic links, so root() can be compared with current_path().
    root_ = std::filesystem::canonical(root_);
  }
  ~TempFolder() {
    std::error_code ec;
    // Tests may have taken write permission away.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // Runs before the iterator descends, so a locked directory is opened up before its contents
      // are listed.
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(root_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

class CurrentDirectoryGuard {
 public:
  explicit CurrentDirectoryGuard(const std::filesystem::path& dir)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CurrentDirectoryGuard() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
  }
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  std::filesystem::path saved_;
};

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes can be read back on
  // return.
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, just like an empty one.
inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
