// One file handle with whole-file, several-files, fixed-size, byte and CR LF line access.
// Results: 0 success, -1 the file cannot be opened or created, -2 a read or write failed,
// -3 no memory, unless a method says otherwise.
#pragma once

#include <cstdint>

#include "engine/uububffer.h"
#include "engine/uustring.h"
#include "platform/pf_file.h"

class uufile {
 public:
  // ReadParts: a file did not fit in the room left and was cut.
  static constexpr int kPartCut = 10;
  // ReadParts: name i (counted from 0) cannot be opened, or a read of it failed.
  static constexpr int PartNotOpened(int i) { return -1 - i; }
  static constexpr int PartReadFailed(int i) { return -11 - i; }

  uufile() = default;
  uufile(const uufile&) = delete;
  uufile& operator=(const uufile&) = delete;

  // Makes buffer hold the whole file and extra more zero bytes (so a text read with extra 1 or
  // more ends in NUL). After -1 the buffer is unchanged, after -3 empty.
  int ReadAll(const char* name, uububffer& buffer, int32_t extra);
  // Reads up to three files (stopping at the first name that is null or empty) one after
  // another into buffer, which is not resized, and zero-fills the rest. 0; kPartCut when a
  // file did not fit (the buffer holds what did, later names are not read);
  // PartNotOpened(i) or PartReadFailed(i), keeping the bytes read before.
  int ReadParts(uububffer& buffer, const char* name1, const char* name2, const char* name3);
  // Reads up to n bytes of the file into memory; a shorter file is a success (Bytes() tells
  // how many) and leaves the rest of memory as it was. 0, -1 or -2.
  int ReadFixed(const char* name, void* memory, int32_t n);
  // Replaces the file with n bytes of memory. 0, -1 or -2.
  int WriteFixed(const char* name, const void* memory, int32_t n);

  // On the held file, at its current position: the count, or -1.
  int32_t Write(const void* memory, int32_t n);
  int32_t WriteCrLf();
  // The text (without its NUL) and CR LF; the count of text bytes.
  int32_t WriteLine(const uustring& string);
  // 0 at the end of the file.
  int32_t Read(void* memory, int32_t n);
  // Reads one line into string: CR LF ends it and is dropped; a lone CR or LF is text; the last
  // line needs no line end. A line longer than the string's room comes in pieces, nothing
  // lost. Returns the bytes stored, -1 at the end of the file; consumed (when given) receives
  // the bytes taken from the file, line end included.
  int32_t ReadLine(uustring& string, int32_t* consumed);

  // The held file: the owners of line files open and close it themselves.
  pf::File& Handle() { return file_; }
  // Byte count of the last read or write.
  uint32_t Bytes() const { return bytes_; }

 private:
  pf::File file_;
  uint32_t bytes_ = 0;
};
