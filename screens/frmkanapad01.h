// The kana pad of name entry.
#pragma once

class frmkanapad01 {
 public:
  // Loads only when the settings ask for the pad; 0 otherwise.
  int LoadIfEnabled();
  void Release();
};

extern frmkanapad01 g_frmkanapad01;
