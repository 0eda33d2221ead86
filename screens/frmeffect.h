// The full-screen particle effects: four instances, each a list of sprites that borrow their
// pictures from the shared interface images and whose paths are set once at start-up.
#pragma once

#include <cstdint>

#include "engine/uulimitlist.h"
#include "engine/uusprite.h"

class frmeffect {
 public:
  enum : int32_t { kOff = 0, kOn = 1, kClosing = 3 };

  // Each appends its sprites; 0, or 1 when a shared picture is missing.
  int LoadSnow();
  int LoadFireball();
  int LoadNebula();
  int LoadMatsuri();
  // Deletes every sprite of the list.
  void Release();
  // At once, also while closing: there is no fade.
  void Open();
  void Close();
  int IsOpen();
  void AddOldRects();
  // Paths and animations advance only here, so a closed effect resumes where it stopped.
  void Update(uusprite* target);
  void AddNewRects();

  int32_t GetState() const { return state_; }
  int32_t GetCountdown() const { return countdown_; }
  uulimitlist<uusprite>& Sprites() { return sprites_; }

 private:
  uulimitlist<uusprite> sprites_;
  int32_t state_ = kOff;
  int32_t countdown_ = 0;
};

extern frmeffect g_frmeffect_snow;
extern frmeffect g_frmeffect_fireball;
extern frmeffect g_frmeffect_nebula;
extern frmeffect g_frmeffect_matsuri;
