/*
 * Keeps items in storage made once, where the first count_ entries are the used ones, and copies
 * them to and from script variables. Append and DeleteAt only move that border; Search also
 * publishes the item it finds.
 */
#include "game/itemtable.h"

#include <algorithm>

#include "engine/scriptvars.h"

itemtable itembag(91);
itemtable itemboardlist(40);

itemtable::itemtable(int32_t capacity) : capacity_(capacity) {
  for (int32_t i = 0; i < capacity; ++i) entries_.AddNew();
}

void itemtable::Clear() {
  count_ = 0;
}

int itemtable::Append(const std::array<int32_t, itementry::kValues>& values) {
  if (count_ < 0 || count_ >= capacity_) return 0;
  itementry* e = At(count_);
  if (!e) return 0;
  e->values = values;
  ++count_;
  return 1;
}

int itemtable::DeleteAt(int32_t i) {
  if (i < 0 || i >= count_) return 0;
  // With five entries A B C D E and a count of 3, deleting 1 leaves A C D E B and a count of 2, so
  // the used entries stay in front without a gap.
  entries_.MoveToTail(i);
  --count_;
  return 1;
}

int32_t itemtable::Search(int32_t n) {
  current_ = -1;
  int32_t i = 0;
  // The list itself holds the walk's position, so the loop body must not start another walk over
  // entries_.
  for (itementry* e = entries_.Top(); e && i < count_; e = entries_.Next(), ++i) {
    if (e->Number() == n) {
      SetItemVariables(e->values);
      current_ = i;
      return i;
    }
  }
  return -1;
}

void itemtable::SaveToVariables() {
  scriptvars& vars = ScriptVars();
  vars.SetInt("item.count", count_, 0);
  if (!vars.Exists("item.table")) return;
  int32_t i = 0;
  for (itementry* e = entries_.Top(); e && i < count_; e = entries_.Next(), ++i) {
    for (int32_t k = 0; k < itementry::kValues; ++k) {
      // The table is flat, eleven values to an entry: the gold of entry 2 is at 24.
      vars.SetInt("item.table", e->values[static_cast<size_t>(k)], itementry::kValues * i + k);
    }
  }
}

void itemtable::LoadFromVariables() {
  scriptvars& vars = ScriptVars();
  const int32_t read = vars.GetInt("item.count", 0);
  // The count comes back from save files: beyond the storage, every walk over the used entries
  // would run past the table, and below 0 the table could never be appended to again.
  count_ = std::clamp(read, 0, capacity_);
  // Without the table variable the new count still holds, over whatever values the entries had.
  if (!vars.Exists("item.table")) return;
  int32_t i = 0;
  for (itementry* e = entries_.Top(); e && i < count_; e = entries_.Next(), ++i) {
    for (int32_t k = 0; k < itementry::kValues; ++k) {
      e->values[static_cast<size_t>(k)] = vars.GetInt("item.table", itementry::kValues * i + k);
    }
  }
}

void SetItemVariables(const std::array<int32_t, itementry::kValues>& values) {
  scriptvars& vars = ScriptVars();
  vars.SetInt("item.number", values[0], 0);
  vars.SetInt("item.icon", values[1], 0);
  vars.SetInt("item.gold", values[2], 0);
  for (int32_t k = 0; k < itementry::kEffects; ++k) {
    // Effect 2 takes values 7 and 8.
    vars.SetInt("item.num1", values[static_cast<size_t>(3 + 2 * k)], k);
    vars.SetInt("item.add1", values[static_cast<size_t>(4 + 2 * k)], k);
  }
}
