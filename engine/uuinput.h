// Keyboard and mouse input reduced to one snapshot per frame. The window thread pushes events
// into small rings; the game thread pops at most one event of each kind per frame, lets the
// direction and decide keys through their repeat gates and publishes the snapshot.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/uulogicalkey.h"

class uuinput {
 public:
  // What one frame saw; clicks and keys are 0 or not 0 (random input gives decide 5, cancel 6).
  struct Snapshot {
    int32_t lclick = 0;
    int32_t rclick = 0;
    int32_t mclick = 0;
    int32_t wheel = 0;
    int32_t x = 0;
    int32_t y = 0;
    uulogicalkey updown = kKeyNone;     // or kKeyUp, kKeyDown
    uulogicalkey leftright = kKeyNone;  // or kKeyLeft, kKeyRight
    int32_t decide = 0;
    int32_t cancel = 0;
  };

  // Start-up hook; 0.
  int Init();
  // Empty, as at start: no key or click waits, no key is held, random input is off. Only while
  // no other thread uses the input (before a run starts its window and timer).
  void Reset();
  // Timer thread, every tick: repeat counters and the mouse position.
  void Tick();

  // Window thread.
  void KeyDown(uulogicalkey key);
  void KeyUp(uulogicalkey key);
  // Client coordinates.
  void SetMousePos(int x, int y);
  // 1 for a press, 0 for a release.
  void PushLButton(int value);
  void PushRButton(int value);
  void PushMButton(int value);
  // The wheel message's whole wParam; the game thread also pushes 0 to end a scroll.
  void PushWheel(int value);
  // F9: random input on or off.
  void ToggleAutoInput();
  // 1 while random input is on.
  int GetAutoInput();

  // Game thread, once per frame: random input or ReadKeys, then TakeSnapshot.
  void Poll();
  void ReadKeys();
  void TakeSnapshot();
  const Snapshot& GetSnapshot() const { return snapshot_; }

 private:
  // x and y travel together, so a reader never sees one half of a move.
  static constexpr int64_t PackPoint(int32_t x, int32_t y) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 |
                                static_cast<uint32_t>(y));
  }

  // A ring of 8 cells with one writer and one reader: the writer moves only the write index and
  // the reader only the read index, each publishing its move with release for the other to
  // acquire. At most 7 values wait; a push onto a full ring is dropped, a pop of an empty one
  // gives T{} (0, or no key).
  template <class T>
  class Ring {
   public:
    static constexpr int32_t kCells = 8;
    void Push(T value);
    T Pop();
    void Clear();

   private:
    std::array<T, kCells> cells_{};
    std::atomic<int32_t> read_{0};
    std::atomic<int32_t> write_{0};
  };

  enum class Group { kHorizontal, kVertical, kDecide };
  // True when this frame's value of the group is taken.
  bool RepeatGate(Group group);
  static bool DirectionGate(uulogicalkey v, uulogicalkey& last, std::atomic<int32_t>& again,
                            std::atomic<int32_t>& counter);
  void RandomKeys();

  std::atomic<int64_t> mouse_{PackPoint(800, 600)};
  uulogicalkey current_vertical_ = kKeyNone;
  uulogicalkey current_horizontal_ = kKeyNone;
  uulogicalkey last_vertical_ = kKeyNone;
  uulogicalkey last_horizontal_ = kKeyNone;
  std::atomic<int32_t> again_vertical_{0};
  std::atomic<int32_t> again_horizontal_{0};
  std::atomic<int32_t> released_vertical_{1};
  std::atomic<int32_t> released_horizontal_{1};
  std::atomic<int32_t> repeat_horizontal_{0};
  std::atomic<int32_t> repeat_vertical_{0};
  std::atomic<int32_t> repeat_decide_{0};
  Ring<uulogicalkey> decide_;
  Ring<uulogicalkey> vertical_;
  Ring<uulogicalkey> horizontal_;
  Ring<int32_t> lbutton_;
  Ring<int32_t> rbutton_;
  Ring<int32_t> mbutton_;
  Ring<int32_t> wheel_;
  std::mutex wheel_writers_;  // the window thread and the frame loop's scroll reset
  Snapshot snapshot_;
  std::atomic<int32_t> auto_input_{0};
  int32_t auto_moves_ = 0;
};

extern uuinput g_uuinput;
