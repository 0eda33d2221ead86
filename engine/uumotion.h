// Motion records: frame-stepped paths that produce one point per step, with integer
// arithmetic on a circle of 4096 units. Plain data: all zero before the first Set, the fields in
// their record order. The sprite embeds one of each; screens and panels also use them directly.
#pragma once

#include <cstdint>

// Elliptic orbit around a centre; a non-zero `reverse` turns it the other way.
struct uuorbit {
  int32_t x = 0, y = 0;
  int32_t angle = 0;  // tenths of a unit
  int32_t reverse = 0;
  int32_t cx = 0, cy = 0;
  int32_t rx = 0, ry = 0;
  int32_t step = 0;

  // A period of `period` calls per turn, clamped to 1..4096; `reverse` is left as it is.
  void Set(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t period);
  void Step();
  // The point that the next Step will produce; the angle stays.
  void Peek();
};

// Straight line from start to end in n steps; step n + 1 lands exactly on the end.
struct uuline {
  int32_t x = 0, y = 0;
  int32_t n = 0;
  int32_t count = 0;
  int32_t x0 = 0, y0 = 0;
  int32_t x1 = 0, y1 = 0;
  int32_t acc_x = 0, acc_y = 0;  // position x 100
  int32_t inc_x = 0, inc_y = 0;  // x 100 per step
  int32_t finished = 0;

  void Set(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
  void Step();
  void Peek();
  // Jumps to the end: point = end, count = n, finished.
  void Finish();
};

// Quarter-sine ease from start to end in n steps (n clamped to 1..1024).
struct uusinmove {
  int32_t x = 0, y = 0;
  int32_t n = 0;
  int32_t count = 0;
  int32_t step = 0;
  int32_t acc = 0;  // angle x 100
  int32_t x0 = 0, y0 = 0;
  int32_t x1 = 0, y1 = 0;
  int32_t next_x = 0, next_y = 0;
  int32_t delta_x = 0, delta_y = 0;  // end - start
  int32_t finished = 0;

  void Set(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
  // Fast start, slowing down.
  void StepOut();
  // Slow start, speeding up.
  void StepIn();
  void Peek();
  // Jumps to the end: point = end, count = n, finished.
  void Finish();
};

// S-curve over half a turn: slow start, slow end.
struct uuhalfsin : uusinmove {
  void Set(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
  void Step();
};

// The second half of its path mirrors the first (no set-up of its own).
struct uubounce : uusinmove {
  void Step();
};

// One-dimensional cosine ease from p to q in n steps (n clamped to 1..1024).
struct uucosmove {
  int32_t value = 0;
  int32_t n = 0;
  int32_t count = 0;
  int32_t step = 0;
  int32_t acc = 0;  // angle x 100
  int32_t p = 0, q = 0;
  int32_t next = 0;
  int32_t range = 0;  // p - q
  int32_t finished = 0;

  void Set(int32_t p, int32_t q, int32_t n);
  // Returns the new value.
  int32_t Step();
  void Finish();
};

// Decaying shake that alternates on both sides of its base (n clamped to 1..1024).
struct uushake {
  int32_t x = 0, y = 0;
  int32_t n = 0;
  int32_t count = 0;
  int32_t step = 0;
  int32_t acc = 0;  // angle x 100
  int32_t base_x = 0, base_y = 0;
  int32_t amp_x = 0, amp_y = 0;
  int32_t next_x = 0, next_y = 0;
  int32_t side = 0;
  int32_t finished = 0;

  void Set(int32_t bx, int32_t by, int32_t ax, int32_t ay, int32_t n);
  void Step();
  void Peek();
  // Back to the base: count = n, finished.
  void Finish();
};

// Random drift inside a box with a sideways swing; restarts at a new random start whenever its
// duration is over. Draws from the program's random generator.
struct uusway {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t drift_x = 0, drift_y = 0;
  int32_t min_duration = 0;
  int32_t duration_range = 0;
  int32_t just_picked = 0;
  int32_t x = 0, y = 0;
  int32_t duration = 0;
  int32_t count = 0;
  int32_t x0 = 0, y0 = 0;
  int32_t x1 = 0, y1 = 0;        // start + drift + jitter
  int32_t acc_x = 0, acc_y = 0;  // x 100
  int32_t inc_x = 0, inc_y = 0;  // x 100 per step
  int32_t speed = 0;
  int32_t angle = 0;  // tenths of a unit
  int32_t amplitude = 0;

  void Set(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t drift_x,
           int32_t drift_y, int32_t min_duration, int32_t duration_range);
  void Step();
  void Peek();

 private:
  void Pick();
  void Swing();
};
