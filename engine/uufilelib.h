// The archive reader: an index ".idx" naming the entries and a data file ".lb5" holding their
// bytes. A name dir\lib\entry loads entry from dir\lib.idx and dir\lib.lb5; the entry's name
// picks its stored form (".bmp" compressed picture, ".txt" complemented text, else raw).
#pragma once

#include <cstdint>

#include "engine/uububffer.h"
#include "engine/uufile.h"
#include "engine/uustring.h"

class uufilelib {
 public:
  static constexpr int32_t kMaxEntries = 580;
  static constexpr int32_t kEntryBytes = 24;
  static constexpr int32_t kIndexBytes = 4 + kMaxEntries * kEntryBytes;
  // Entry names: 15 bytes, NUL-terminated when shorter.
  static constexpr int32_t kNameBytes = 15;
  static constexpr int32_t kWorkBytes = 800 * 600 * 3 + 24;

  // Load results.
  static constexpr int kNoArchive = 1;
  static constexpr int kNoEntry = 2;
  // ReadEntry results.
  static constexpr int kNotListed = 10;
  static constexpr int kSeekFailed = 1;
  static constexpr int kNoRoom = 2;
  static constexpr int kReadFailed = 3;

  uufilelib();
  uufilelib(const uufilelib&) = delete;
  uufilelib& operator=(const uufilelib&) = delete;

  // Loads entry dir\lib\entry (lib "ww" in the current directory for a name without a folder)
  // into target with at least reserve spare bytes after it. 0, kNoArchive or kNoEntry.
  int Load(const char* name, uububffer& target, int32_t reserve);
  // Reads the index of dir\lib unless it is the one read last, and opens the data file. 0 or 1.
  int Open(const char* dir, const char* lib);
  // Reads the stored bytes of one entry of the open archive to the start of target.
  // 0, kNotListed, kSeekFailed (also for an entry outside the data file), kNoRoom, kReadFailed.
  int ReadEntry(const char* entry, uububffer& target, int32_t reserve);
  // Reads the entry in the form its name selects: 0 or 1.
  int ReadTyped(const char* entry, uububffer& target, int32_t reserve);

  // 1 when the last entry read had to enlarge its target.
  int Grown() const { return grown_; }
  // Bytes of the last entry read, -1 after a failed read.
  int32_t BytesRead() const { return bytes_read_; }

 private:
  uububffer work_;
  uustring dir_{256};
  uustring lib_{256};
  uustring entry_{256};
  uustring path_{256};
  uufile lb5_;
  uufile idx_;
  int grown_ = 0;
  int32_t bytes_read_ = 0;
};

extern uufilelib g_uufilelib;
