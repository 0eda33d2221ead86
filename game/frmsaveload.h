// The save/load screen and the save files. A window frame slides down with the slot list on
// it and up again; the script asks for a pick ("saveload.select") and then writes or reads the
// picked slot's file. Files are "zzzcor" + two-digit slot + ".txt" in the current directory:
// lines 1 and 2 the game month and day, 3 and 4 the load-script and label names, then the
// variable dump. A save replaces its file as a whole; a load checks the whole file before it
// changes anything. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uulist.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "engine/uustring.h"
#include "game/frmsavelist.h"

// One slot as the scan found it.
struct frmsaveslot {
  int32_t year = 0, month = 0, day = 0;  // the local date of the file's last write
  int32_t used = 0;
  int32_t game_month = 0, game_day = 0;
};

// What a save file holds, once it has been read and checked.
struct frmsavecontents {
  int plain = 0;
  std::string script;             // line 3
  std::string label;              // line 4
  std::vector<std::string> dump;  // the variable lines after "ParamMax=N", as text
};

class frmsaveload {
 public:
  static constexpr int32_t kSlots = 18;
  enum : int32_t { kClosed = 0, kOpen = 1, kOpening = 2, kClosing = 3 };

  frmsaveload();
  frmsaveload(const frmsaveload&) = delete;
  frmsaveload& operator=(const frmsaveload&) = delete;

  // The frames "frmload1" and "frmsave1" and the list: 0; 1 or 2 a frame failed; 3 the list.
  int Load();
  void Release();

  // --- the script's words
  void Open();
  void Close();
  // Save mode: empty slots can be picked, the frame "frmsave1"; until the screen has closed.
  void SetSaveMode();
  void Select() { list_.Select(); }
  // The picked slot (1 to 18), 0 when none.
  int32_t GetPickedSlot() const;
  // The slot's file name: "zzzcor" + two digits + ".txt"; empty outside 1 to 18.
  static std::string SlotFileName(int32_t slot);
  // Writes the slot's file: 0, or 1 (nothing written, the old file kept, a box shown).
  int WriteSaveFile(int32_t slot);
  // Reads the slot's file: 0, or 1 (nothing changed; a box shown for a missing or damaged
  // file).
  int ReadSaveFile(int32_t slot);
  // The names "saveload.set.loadScriptName" sets and a load replaces.
  void SetLoadScriptName(const char* script, const char* label);
  const char* GetLoadScriptName() const { return script_name_.Data(); }
  const char* GetLabelName() const { return label_name_.Data(); }
  // 1 after a failed load, until a load succeeds or the names are set.
  int IsLoadFailed() const { return load_failed_; }

  // Checks a whole save file; true and out filled when it is sound.
  static bool ParseSaveFile(std::string_view bytes, frmsavecontents& out);
  // Game month and day from a file's first bytes: lines 1 and 2, each 0 outside 0 to 99 or
  // when the file has fewer than two lines.
  static void ParseSlotDate(std::string_view head, int32_t& month, int32_t& day);

  void ScanSaveFiles();
  void FillRows();
  void Decide();
  void SetCancel(int32_t flag);

  // --- the frame loop
  int IsOpen() { return state_ != kClosed ? 1 : 0; }
  void MoveCursor(const uupoint& mouse, uulogicalkey vertical, uulogicalkey horizontal);
  // The slot list waits for a choice, or its confirm blink runs.
  int IsListSelecting() { return list_.IsSelecting(); }
  int IsBlinkRunning() { return list_.IsConfirmBlinking(); }
  // The cancel input while the list is selecting: "cancel" := 1 and the list stops selecting.
  void CancelSelect();
  // The confirm handling of one frame, with the confirm blink; 1 when the choice is over.
  int ConfirmStep(int confirm);
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();

  int32_t GetState() const { return state_; }
  int32_t GetCancelResult() const { return cancel_result_; }
  const frmsaveslot& Slot(int32_t i) const { return slots_[i]; }
  frmsavelist& List() { return list_; }
  uusprite* Frame() { return frames_.ElementAt(frame_index_); }

 private:
  void LoadFailed(const char* message, const std::string& name);

  uulist<uusprite> frames_;
  frmsaveslot slots_[kSlots];
  frmsavelist list_;
  int32_t state_ = kClosed;
  int32_t countdown_ = 0;
  int32_t frame_x_ = 0, frame_y_ = 0;
  int32_t save_mode_ = 0;
  int32_t frame_index_ = 0;
  int32_t cancel_result_ = 0;
  int32_t month_ = 0, day_ = 0, week_ = 0;
  uustring script_name_;
  uustring label_name_;
  int32_t load_failed_ = 0;
};

extern frmsaveload g_frmsaveload;
