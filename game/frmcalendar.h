// The calendar.
#pragma once

class frmcalendar {
 public:
  int Load();
  // Deletes every sprite of the list.
  void Release();
  int IsOpen();
  void AddOldRects();
  void Update();
  void AddNewRects();
};

extern frmcalendar g_frmcalendar;
