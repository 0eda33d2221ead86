// The staff roll.
#pragma once

class frmstaffroll {
 public:
  int Load();
  // Deletes every sprite of the list.
  void Release();
};

extern frmstaffroll g_frmstaffroll;
