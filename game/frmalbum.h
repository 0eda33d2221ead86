// The album.
#pragma once

class frmalbum {
 public:
  int Load();
  void Release();
};

extern frmalbum g_frmalbum;
