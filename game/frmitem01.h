// The item board.
#pragma once

class frmitem01 {
 public:
  int Load();
  void Release();
};

extern frmitem01 g_frmitem01;
