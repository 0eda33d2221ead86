/*
 * Computes moving points one frame at a time in 32-bit integers, with sines and cosines cut to
 * scaled whole numbers. A record is set up by its Set and then stepped; uubounce uses the Set it
 * inherits. The finite paths show a position worked out earlier and prepare the following one, so
 * the start comes first and the call after the n-th puts the exact end in place and raises
 * finished. Peek shows the coming point without advancing, except that uusway may have to pick a
 * new path for it.
 */
#include "engine/uumotion.h"

#include <cmath>
#include <cstdlib>

#include "engine/myrandom.h"
#include "engine/wrap32.h"

namespace {

// One unit of the 4096-step circle in radians: the single-precision value of 2 pi / 4096, which
// the recorded paths depend on to the last pixel.
constexpr double kUnit = 0.0015339808305725455;

int32_t Add(int32_t a, int32_t b) {
  return Wrap32(int64_t{a} + b);
}
int32_t Sub(int32_t a, int32_t b) {
  return Wrap32(int64_t{a} - b);
}
int32_t Mul(int32_t a, int32_t b) {
  return Wrap32(int64_t{a} * b);
}
// Truncates toward zero; never called with b == 0.
int32_t Div(int32_t a, int32_t b) {
  // In 64 bits even INT32_MIN / -1 has a quotient that fits.
  return Wrap32(int64_t{a} / b);
}

int32_t Sin(int32_t u, int32_t scale) {
  // The cast drops the fraction, so with a scale of 4096 a quarter turn yields 4095. The paths
  // therefore take their end from stored values, not from the sine.
  return static_cast<int32_t>(std::sin(u * kUnit) * scale);
}
int32_t Cos(int32_t u, int32_t scale) {
  return static_cast<int32_t>(std::cos(u * kUnit) * scale);
}

// The upper limit keeps kQuarter / n at 100 or more, so the angle moves at least one unit per
// step.
int32_t ClampSteps(int32_t n) {
  return n < 1 ? 1 : n > 1024 ? 1024 : n;
}

// a + d * c / scale per axis.
int32_t Along(int32_t a, int32_t d, int32_t c, int32_t scale) {
  return Add(a, Div(Mul(d, c), scale));
}

constexpr int32_t kOrbitWrap = 40847;
constexpr int32_t kQuarter = 102400;  // a quarter turn, x 100

}  // namespace

// --- uuorbit

void uuorbit::Set(int32_t cx_, int32_t cy_, int32_t rx_, int32_t ry_, int32_t period) {
  if (period <= 0) period = 1;
  if (period > 4096) period = 4096;
  cx = cx_;
  cy = cy_;
  rx = rx_;
  ry = ry_;
  x = cx;
  y = cy;
  angle = 0;
  // A period of 60 gives 682 per step; sixty steps reach 40920, past kOrbitWrap, and the turn
  // starts again at 0.
  step = 40960 / period;
}

namespace {
void OrbitPoint(uuorbit& o, int32_t angle) {
  if (angle >= kOrbitWrap) angle = 0;
  const int32_t u = angle / 10;
  // The negative scale and the subtraction cancel out: x is cx + rx * sin and y is cy + ry * cos,
  // so angle 0 is the point (cx, cy + ry).
  o.x = Sub(o.cx, Div(Mul(Sin(u, -4096), o.rx), 4096));
  o.y = Sub(o.cy, Div(Mul(Cos(u, -4096), o.ry), 4096));
}
}  // namespace

void uuorbit::Step() {
  if (angle >= kOrbitWrap) angle = 0;
  OrbitPoint(*this, angle);
  if (reverse == 0) {
    angle = Add(angle, step);
  } else {
    angle = Sub(angle, step);
    if (angle < 0) angle = Add(angle, kOrbitWrap);
  }
}

void uuorbit::Peek() {
  OrbitPoint(*this, angle);
}

// --- uuline

void uuline::Set(int32_t x0_, int32_t y0_, int32_t x1_, int32_t y1_, int32_t n_) {
  n = n_ <= 0 ? 1 : n_;
  x0 = x0_;
  y0 = y0_;
  x1 = x1_;
  y1 = y1_;
  x = x0;
  y = y0;
  acc_x = Mul(100, x0);
  acc_y = Mul(100, y0);
  inc_x = Div(Mul(100, Sub(x1, x0)), n);
  inc_y = Div(Mul(100, Sub(y1, y0)), n);
  count = 0;
  finished = 0;
}

void uuline::Step() {
  if (count < n) {
    ++count;
    // The position is read before the increment. From 0 to 10 with n = 3 the increment is 333, and
    // the calls give 0, 3, 6 and then 10 from the other branch.
    x = acc_x / 100;
    y = acc_y / 100;
    acc_x = Add(acc_x, inc_x);
    acc_y = Add(acc_y, inc_y);
  } else {
    x = x1;
    y = y1;
    finished = 1;
  }
}

void uuline::Peek() {
  if (count < n) {
    x = acc_x / 100;
    y = acc_y / 100;
  } else {
    x = x1;
    y = y1;
  }
}

void uuline::Finish() {
  x = x1;
  y = y1;
  count = n;
  finished = 1;
}

// --- uusinmove, uuhalfsin, uubounce

void uusinmove::Set(int32_t x0_, int32_t y0_, int32_t x1_, int32_t y1_, int32_t n_) {
  n = ClampSteps(n_);
  x0 = x0_;
  y0 = y0_;
  x1 = x1_;
  y1 = y1_;
  x = next_x = x0;
  y = next_y = y0;
  delta_x = Sub(x1, x0);
  delta_y = Sub(y1, y0);
  step = kQuarter / n;
  acc = 0;
  count = 0;
  finished = 0;
}

namespace {
// Steps 1 and 2 of every ease: false once the end is reached.
bool Advance(uusinmove& m) {
  if (m.count >= m.n) {
    m.x = m.x1;
    m.y = m.y1;
    m.finished = 1;
    return false;
  }
  m.x = m.next_x;
  m.y = m.next_y;
  ++m.count;
  m.acc = Add(m.acc, m.step);
  return true;
}
}  // namespace

void uusinmove::StepOut() {
  if (!Advance(*this)) return;
  // With n = 4 and a delta of 100, the first call leaves the angle at 256 units and s at -1567, so
  // the second call shows start + 38.
  const int32_t s = Sin(acc / 100, -4096);
  next_x = Sub(x0, Div(Mul(s, delta_x), 4096));
  next_y = Sub(y0, Div(Mul(s, delta_y), 4096));
}

void uusinmove::StepIn() {
  if (!Advance(*this)) return;
  // The sine of the remaining angle is taken from 4096, which makes the early steps small: in the
  // same case c is 4096 - 3784 = 312, and the second call shows start + 7.
  const int32_t c = 4096 - Sin(Sub(1024, acc / 100), 4096);
  next_x = Along(x0, delta_x, c, 4096);
  next_y = Along(y0, delta_y, c, 4096);
}

void uusinmove::Peek() {
  if (count < n) {
    x = next_x;
    y = next_y;
  } else {
    x = x1;
    y = y1;
  }
}

void uusinmove::Finish() {
  x = x1;
  y = y1;
  count = n;
  finished = 1;
}

void uuhalfsin::Set(int32_t x0_, int32_t y0_, int32_t x1_, int32_t y1_, int32_t n_) {
  uusinmove::Set(x0_, y0_, x1_, y1_, n_);
  // Twice the angle per step covers half a turn, over which c in Step grows to about 8192, hence
  // the divisor there. From 0 to 100 with n = 4 the calls show 0, 14, 50, 85 and 100.
  step = (kQuarter / n) * 2;
}

void uuhalfsin::Step() {
  if (!Advance(*this)) return;
  const int32_t c = 4096 - Sin(Sub(1024, acc / 100), 4096);
  next_x = Along(x0, delta_x, c, 8192);
  next_y = Along(y0, delta_y, c, 8192);
}

void uubounce::Step() {
  if (!Advance(*this)) return;
  if (count < n / 2) {
    const int32_t c = std::abs(Sin(Sub(2048, acc / 100), 4096));
    next_x = Along(x0, delta_x, c, 8192);
    next_y = Along(y0, delta_y, c, 8192);
  } else {
    const int32_t e = std::abs(Sin(acc / 100, 4096));
    next_x = Sub(Add(x0, delta_x), Div(Mul(delta_x, e), 8192));
    next_y = Sub(Add(y0, delta_y), Div(Mul(delta_y, e), 8192));
  }
}

// --- uucosmove

void uucosmove::Set(int32_t p_, int32_t q_, int32_t n_) {
  n = ClampSteps(n_);
  p = p_;
  q = q_;
  value = next = p;
  range = Sub(p, q);
  acc = kQuarter;
  step = kQuarter / n;
  count = 0;
  finished = 0;
}

int32_t uucosmove::Step() {
  if (count >= n) {
    value = q;
    finished = 1;
    return q;
  }
  ++count;
  value = next;
  // The angle runs from a quarter to half a turn, where the cosine falls from 0 to -1. acc
  // advances after its use, so the first two calls both return p: from 0 to 100 with n = 4 they
  // give 0, 0, 38, 70 and 100.
  next = Sub(p, Div(Mul(Cos(acc / 100, -4096), range), 4096));
  acc = Add(acc, step);
  return value;
}

void uucosmove::Finish() {
  value = q;
  count = n;
  finished = 1;
}

// --- uushake

void uushake::Set(int32_t bx, int32_t by, int32_t ax, int32_t ay, int32_t n_) {
  n = ClampSteps(n_);
  base_x = bx;
  base_y = by;
  amp_x = ax;
  amp_y = ay;
  x = next_x = Add(bx, ax);
  y = next_y = Add(by, ay);
  acc = kQuarter;
  step = kQuarter / n;
  side = 0;
  count = 0;
  finished = 0;
}

void uushake::Step() {
  if (count >= n) {
    x = base_x;
    y = base_y;
    finished = 1;
    return;
  }
  ++count;
  x = next_x;
  y = next_y;
  // The sine shrinks from its peak to 0 while side swaps the direction. Base 0, amplitude 100 and
  // n = 4 give 100, -92, 70, -38 and then 0.
  acc = Sub(acc, step);
  const int32_t s = Sin(acc / 100, 4096);
  if (side != 0) {
    next_x = Along(base_x, amp_x, s, 4096);
    next_y = Along(base_y, amp_y, s, 4096);
    side = 0;
  } else {
    next_x = Sub(base_x, Div(Mul(s, amp_x), 4096));
    next_y = Sub(base_y, Div(Mul(s, amp_y), 4096));
    side = 1;
  }
}

void uushake::Peek() {
  if (count < n) {
    x = next_x;
    y = next_y;
  } else {
    x = base_x;
    y = base_y;
  }
}

void uushake::Finish() {
  x = base_x;
  y = base_y;
  count = n;
  finished = 1;
}

// --- uusway

void uusway::Set(int32_t left_, int32_t top_, int32_t right_, int32_t bottom_, int32_t drift_x_,
                 int32_t drift_y_, int32_t min_duration_, int32_t duration_range_) {
  left = left_;
  top = top_;
  right = right_;
  bottom = bottom_;
  drift_x = drift_x_;
  drift_y = drift_y_;
  min_duration = min_duration_;
  duration_range = duration_range_;
  Pick();
  count = 0;
  angle = 0;
}

namespace {
// rand % range, with an empty range adding nothing; the draw is taken either way so that the
// later draws of a pick stay in their places.
int32_t Spread(int32_t range) {
  const int32_t r = Random();
  return range == 0 ? 0 : r % range;
}
}  // namespace

void uusway::Pick() {
  x0 = Add(left, Spread(Sub(right, left)));
  y0 = Add(top, Spread(Sub(bottom, top)));
  const int32_t jitter_x = Random() % 2;
  const int32_t jitter_y = Random() % 2;
  duration = Add(min_duration, Spread(duration_range));
  // Both increments below are divided by the duration.
  if (duration < 1) duration = 1;
  speed = (Random() % 3) * 146 + 292;
  amplitude = Random() % 10 + 40;
  const int32_t move_x = Add(drift_x, jitter_x);
  const int32_t move_y = Add(drift_y, jitter_y);
  x1 = Add(x0, move_x);
  y1 = Add(y0, move_y);
  acc_x = Mul(100, x0);
  acc_y = Mul(100, y0);
  inc_x = Div(Mul(100, move_x), duration);
  inc_y = Div(Mul(100, move_y), duration);
  x = x0;
  y = y0;
}

void uusway::Swing() {
  const int32_t s = Sin(angle / 10, -4096);
  // This is drift + amplitude * sin - amplitude, so the swing lies to the left of the drift line,
  // reaching about twice the amplitude away from it.
  x = Sub(Sub(acc_x / 100, Div(Mul(amplitude, s), 4096)), amplitude);
  y = acc_y / 100;
}

void uusway::Step() {
  if (count < duration) {
    ++count;
  } else {
    if (just_picked == 0) {
      Pick();
      angle = 0;
    }
    count = 0;
    acc_x = Mul(100, x0);
    acc_y = Mul(100, y0);
  }
  Swing();
  acc_x = Add(acc_x, inc_x);
  acc_y = Add(acc_y, inc_y);
  angle = Add(angle, speed);
  if (angle > 40846) angle = 0;
  just_picked = 0;
}

void uusway::Peek() {
  // When the path is over, the new one is drawn here and count returns to 0, so the following Step
  // moves along it instead of drawing again.
  if (count >= duration) {
    Pick();
    count = 0;
    angle = 0;
    acc_x = Mul(100, x0);
    acc_y = Mul(100, y0);
    just_picked = 1;
  }
  Swing();
}
