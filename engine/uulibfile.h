// Loading from archives with the interface of uufile.
#pragma once

#include <cstdint>

#include "engine/uububffer.h"

class uulibfile {
 public:
  // Loads up to three archive entries (stopping at the first missing name) one after another
  // into buffer and zero-fills the rest. 0; -1 - i when entry i cannot be loaded; 10 when an
  // entry did not fit.
  int LoadParts(uububffer& buffer, const char* name1, const char* name2, const char* name3);
  // Bytes that the last LoadParts placed in the buffer.
  int32_t Bytes() const { return bytes_; }

 private:
  int32_t bytes_ = 0;
};
