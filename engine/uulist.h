// The one container: a doubly linked list of element pointers with a built-in cursor, so a list
// is walked by one loop at a time. The list owns its elements and deletes them as its element
// type: DeleteAll is the clearing teardown for every type, the destructor the other form.
#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

#include "engine/uurect.h"
#include "engine/uustring.h"

struct uulistnode {
  uulistnode* next = nullptr;
  uulistnode* prev = nullptr;
  void* element = nullptr;  // an empty element ends every walk, as if the list ended there
};

struct uuanimstep;
class uusprite;
class uubutton;
class uuanimpic;

// A record of three int32.
struct uutriple {
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
};

// The list operations written once for every element type; uulist<T> gives them their type.
class uulistbase {
 public:
  uulistbase() = default;
  uulistbase(const uulistbase&) = delete;
  uulistbase& operator=(const uulistbase&) = delete;

  // Nodes appended since the list was last cleared.
  int32_t Count() const { return count_; }
  int IsEmpty() const { return head_ ? 0 : 1; }
  // 1: clearing and destroying leave the elements alone.
  int NotOwner() const { return not_owner_; }
  void SetNotOwner(int flag) { not_owner_ = flag; }
  // Cursor := head; n times the head node moves behind the tail.
  void Rotate(int32_t n);
  static void ClearNode(uulistnode& node) { node = uulistnode{}; }

 protected:
  ~uulistbase() = default;

  void* Top();
  void* Last();
  // Past the end: Next parks the cursor on the tail, Advance empties it.
  void* Next();
  void* Advance();
  void* StepBack();
  void* Current() const { return cursor_ ? cursor_->element : nullptr; }
  void* ElementAt(int32_t n) const;
  void* GetAt(int32_t n);
  void* GetAtOrNull(int32_t n);
  void AddTail(void* element);
  // Unlinks the tail node and returns its element (none when empty); the cursor goes to the
  // head.
  void* RemoveTail();
  void* MoveTailTo(int32_t n);
  void* MoveToTail(int32_t n);
  // Deletes every node, handing each element to free_element unless not-owning. The clearing
  // form also empties the header; the destructor form leaves it.
  int Clearing(void (*free_element)(void*));
  void Destroying(void (*free_element)(void*));

  uulistnode* head_ = nullptr;
  uulistnode* cursor_ = nullptr;
  uulistnode* tail_ = nullptr;
  int32_t count_ = 0;
  int32_t not_owner_ = 0;
};

template <class T>
class uulist : public uulistbase {
 public:
  uulist() = default;
  // The destructor form of the teardown: elements (unless not-owning) and nodes.
  ~uulist() { Destroying(&Free); }

  T* Top() { return static_cast<T*>(uulistbase::Top()); }
  T* Last() { return static_cast<T*>(uulistbase::Last()); }
  T* Next() { return static_cast<T*>(uulistbase::Next()); }
  T* Advance() { return static_cast<T*>(uulistbase::Advance()); }
  T* StepBack() { return static_cast<T*>(uulistbase::StepBack()); }
  // The cursor's element; none without a cursor.
  T* Current() const { return static_cast<T*>(uulistbase::Current()); }
  // Element n, without moving the cursor; none when n is negative or past the end.
  T* ElementAt(int32_t n) const { return static_cast<T*>(uulistbase::ElementAt(n)); }
  // n of 0 or less, or a walk that runs out: the head's element (cursor on the head).
  T* GetAt(int32_t n) { return static_cast<T*>(uulistbase::GetAt(n)); }
  // A walk that runs out parks the cursor on the tail and gives none.
  T* GetAtOrNull(int32_t n) { return static_cast<T*>(uulistbase::GetAtOrNull(n)); }
  void AddTail(T* element) { uulistbase::AddTail(element); }
  // Moves the tail in front of node n and returns its element; none when n is not below count.
  T* MoveTailTo(int32_t n) { return static_cast<T*>(uulistbase::MoveTailTo(n)); }
  // Unlinks node n and appends it after the tail, the cursor on it; returns its element, none
  // when n is not below count. The tail itself stays where it is.
  T* MoveToTail(int32_t n) { return static_cast<T*>(uulistbase::MoveToTail(n)); }

  // Calls f with every element in order; the cursor stays where it is.
  template <class F>
  void ForEach(F f) const {
    for (const uulistnode* node = head_; node && node->element; node = node->next) {
      f(static_cast<T*>(node->element));
    }
  }

  // Appends a new element made from args (zeroed without them); returns it.
  template <class... Args>
  T* AddNew(Args&&... args) {
    T* e = new T(std::forward<Args>(args)...);
    uulistbase::AddTail(e);
    return e;
  }

  // Deletes the last element (unless not-owning) and its node.
  void DeleteTail() {
    T* e = static_cast<T*>(RemoveTail());
    if (!not_owner_) delete e;
  }

  // The clearing form: deletes every element and node and empties the list; the not-owner
  // value when set (nothing done), else 0.
  int DeleteAll() { return Clearing(&Free); }

  int32_t* AddIntCell() requires std::same_as<T, int32_t> { return AddNew(); }
  void AddIntCells(int32_t n) requires std::same_as<T, int32_t> {
    for (int32_t i = 0; i < n; ++i) AddNew();
  }
  void ReserveTriples(int32_t n) requires std::same_as<T, uutriple> {
    for (int32_t i = 0; i < n; ++i) AddNew();
  }
  void AddNewStrings(int32_t n, int32_t capacity) requires std::same_as<T, uustring> {
    for (int32_t i = 0; i < n; ++i) AddNew(capacity);
  }
  void AddNewSteps(int32_t n) requires std::same_as<T, uuanimstep> {
    for (int32_t i = 0; i < n; ++i) AddNew();
  }
  int DeleteAllStrings() requires std::same_as<T, uustring> { return DeleteAll(); }
  // Both come zeroed; the raw one is for callers that set every edge themselves.
  uurect* AppendRawRect() requires std::same_as<T, uurect> { return AddNew(); }
  uurect* AppendNewRect() requires std::same_as<T, uurect> { return AddNew(); }

  // The records of the screens' pictures (uubutton.h, uuanimpic.h). A new animated picture is
  // handed out as its sprite, which the record begins with.
  T* AddNewButton() requires std::same_as<T, uubutton> { return AddNew(); }
  auto* AddNewAnimPic() requires std::same_as<T, uuanimpic> { return &AddNew()->sprite; }
  int DeleteAllAnimPics() requires std::same_as<T, uuanimpic> { return DeleteAll(); }
  // The clearing teardown of a list of sprites; the not-owner value when it did nothing.
  int DeleteAllSprites2() requires std::same_as<T, uusprite> { return DeleteAll(); }
  T* AddNewSprite() requires std::same_as<T, uusprite> { return AddNew(); }
  // Stops every sprite's motion at offset p.
  void MoveAllSprites(const uupoint& p) requires std::same_as<T, uusprite> {
    for (T* s = Top(); s; s = Next()) s->SetOffset(p.x, p.y);
  }

 private:
  static void Free(void* e) { delete static_cast<T*>(e); }
};
