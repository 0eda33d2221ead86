// The shop buttons.
#pragma once

class frmshopbotton {
 public:
  int Load();
  void Release();
};

extern frmshopbotton g_frmshopbotton;
