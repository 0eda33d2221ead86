// The battle screen: the map view with its markers, three unit panels and the enemy panel,
// opened, closed and drawn together and driven value by value by the "battle" words. Game
// thread only.
#pragma once

#include <cstdint>

#include "engine/uulist.h"
#include "engine/uusprite.h"
#include "game/btmorvopanel.h"
#include "game/btunitpanel.h"
#include "game/frmbtview.h"

class frmbattle {
 public:
  enum : int32_t { kInactive = 0, kShown = 1, kOpening = 2, kClosing = 3, kQuickClosing = 4 };
  static constexpr int32_t kUnits = 3;
  // Panels 0 to 2 are the units', 3 the enemy's.
  static constexpr int32_t kMeters = 4;

  frmbattle() = default;
  frmbattle(const frmbattle&) = delete;
  frmbattle& operator=(const frmbattle&) = delete;
  ~frmbattle();

  // 0; 1 the view, 2 to 4 unit panels 0 to 2, 5 the enemy panel.
  int Load();
  void Release();

  void Open();
  void Close();
  void QuickClose();
  // Before the background changes: a closing battle closes at once; otherwise nothing.
  void ForceQuickClose();
  // Panel k slides in, or out, as the battle's layout has it; any other k does nothing.
  void OpenMeter(int32_t k);
  void CloseMeter(int32_t k);
  // Clamped to 3..17: the enemy panel's picture, the view's and the enemy marker's number.
  void SetMorvoNumber(int32_t n);
  // Unit panel k, or null past the panels.
  btunitpanel* Unit(int32_t k);

  int IsActive();
  void AddOldRects();
  void CutOpaqueArea();
  void Update(uusprite* target);
  void AddNewRects();

  int32_t GetState() const { return state_; }
  int32_t GetCountdown() const { return countdown_; }
  int32_t GetMorvoNumber() const { return number_; }
  frmbtview& View() { return view_; }
  btmorvopanel& Morvo() { return enemy_; }
  void SetDrawLimit(int32_t n) { draw_limit_ = n; }

 private:
  // The view idle and every panel's slide over.
  bool IsSettled();
  template <typename F>
  void ForEachUnit(F f);

  frmbtview view_;
  uulist<btunitpanel> units_;
  int32_t draw_limit_ = -1;
  btmorvopanel enemy_;
  int32_t state_ = kInactive;
  int32_t countdown_ = 0;
  int32_t number_ = 3;
};

extern frmbattle g_frmbattle;
