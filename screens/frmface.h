// The face windows: five small framed windows, each with a 120 x 130 portrait from the face
// folder. Their frames are borrowed from the shared style pictures, and all five share one
// overlay picture for cross-fades and tints.
#pragma once

#include <cstdint>

#include "engine/uulimitlist.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

struct facewindow {
  uusprite frame;  // current frame and mask alias the style picture's
  uusprite face;   // the portrait, with the mask "frmfcbm"
  int32_t state = 0;
  int32_t countdown = 0;
  int32_t x = 0, y = 0;
  int32_t face_x = 0, face_y = 0;
  int32_t style = 0;
  int32_t overlay_on = 0;
  int32_t overlay_level = 0;
};

class frmface {
 public:
  enum : int32_t { kClosed = 0, kShown = 1, kOpening = 2, kClosing = 3 };
  static constexpr int32_t kWindows = 5;
  static constexpr int32_t kFaceWidth = 120, kFaceHeight = 130;

  // The five windows at their default places; 0, or 1 when a blank picture or the portrait
  // mask cannot be made.
  int Load();
  void Release();

  // Windows i are counted from 0 here. Results: 0, 1 no such window, 2 style above 19 (OpenWith
  // File, SetStyle) or a failed load (the loads), 3 OpenWithFile's failed load.
  int Open(int32_t i);
  // A refused style or a failed load leaves the window as it was, closed or open.
  int OpenWithFile(int32_t i, const char* file, int32_t style);
  // The style number is stored even when refused.
  int SetStyle(int32_t i, int32_t style);
  int LoadFace(int32_t i, const char* file);
  // Into the shared overlay, which window i then cross-fades to.
  int LoadOverlap(int32_t i, const char* file);
  // Into the shared overlay; window i's portrait becomes it tinted with colour (0x00BBGGRR) at
  // level (100 the picture, 0 the plain colour).
  int LoadColor(int32_t i, const char* file, uint32_t colour, int32_t level);
  void Close(int32_t i);
  // Every window, closed ones too, queues its last place for the closing frames.
  void CloseAll();
  // n is a script's window number, 1 to 5; any other does nothing.
  void Locate(int32_t n, int32_t x, int32_t y);
  void LocateDefault();
  void SetWindowPos(int32_t i, int32_t x, int32_t y);

  int IsAnyOpen();
  int IsAnyVisible();
  // Window i's frame's dirty rectangle; window 0's for a window that does not exist.
  uurect GetRect(int32_t i);

  void AddOldRects();
  void Update(uusprite* target);
  void AddNewRects();

  // None for a window that does not exist.
  facewindow* Window(int32_t i) { return windows_.ElementAt(i); }

 private:
  void AddWindows();
  static void ApplyFrame(facewindow& w);

  uulimitlist<facewindow> windows_;
};

extern frmface g_frmface;
