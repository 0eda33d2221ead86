/*
 * Keeps a doubly linked list of untyped element pointers and walks it with one cursor stored in
 * the list. The typed template in the header casts results back and supplies the function that
 * frees an element. Calls by position walk from the head again, and calls that relink nodes keep
 * head, tail and both neighbour links in step. The cursor is shared state, so a nested walk or an
 * append during a walk changes where the outer walk goes on.
 */
#include "engine/uulist.h"

void* uulistbase::Top() {
  cursor_ = head_;
  return head_ ? head_->element : nullptr;
}

void* uulistbase::Last() {
  cursor_ = tail_;
  return tail_ ? tail_->element : nullptr;
}

// After the end is reached the cursor is still on the tail, so a StepBack then gives the element
// before the last one, not the last again.
void* uulistbase::Next() {
  if (!cursor_) return nullptr;
  if (!cursor_->next) {
    cursor_ = tail_;
    return nullptr;
  }
  cursor_ = cursor_->next;
  return cursor_->element;
}

void* uulistbase::Advance() {
  if (!cursor_) return nullptr;
  cursor_ = cursor_->next;
  return cursor_ ? cursor_->element : nullptr;
}

void* uulistbase::StepBack() {
  if (!cursor_) return nullptr;
  if (!cursor_->prev) {
    cursor_ = head_;
    return nullptr;
  }
  cursor_ = cursor_->prev;
  return cursor_->element;
}

void* uulistbase::ElementAt(int32_t n) const {
  if (n < 0) return nullptr;
  const uulistnode* node = head_;
  for (int32_t i = 0; node && node->element && i < n; ++i) node = node->next;
  return node ? node->element : nullptr;
}

void* uulistbase::GetAt(int32_t n) {
  cursor_ = head_;
  if (!head_ || !head_->element) return nullptr;
  for (int32_t i = 0; i < n; ++i) {
    cursor_ = cursor_->next;
    if (!cursor_ || !cursor_->element) {
      // Going back to the head keeps cursor_ non-null for the return below: GetAt(5) on three
      // elements gives the first.
      cursor_ = head_;
      break;
    }
  }
  return cursor_->element;
}

void* uulistbase::GetAtOrNull(int32_t n) {
  if (n < 0) return nullptr;
  cursor_ = head_;
  if (!head_ || !head_->element) return nullptr;
  for (int32_t i = 0; i < n; ++i) {
    if (!cursor_->next) return nullptr;  // parked on the tail
    cursor_ = cursor_->next;
    if (!cursor_->element) return nullptr;
  }
  return cursor_->element;
}

void uulistbase::AddTail(void* element) {
  auto* node = new uulistnode{nullptr, tail_, element};
  if (tail_) {
    tail_->next = node;
  } else {
    head_ = node;
  }
  tail_ = cursor_ = node;
  ++count_;
}

void* uulistbase::RemoveTail() {
  uulistnode* node = tail_;
  if (!node) return nullptr;
  tail_ = node->prev;
  if (tail_) {
    tail_->next = nullptr;
  } else {
    head_ = nullptr;
  }
  void* element = node->element;
  delete node;
  --count_;
  // The cursor may have been on the node just deleted.
  cursor_ = head_;
  return element;
}

void uulistbase::Rotate(int32_t n) {
  cursor_ = head_;
  if (!head_ || !head_->element || count_ == 1 || n <= 0) return;
  // A full turn changes nothing, so only the remainder is walked.
  for (int32_t i = n % count_; i > 0; --i) {
    // The cursor stays on the node that was first: A B C turned once becomes B C A with the cursor
    // on A.
    uulistnode* first = head_;
    if (!first->next) break;
    head_ = first->next;
    head_->prev = nullptr;
    first->prev = tail_;
    first->next = nullptr;
    tail_->next = first;
    tail_ = first;
  }
}

void* uulistbase::MoveTailTo(int32_t n) {
  if (n < 0 || n >= count_ || !tail_) return nullptr;
  if (n == count_ - 1) return tail_->element;
  uulistnode* at = head_;
  for (int32_t i = 0; at && at->element && i < n; ++i) at = at->next;
  if (!at || !at->element || at == tail_) return nullptr;
  uulistnode* moved = tail_;
  // The tail has a predecessor here, since at is another node. A B C D with n = 1 becomes A D B C.
  tail_ = moved->prev;
  tail_->next = nullptr;
  moved->prev = at->prev;
  moved->next = at;
  if (at->prev) {
    at->prev->next = moved;
  } else {
    head_ = moved;
  }
  at->prev = moved;
  cursor_ = moved;
  return moved->element;
}

void* uulistbase::MoveToTail(int32_t n) {
  if (n < 0 || n >= count_ || !tail_) return nullptr;
  uulistnode* moved = head_;
  for (int32_t i = 0; moved && i < n; ++i) moved = moved->next;
  if (!moved) return nullptr;
  cursor_ = moved;
  if (moved == tail_) return moved->element;
  if (moved->prev) {
    moved->prev->next = moved->next;
  } else {
    head_ = moved->next;
  }
  // moved is not the tail, so it has a next node; that node's back link is set before moved's own
  // links are overwritten.
  moved->next->prev = moved->prev;
  moved->prev = tail_;
  moved->next = nullptr;
  tail_->next = moved;
  tail_ = moved;
  return moved->element;
}

int uulistbase::Clearing(void (*free_element)(void*)) {
  if (not_owner_) return not_owner_;
  if (!head_) return 0;
  Destroying(free_element);
  // Destroying leaves these pointing at deleted nodes, so the list could not be used again without
  // the reset.
  head_ = cursor_ = tail_ = nullptr;
  count_ = 0;
  return 0;
}

void uulistbase::Destroying(void (*free_element)(void*)) {
  // The nodes belong to the list even when the elements do not.
  for (uulistnode* node = head_; node;) {
    uulistnode* next = node->next;
    if (!not_owner_) free_element(node->element);
    delete node;
    node = next;
  }
}
