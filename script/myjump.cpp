/*
 * Collects the script's label lines into a fixed table, in text order, and finds a label's line
 * index by name without regard to case. Build must run before Find.
 */
#include "script/myjump.h"

#include "engine/uustrlist.h"
#include "script/myerror.h"

myjump g_myjump;

myjump::myjump() {
  for (Entry& e : entries_) e.name.Create(kNameText);
}

int myjump::Build(uustrlist& lines) {
  count_ = 0;
  const int32_t n = lines.Used();
  uustring* line = lines.GetFirst();
  for (int32_t i = 0; i < n; ++i, line = lines.GetNext()) {
    if (!line || !line->Data()) continue;
    const int32_t start = line->SkipBlank(0);
    // Three bytes make p[1] readable and leave a name byte after a two-byte mark.
    if (line->GetLength() - start < 3) continue;
    const auto* p = reinterpret_cast<const uint8_t*>(line->Data()) + start;
    int32_t mark = 0;
    if (p[0] == '#') {
      mark = 1;
    } else if (p[0] == 0x81 && (p[1] == 0x96 || p[1] == 0x94)) {
      mark = 2;
    } else {
      continue;
    }
    if (count_ >= kLabels) {
      myerror::JumpCode(kLabels);
      break;
    }
    Entry& e = entries_[static_cast<size_t>(count_++)];
    e.name.Set(line->Data() + start + mark);
    e.line = i;
  }
  return 0;
}

int32_t myjump::Find(const char* name) {
  if (!name) return -1;
  // Of duplicate names, the first in the text wins.
  for (int32_t i = 0; i < count_; ++i) {
    const Entry& e = entries_[static_cast<size_t>(i)];
    if (e.name.CompareNoCase(name) == 0) return e.line;
  }
  return -1;
}
