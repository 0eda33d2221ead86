// The calendar: a picture at the top-left corner that slides in from above and shows the month,
// the day and the weekday of the script variables "month" and "day", driven by the "calendar."
// words. Game thread only.
#pragma once

#include <cstdint>

#include "engine/scriptvars.h"
#include "engine/uulist.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "game/uudate.h"
#include "screens/uunumber.h"

class frmcalendar {
 public:
  frmcalendar() = default;
  frmcalendar(const frmcalendar&) = delete;
  frmcalendar& operator=(const frmcalendar&) = delete;
  ~frmcalendar();

  // The picture "clnd01" with its mask, and the two numbers on the shared digit strips: 0, or 2
  // when the picture or its mask cannot be loaded.
  int Load();
  // Deletes every sprite of the list.
  void Release();

  // Slides in from above and reads the date.
  void Open();
  // Slides away, whatever the state; a hidden calendar first shows at rest.
  void Close();
  // Shows the date of the variables, normalised; nothing is written back.
  void Refresh();
  // The date of the variables plus one day, shown and written back.
  void Increment();
  void SetDemo(int32_t flag) { demo_ = flag; }

  int IsShownOrOpening() const { return state_ == kShown || state_ == kOpening ? 1 : 0; }
  int IsOpen() const { return state_ != kHidden ? 1 : 0; }
  int IsVisible() const { return IsShownOrOpening(); }

  void AddOldRects();
  // One frame: the state's step, then the picture with the date over it into target.
  void Update(uusprite* target);
  void AddNewRects();

  enum : int32_t { kHidden = 0, kShown = 1, kOpening = 2, kClosing = 3 };
  int32_t GetState() const { return state_; }
  int32_t GetMonth() const { return month_; }
  int32_t GetDay() const { return day_; }
  int32_t GetWeekday() const { return weekday_; }
  int32_t GetDemo() const { return demo_; }
  uusprite* GetPicture() { return pictures_.ElementAt(0); }
  static int32_t GetDemoCounter() { return demo_counter_; }

 private:
  // The variables' date plus add days, normalised, into the record and the shown values.
  void ReadDate(int32_t add);
  // The pictures the loops visit.
  template <typename F>
  void ForEachPicture(F f);

  uulist<uusprite> pictures_;
  int32_t draw_limit_ = -1;
  uunumber month_number_;
  uunumber day_number_;
  uudate date_;
  int32_t state_ = kHidden;
  int32_t countdown_ = 0;
  int32_t demo_ = 0;
  int32_t month_ = 0, day_ = 0, weekday_ = 0;
  // Drawn frames in demo mode since the last step; it is never reset otherwise.
  static int32_t demo_counter_;
};

extern frmcalendar g_frmcalendar;

// The integer variables "month", "day" and "week"; one that does not exist reads as 0.
void ReadDateVariables(int32_t& month, int32_t& day, int32_t& week,
                       scriptvars& store = ScriptVars());
// Into those variables; one that does not exist is skipped.
void WriteDateVariables(int32_t month, int32_t day, int32_t week, scriptvars& store = ScriptVars());
// Puts the sprite at p (stopping its motion), makes frame n (and mask n) current and draws it by
// the sprite's own flags.
void DrawFrameAt(uusprite* sprite, int32_t n, uusprite* target, const uupoint& p);
