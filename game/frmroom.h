// The room.
#pragma once

class frmroom {
 public:
  // The 800x600 room surface.
  int Load();
  void Release();
};

extern frmroom g_frmroom;
