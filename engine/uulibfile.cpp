#include "engine/uulibfile.h"

#include "engine/uufilelib.h"

int uulibfile::Load(const char* name, uububffer& target) {
  return g_uufilelib.Load(name, target, 0);
}

int uulibfile::LoadParts(uububffer& buffer, const char* name1, const char* name2,
                         const char* name3) {
  const char* const names[3] = {name1, name2, name3};
  int32_t offset = 0;
  int result = 0;
  for (int i = 0; i < 3 && names[i] && names[i][0] && offset < buffer.Size(); ++i) {
    uububffer part;
    if (part.AttachPart(&buffer, offset) != 0 || g_uufilelib.Load(names[i], part, 0) != 0) {
      result = -1 - i;
      break;
    }
    // An entry that did not fit was read into memory of its own (the archive reported it
    // grown), which goes with part.
    if (!part.IsRef()) {
      result = 10;
      break;
    }
    offset += g_uufilelib.BytesRead();
  }
  bytes_ = offset;
  buffer.ZeroFrom(offset);
  return result;
}
