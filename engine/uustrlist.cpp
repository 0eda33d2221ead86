#include "engine/uustrlist.h"

#include <algorithm>

uustring* uustrlist::TextOf(const uulistnode* node) {
  if (!node || !node->element) return nullptr;
  uustring& text = static_cast<uustrcell*>(node->element)->text;
  return text.Data() ? &text : nullptr;
}

int uustrlist::DeleteAll() {
  const int r = uulist::DeleteAll();
  if (r == 0) overflow_ = used_ = 0;
  return r;
}

void uustrlist::Reserve(int32_t n) {
  for (int32_t i = 0; i < n; ++i) AddNew();
}

void uustrlist::Clear() {
  for (uulistnode* node = head_; node; node = node->next) {
    if (!node->element) continue;
    auto* cell = static_cast<uustrcell*>(node->element);
    cell->text.Detach();
    cell->kind = 0;
  }
  cursor_ = head_;
  overflow_ = used_ = 0;
}

int32_t uustrlist::AppendToken(char* piece, int32_t n, int32_t kind) {
  if (!piece) return used_;
  n = std::clamp(n, 0, INT32_MAX - 1);
  uulistnode* node = cursor_;
  if (!node || !node->element) {
    AddNew();
    node = tail_;
    overflow_ = 1;
  }
  auto* cell = static_cast<uustrcell*>(node->element);
  piece[n] = '\0';
  cell->text.Attach(piece, n + 1);
  cell->kind = kind;
  cursor_ = node->next;
  return ++used_;
}

uustring* uustrlist::GetFirst() {
  cursor_ = head_;
  return TextOf(cursor_);
}

uustring* uustrlist::GetNext() {
  if (!cursor_) return nullptr;
  cursor_ = cursor_->next;
  return TextOf(cursor_);
}

uustring* uustrlist::GetCurrent() {
  return TextOf(cursor_);
}

int32_t uustrlist::GetCurrentKind() {
  return cursor_ && cursor_->element ? static_cast<uustrcell*>(cursor_->element)->kind : 0;
}

uustring* uustrlist::NextToken() {
  if (!cursor_) return nullptr;
  if (!cursor_->next) {
    cursor_ = tail_;
    return nullptr;
  }
  cursor_ = cursor_->next;
  return TextOf(cursor_);
}

uustring* uustrlist::GetAt(int32_t n) {
  cursor_ = head_;
  for (int32_t i = 0; i < n && cursor_; ++i) cursor_ = cursor_->next;
  if (!cursor_) cursor_ = head_;
  return TextOf(cursor_);
}

uustrcell* uustrlist::SeekTo(int32_t n) {
  if (n < 0) return nullptr;
  cursor_ = head_;
  for (int32_t i = 0; i < n && cursor_; ++i) {
    if (!cursor_->next) return nullptr;  // parked on the tail
    cursor_ = cursor_->next;
  }
  return TextOf(cursor_) ? static_cast<uustrcell*>(cursor_->element) : nullptr;
}
