// A list whose draw and hit-test loops visit only its first `limit` elements.
#pragma once

#include <concepts>
#include <cstdint>

#include "engine/uulist.h"

template <class T>
class uulimitlist : public uulist<T> {
 public:
  int32_t Limit() const { return limit_; }
  void SetLimit(int32_t limit) { limit_ = limit; }
  // 1 when the loops visit the element at index (from 0). A negative limit counts down from
  // below 0 and so never ends a loop: -1 (all) is the one the screens set.
  int Visits(int32_t index) const { return limit_ < 0 || index < limit_ ? 1 : 0; }

  void DrawAllButtons(uusprite* target) requires std::same_as<T, uubutton> {
    Find([target](T* b) {
      b->Draw(target);
      return false;
    });
  }
  // The index of the first element whose picture rectangle holds p (left and top edges
  // inside, right and bottom outside), or -1.
  int32_t HitTestSprites(const uupoint& p) requires std::same_as<T, uusprite> {
    return Find([&p](T* s) { return Holds(s->GetRect(), p); });
  }
  int32_t HitTestButtons(const uupoint& p) requires std::same_as<T, uubutton> {
    return Find([&p](T* b) { return Holds(b->sprite.GetRect(), p); });
  }
  int32_t HitTestAnimPics(const uupoint& p) requires std::same_as<T, uuanimpic> {
    return Find([&p](T* a) { return Holds(a->sprite.GetRect(), p); });
  }

 private:
  static bool Holds(const uurect& r, const uupoint& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
  }
  // Visits the elements in order, up to the limit, until f holds; that index, or -1.
  template <class F>
  int32_t Find(F f) {
    int32_t i = 0;
    for (T* e = this->Top(); e && Visits(i); e = this->Next(), ++i) {
      if (f(e)) return i;
    }
    return -1;
  }

  int32_t limit_ = -1;
};
