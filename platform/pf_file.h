// Files under Windows-style names: "\" or "/" separators, "..\" prefixes and any letter case,
// mapped onto the Linux file system.
//
// A name is resolved lexically first ("." and ".." as on Windows, ".." never above the root),
// then component by component: a component absent under its exact name matches a name that
// differs only in ASCII letter case; when several do, the first in byte order wins. Components
// that match nothing are kept as written, so a missing file is created under the name given.
//
// Roots: a name starting with a separator is an absolute Linux path. A drive prefix ("D:",
// "D:\data", "d:data") names the game folder, the parent of the current directory (which is the
// game's bin/ folder holding the settings file): "D:\data" is <game>/data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// The Linux path a name resolves to ("" for an empty name).
std::string HostPath(std::string_view name);
// The current directory as a Linux path, without a final separator (except for "/").
std::string CurrentDirectory();
// True when the name is an existing regular file.
bool FileExists(std::string_view name);
// True when the name can be opened for reading (and is not a folder).
bool CanOpenForReading(std::string_view name);

class File {
 public:
  enum class Mode {
    kRead,       // existing file, read only; others may read it too
    kWrite,      // created, or an existing file truncated to 0 bytes; write only
    kReadWrite,  // existing file kept as it is or a new one created; read and write anywhere
    // The file replaced as a whole: writes go to a new "<name>.tmp" beside it (whatever stands
    // at that name, a stale file or a link, is removed unopened; where that name is taken by a
    // folder or cannot be used, a fresh "<name>.tmp.<process>-<n>"), which Commit flushes to disk
    // and renames over the file, so the file holds its old bytes or all the new ones, never a
    // part. Closing without Commit, and any failure, removes the temporary file. Write only.
    kReplace,
  };

  File() = default;
  ~File() { Close(); }
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Closes a held file first. False (and no file held) when the file cannot be opened, is not a
  // regular file (a folder, a pipe, a device: never waited on), or is to be written and has no
  // write permission at all (a read-only file).
  bool Open(std::string_view name, Mode mode);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // kReplace: puts the written bytes in place and closes the file. False when anything failed;
  // the old file is then as it was and the temporary file is gone. Other modes: Close.
  bool Commit();

  // Reads up to n bytes at the current position: the count read (less than n only at the end
  // of the file, 0 there), or -1 when the read fails.
  int64_t Read(void* data, size_t n);
  // Writes all n bytes at the current position: n, or -1 when the write fails.
  int64_t Write(const void* data, size_t n);
  // Moves the position to offset bytes from the start; false on failure.
  bool Seek(int64_t offset);
  // The current position from the start, or -1.
  int64_t Tell() const;
  // The file's size in bytes, or -1.
  int64_t Size() const;

 private:
  void Drop();

  int fd_ = -1;
  std::string replace_;  // kReplace: the file to be replaced
  std::string temp_;     // kReplace: the temporary file written
};

// Test seam: every File::Write fails once writes in this process have written bytes more
// bytes (the failing write first writes what is left); -1, the default, lifts the limit.
void SetWriteFailAfter(int64_t bytes);

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The local date and time now.
LocalTime LocalNow();
// The local time of the last write of the file the name resolves to (a file or a folder);
// false when there is none.
bool FileLastWrite(std::string_view name, LocalTime& out);

struct FoundFile {
  std::string name;  // as stored, without the folder
  bool is_folder = false;
  int64_t size = 0;
  LocalTime last_write;
};

// The entries of a folder whose names match the last component of pattern, where "*" stands for
// any run of bytes and "?" for one byte, letters matching in either case ("..\save\zzz*.txt").
// Sorted by name; "." and ".." are never listed; an absent folder gives none.
std::vector<FoundFile> FindFiles(std::string_view pattern);

}  // namespace pf
