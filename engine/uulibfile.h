// Loading from archives with the interface of uufile.
#pragma once

#include <cstdint>

#include "engine/uububffer.h"

class uulibfile {
 public:
  // Loads the entry named dir\lib\entry ("..\imgfrm\x.bmp") into target, which may be enlarged (a
  // bitmap entry comes out as a whole ".bmp" file image). 0; 1 the archive cannot be opened; 2 the
  // entry cannot be loaded.
  int Load(const char* name, uububffer& target);
  // Loads up to three archive entries (stopping at the first missing name) one after another
  // into buffer and zero-fills the rest. 0; -1 - i when entry i cannot be loaded; 10 when an
  // entry did not fit.
  int LoadParts(uububffer& buffer, const char* name1, const char* name2, const char* name3);
  // Bytes that the last LoadParts placed in the buffer.
  int32_t Bytes() const { return bytes_; }

 private:
  int32_t bytes_ = 0;
};
