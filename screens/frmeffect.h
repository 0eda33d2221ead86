// The full-screen particle effects: four instances.
#pragma once

class frmeffect {
 public:
  int LoadSnow();
  int LoadFireball();
  int LoadNebula();
  int LoadMatsuri();
  // Deletes every sprite of the list.
  void Release();
  void Open();
  void Close();
  int IsOpen();
  void AddOldRects();
  void Update();
  void AddNewRects();
};

extern frmeffect g_frmeffect_snow;
extern frmeffect g_frmeffect_fireball;
extern frmeffect g_frmeffect_nebula;
extern frmeffect g_frmeffect_matsuri;
