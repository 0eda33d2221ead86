// The message window.
#pragma once

class frmmes01 {
 public:
  int Load();
  void Release();
  // Game thread: types everything still queued at once.
  void ShowAll();
  // 1 when everything queued has been typed.
  int IsAllShown();
  // The click cursor on (1) or off (0).
  void SetWaitCursor(int on);
};

extern frmmes01 g_frmmes01;
