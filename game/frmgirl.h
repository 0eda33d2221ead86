// The girl's picture.
#pragma once

class frmgirl {
 public:
  int Load();
  // Releases the picture sprite.
  void Release();
};

extern frmgirl g_frmgirl;
