// The staff roll.
#pragma once

class frmstaffroll {
 public:
  int Load();
  // Deletes every sprite of the list.
  void Release();
  int IsOpen();
  void AddOldRects();
  void CutOpaqueArea();
  void Update();
  void AddNewRects();
};

extern frmstaffroll g_frmstaffroll;
