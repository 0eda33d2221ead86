// The item tables: fixed-capacity lists of items, each eleven int32 that the scripts define and
// the program only stores, pages through and hands back. The bag holds what the girl owns; the
// board list the goods the item board offers, or the dresses taken from the bag.
#pragma once

#include <array>
#include <cstdint>

#include "engine/uulist.h"

struct itementry {
  static constexpr int32_t kValues = 11;
  static constexpr int32_t kEffects = 4;

  int32_t Number() const { return values[0]; }
  int32_t Icon() const { return values[1]; }
  int32_t Gold() const { return values[2]; }
  // Effect k (0..3): the parameter number (0 none) and its signed amount.
  int32_t Num1(int32_t k) const { return values[static_cast<size_t>(3 + 2 * k)]; }
  int32_t Add1(int32_t k) const { return values[static_cast<size_t>(4 + 2 * k)]; }

  // number, icon, gold, then num1 and add1 of the four effects in turn.
  std::array<int32_t, kValues> values = {-1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

class itemtable {
 public:
  // Every entry is made here and lives until the table goes: deleting moves an entry's storage
  // behind the others instead of freeing it.
  explicit itemtable(int32_t capacity);
  itemtable(const itemtable&) = delete;
  itemtable& operator=(const itemtable&) = delete;

  // count := 0; the entries keep their values.
  void Clear();
  // Into the entry at count: 1, or 0 when the table is full.
  int Append(const std::array<int32_t, itementry::kValues>& values);
  // Entry i goes behind the last entry, the later ones move up: 1, or 0 when i is not in use.
  int DeleteAt(int32_t i);
  // The first used position whose item number is n, published and made the current index; -1
  // (also the current index) when there is none.
  int32_t Search(int32_t n);
  // "item.count" and "item.table" from the used entries.
  void SaveToVariables();
  // The reverse; a count outside 0..capacity is held inside it.
  void LoadFromVariables();

  // Position i of the storage (0..capacity - 1), used or not; none outside.
  itementry* At(int32_t i) const { return entries_.ElementAt(i); }
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  int32_t GetCurrent() const { return current_; }
  void SetCurrent(int32_t i) { current_ = i; }
  // One step of a walk by the current index: the next position, or the same one when the
  // storage ends there.
  void StepCurrent() {
    if (current_ + 1 < capacity_) ++current_;
  }

 private:
  uulist<itementry> entries_;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t current_ = 0;
};

// The item variables ("item.number", "item.icon", "item.gold", "item.num1", "item.add1") from
// eleven values in entry order, each only when it exists; zeros clear the choice.
void SetItemVariables(const std::array<int32_t, itementry::kValues>& values);

extern itemtable itembag;
extern itemtable itemboardlist;
