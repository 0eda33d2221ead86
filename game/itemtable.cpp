#include "game/itemtable.h"

#include <algorithm>

#include "script/myparameter.h"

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
  entries_.MoveToTail(i);
  --count_;
  return 1;
}

int32_t itemtable::Search(int32_t n) {
  current_ = -1;
  int32_t i = 0;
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
  myparameter& vars = g_myparameter;
  if (vars.Find("item.count")) vars.SetInt(count_, 0);
  if (!vars.Find("item.table")) return;
  int32_t i = 0;
  for (itementry* e = entries_.Top(); e && i < count_; e = entries_.Next(), ++i) {
    for (int32_t k = 0; k < itementry::kValues; ++k) {
      vars.SetInt(e->values[static_cast<size_t>(k)], itementry::kValues * i + k);
    }
  }
}

void itemtable::LoadFromVariables() {
  myparameter& vars = g_myparameter;
  const int32_t read = vars.Find("item.count") ? vars.GetInt(0) : 0;
  // The count comes back from save files: beyond the storage, every walk over the used entries
  // would run past the table, and below 0 the table could never be appended to again.
  count_ = std::clamp(read, 0, capacity_);
  if (!vars.Find("item.table")) return;
  int32_t i = 0;
  for (itementry* e = entries_.Top(); e && i < count_; e = entries_.Next(), ++i) {
    for (int32_t k = 0; k < itementry::kValues; ++k) {
      e->values[static_cast<size_t>(k)] = vars.GetInt(itementry::kValues * i + k);
    }
  }
}

void SetItemVariables(const std::array<int32_t, itementry::kValues>& values) {
  myparameter& vars = g_myparameter;
  if (vars.Find("item.number")) vars.SetInt(values[0], 0);
  if (vars.Find("item.icon")) vars.SetInt(values[1], 0);
  if (vars.Find("item.gold")) vars.SetInt(values[2], 0);
  for (int32_t k = 0; k < itementry::kEffects; ++k) {
    if (vars.Find("item.num1")) vars.SetInt(values[static_cast<size_t>(3 + 2 * k)], k);
    if (vars.Find("item.add1")) vars.SetInt(values[static_cast<size_t>(4 + 2 * k)], k);
  }
}
