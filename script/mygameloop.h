// The script run loop: executes the script line by line, acts on each line's result code, and
// holds the wait state that the frame loop counts down and releases.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/uuinputreader.h"
#include "engine/uurepairframes.h"

// Result codes of the script commands.
enum : int {
  kResultNext = 0,
  kResultLoadFailed = 1,
  kResultNoLine = 2,
  kResultPictureFailed = 3,
  kResultJumped = 4,
  kResultLabelError = 5,
  kResultFrames = 6,
  kResultTextWait = 7,
  kResultSelect = 8,
  kResultSchedule = 9,
  kResultSaveload = 10,
  kResultKeyin = 11,
  kResultFlash2 = 12,
  kResultCommand = 13,
  kResultTitle = 14,
  kResultAlbum = 15,
  kResultItem = 16,
  kResultShop = 17,
  kResultEraseDay = 18,
  kResultTextFlashOn = 19,
  kResultBgOpen = 20,
  kResultTextFlashOff = 21,
  kResultKeyinSelect = 22,
  kResultReportStep = 23,
  kResultReportLast = 24,
  kResultWaitEX = 25,
  kResultEnd = 101,
};

// What the run loop's frames wait for, and how they show the message text meanwhile.
struct waitstate {
  // A counted wait and its frames left; a command without a wait of its own counts 2.
  bool counted = false;
  int32_t frames = 0;
  // waitEX: a cancel does not cut the counted wait short.
  bool uncut = false;
  // Until a click, the decide key or a cancel.
  bool user = false;
  // Until the queued message text is all shown, then for the user.
  bool text = false;
  // Until the text entry accepts a text.
  bool keyin = false;
  // Every frame shows all queued message text at once.
  bool flash = false;

  // All of it in one line, e.g. "counted 3, uncut, flash"; "none" when nothing is set.
  std::string Describe() const;
};

class mygameloop {
 public:
  // Runs the script from its boot file to its end; the last result code.
  int Run();
  // The default positions of the four event windows.
  void PlaceWindows();

  // A counted wait of n frames; a count of 0 or less ends at the next frames without a frame.
  void SetWait(int32_t n);
  void SetUserWait();
  // The text-entry wait of "keyin.input"; 1 when the frames ended for a quit or shutdown.
  int RunKeyin();
  // Runs frames until the wait is over: 0 a wait ran out or a screen finished, 1 quit or
  // shutdown, 2 a user wait was released or cut short.
  int RunFrames();
  // For running scripts without a screen (fuzzing, benchmarks): RunFrames calls frames in place
  // of the frame loop, every wait ending at once, and ends as a quit does when it returns 1.
  // Null restores the real frames.
  void StubFrames(int (*frames)()) { stub_frames_ = frames; }

  // The passes of a frame over the open screens, each in its fixed order.
  void RouteInput();
  void AddOldRects();
  void CutOpaqueAreas();
  // Bottom to top: each screen draws into the back buffer and queues what it drew.
  void UpdateDrawAll();
  // For tests: trace is told each pass's name and the name of every screen it considers, in
  // the pass's order, shown or not. Null for none.
  using PassTrace = void (*)(const char* pass, const char* screen);
  static void SetPassTrace(PassTrace trace);
  // For tests: hook runs after each frame of RunFrames, before the frame's dispatch; 1 ends the
  // frames as a shutdown does, so a test can bound a wait by frames. Null for none.
  using FrameHook = int (*)();
  static void SetFrameHook(FrameHook hook);

  // What the loop does for one result code: 0 go on with the current line, 1 Run ends.
  int ActOn(int code);

  const waitstate& Wait() const { return wait_; }
  int32_t GetWaitCount() const { return wait_.frames; }
  int IsWaiting() const { return wait_.counted ? 1 : 0; }
  int IsUserWaiting() const { return wait_.user ? 1 : 0; }

 private:
  // Runs frames after a command; 1 when Run must end.
  int Frames();
  // Advances; 1 when no line is left.
  static int Next();
  // One frame from the typewriter to the tick; 1 when the frames must end (quit or shutdown).
  // mode_clicked is set when the menu bar's mode box took this frame's click.
  int Frame(int& mode_clicked);
  // The end-of-frame dispatch; 1 when the frames end, with their result in result.
  int Dispatch(int& result);
  int DispatchCancel(int& result);
  int DispatchRest(int& result);
  // What the modal screens make of this frame's cancel or decide: the first one the frames wait
  // on that takes it answers 1 (the frames end, with result) or 0 (they go on); -1 when none
  // took it.
  int CancelModals(int& result);
  int DecideModals(int& result);
  // The girl picture follows the wheel and the middle button.
  void Wheel();

  uuinputreader input_;
  waitstate wait_;
  int full_redraw_request_ = 0;
  int32_t full_redraw_countdown_ = kRepairFrames;
  int (*stub_frames_)() = nullptr;
};

extern mygameloop g_mygameloop;

// What the start-up shows before a module loads.
enum class loadscreen : int8_t { kCleared, kPicture, kPictureTwice };

// A module's start-up and release, as its row in the screen table gives them.
struct gamemodule {
  const char* name;
  // Null where the module has nothing to load and is only released.
  int (*load)();
  // What the start-up returns when load fails.
  int error;
  loadscreen shows;
  void (*release)();
};
// Every module in start-up order, which is also the release order.
std::span<const gamemodule> GameModules();
