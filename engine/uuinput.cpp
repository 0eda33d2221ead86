/*
 * Turns key, mouse and wheel events into one snapshot per Poll. KeyDown and the Push methods queue
 * events in rings, while Tick counts the repeat delays down and samples the cursor. Poll takes at
 * most one event from each ring and lets keys through only when their repeat gate opens. Automatic
 * input puts random keys in place of the queued ones, but clicks, wheel and position still come
 * from the real mouse. Rings and atomics let events arrive on a thread other than the polling one.
 */
#include "engine/uuinput.h"

#include <climits>

#include "engine/myrandom.h"
#include "engine/shell.h"
#include "engine/uulogicalkey.h"
#include "platform/pf_window.h"

uuinput g_uuinput;

namespace {

// Ticks before a held key's first repeat, and between later repeats.
constexpr int32_t kFirstRepeat = 6;
constexpr int32_t kNextRepeat = 3;

// The direction random input keeps moving in, until a draw turns it round.
int32_t g_direction_sign = 1;

// The exchange fails if another thread changed the counter in between, and v is then reloaded.
// When KeyUp stores 0 just after a 1 was loaded, the loop ends at 0, where a plain subtraction
// would leave -1.
void DecrementIfAbove0(std::atomic<int32_t>& counter) {
  int32_t v = counter.load();
  while (v > 0 && !counter.compare_exchange_weak(v, v - 1)) {
  }
}

}  // namespace

// One cell always stays empty, so that equal indices can only mean an empty ring. A full ring
// drops the new value and keeps the older ones.
template <class T>
void uuinput::Ring<T>::Push(T value) {
  const int32_t write = write_.load(std::memory_order_relaxed);
  const int32_t next = (write + 1) % kCells;
  if (next == read_.load(std::memory_order_acquire)) return;
  cells_[static_cast<size_t>(write)] = value;
  // Published after the cell is filled; the release pairs with the acquire in Pop, so the reader
  // never sees the index before the value.
  write_.store(next, std::memory_order_release);
}

// An empty ring gives T{}, so a queued zero looks the same as no event.
template <class T>
T uuinput::Ring<T>::Pop() {
  const int32_t read = read_.load(std::memory_order_relaxed);
  if (read == write_.load(std::memory_order_acquire)) return T{};
  const T value = cells_[static_cast<size_t>(read)];
  read_.store((read + 1) % kCells, std::memory_order_release);
  return value;
}

// Writes both indices, which otherwise belong to one side each, so neither Push nor Pop may run at
// the same time.
template <class T>
void uuinput::Ring<T>::Clear() {
  read_ = 0;
  write_ = 0;
}

int uuinput::Init() {
  return 0;
}

void uuinput::Reset() {
  for (Ring<uulogicalkey>* ring : {&decide_, &vertical_, &horizontal_}) ring->Clear();
  for (Ring<int32_t>* ring : {&lbutton_, &rbutton_, &mbutton_, &wheel_}) ring->Clear();
  mouse_ = PackPoint(800, 600);
  current_vertical_ = current_horizontal_ = kKeyNone;
  last_vertical_ = last_horizontal_ = kKeyNone;
  again_vertical_ = again_horizontal_ = 0;
  released_vertical_ = released_horizontal_ = 1;
  repeat_horizontal_ = repeat_vertical_ = repeat_decide_ = 0;
  snapshot_ = Snapshot{};
  auto_input_ = 0;
  auto_moves_ = 0;
  g_direction_sign = 1;
}

void uuinput::Tick() {
  DecrementIfAbove0(repeat_horizontal_);
  DecrementIfAbove0(repeat_vertical_);
  DecrementIfAbove0(repeat_decide_);
  int x = 0, y = 0;
  // When the position cannot be had, the last known one stays.
  if (pf::GetCursorClientPos(MainWindow(), &x, &y)) mouse_ = PackPoint(x, y);
}

void uuinput::KeyDown(uulogicalkey key) {
  if (key == kKeyUp || key == kKeyDown) {
    // Only the first KeyDown after a release sets the again flag; the ones that follow while the
    // key is held do not.
    if (released_vertical_.load()) again_vertical_ = 1;
    released_vertical_ = 0;
    vertical_.Push(key);
  } else if (key == kKeyLeft || key == kKeyRight) {
    if (released_horizontal_.load()) again_horizontal_ = 1;
    released_horizontal_ = 0;
    horizontal_.Push(key);
  } else if (key == kKeyDecide || key == kKeyCancel) {
    decide_.Push(key);
  }
}

void uuinput::KeyUp(uulogicalkey key) {
  if (key == kKeyLeft || key == kKeyRight) {
    // Letting go also ends the delay, so the next press need not wait out the rest of it. Presses
    // already queued stay in the ring.
    released_horizontal_ = 1;
    repeat_horizontal_ = 0;
  } else if (key == kKeyUp || key == kKeyDown) {
    released_vertical_ = 1;
    repeat_vertical_ = 0;
  } else if (key == kKeyDecide || key == kKeyCancel) {
    repeat_decide_ = 0;
  }
}

void uuinput::SetMousePos(int x, int y) {
  mouse_ = PackPoint(x, y);
}

void uuinput::PushLButton(int value) {
  lbutton_.Push(value);
}

void uuinput::PushRButton(int value) {
  rbutton_.Push(value);
}

void uuinput::PushMButton(int value) {
  mbutton_.Push(value);
}

void uuinput::PushWheel(int value) {
  // Two threads push here, and the ring takes one writer at a time.
  std::lock_guard<std::mutex> lock(wheel_writers_);
  wheel_.Push(value);
}

void uuinput::ToggleAutoInput() {
  auto_input_.fetch_xor(1);
}

int uuinput::GetAutoInput() {
  return auto_input_.load();
}

void uuinput::Poll() {
  if (auto_input_.load() == 1) {
    RandomKeys();
  } else {
    ReadKeys();
  }
  TakeSnapshot();
}

// Decides whether v passes now. A key that arrives at every poll passes at once, again after 6
// ticks and then every 3. An empty ring counts as a value too, so idle polls keep the counter
// running; the again flag lets a fresh press through in spite of that, once.
bool uuinput::DirectionGate(uulogicalkey v, uulogicalkey& last, std::atomic<int32_t>& again,
                            std::atomic<int32_t>& counter) {
  if (counter.load() > 0) {
    if (v == last) return false;
    last = v;
    if (again.load() == 0) return false;
    again = 0;
    counter = kFirstRepeat;
    return true;
  }
  if (v == last) {
    counter = kNextRepeat;
    return true;
  }
  last = v;
  counter = kFirstRepeat;
  return true;
}

bool uuinput::RepeatGate(Group group) {
  switch (group) {
    case Group::kHorizontal:
      return DirectionGate(current_horizontal_, last_horizontal_, again_horizontal_,
                           repeat_horizontal_);
    case Group::kVertical:
      return DirectionGate(current_vertical_, last_vertical_, again_vertical_, repeat_vertical_);
    case Group::kDecide:
      break;
  }
  if (repeat_decide_.load() > 0) return false;
  repeat_decide_ = kFirstRepeat;
  return true;
}

void uuinput::ReadKeys() {
  // Directions are taken out before their gates are asked, so a refused one is lost and held keys
  // do not pile up.
  current_horizontal_ = horizontal_.Pop();
  current_vertical_ = vertical_.Pop();
  snapshot_.updown = RepeatGate(Group::kVertical) ? current_vertical_ : kKeyNone;
  snapshot_.leftright = RepeatGate(Group::kHorizontal) ? current_horizontal_ : kKeyNone;
  snapshot_.decide = 0;
  snapshot_.cancel = 0;
  // Here the gate comes before Pop, so a decide or cancel press that comes too early waits in the
  // ring for a later poll.
  if (!RepeatGate(Group::kDecide)) return;
  const uulogicalkey key = decide_.Pop();
  if (key == kKeyDecide) snapshot_.decide = 1;
  if (key == kKeyCancel) snapshot_.cancel = 1;
}

void uuinput::RandomKeys() {
  snapshot_.updown = kKeyNone;
  snapshot_.leftright = kKeyNone;
  const int32_t r = Random();
  // Remainder 0 moves sideways, 1 moves up or down, and the others give no direction. Both axes
  // share one sign, which turns round on one draw in three.
  if (r % 5 == 0 || r % 5 == 1) {
    if (Random() % 3 == 0) g_direction_sign = -g_direction_sign;
    if (r % 5 == 0) {
      snapshot_.leftright = g_direction_sign > 0 ? kKeyLeft : kKeyRight;
    } else {
      snapshot_.updown = g_direction_sign > 0 ? kKeyUp : kKeyDown;
    }
    // Stops at the top, since an overflow could bring the count back under the limit tested below.
    if (auto_moves_ < INT32_MAX) ++auto_moves_;
  }
  snapshot_.decide = 0;
  snapshot_.cancel = 0;
  // Decide and cancel are held back until ten random moves have been made since the last Reset.
  if (auto_moves_ <= 9) return;
  if (Random() % 10 == 0) {
    snapshot_.decide = kKeyDecide;
  } else if (Random() % 30 == 0) {
    snapshot_.cancel = kKeyCancel;
  }
}

void uuinput::TakeSnapshot() {
  snapshot_.lclick = lbutton_.Pop() != 0 ? 1 : 0;
  snapshot_.rclick = rbutton_.Pop() != 0 ? 1 : 0;
  snapshot_.mclick = mbutton_.Pop() != 0 ? 1 : 0;
  snapshot_.wheel = wheel_.Pop();
  const int64_t mouse = mouse_.load();
  // Position is loaded once, so x and y belong to the same moment. x sits in the upper half and y
  // in the lower; going through uint32_t keeps negative values, so an upper half of 0xFFFFFFFF
  // gives x = -1.
  snapshot_.x = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(mouse) >> 32));
  snapshot_.y = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(mouse)));
}
