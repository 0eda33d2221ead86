// The calendar.
#pragma once

class frmcalendar {
 public:
  int Load();
  // Deletes every sprite of the list.
  void Release();
};

extern frmcalendar g_frmcalendar;
