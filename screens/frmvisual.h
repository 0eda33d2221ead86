// The visual picture.
#pragma once

class frmvisual {
 public:
  // Releases its sprite.
  void Release();
};

extern frmvisual g_frmvisual;
