// The battle map view: the base map that slides into place, drawn into the background once it
// rests (again only while a cross-fade, an alternation, a shake or a flash changes it), with the
// enemy marker and three unit markers moving on it. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uulist.h"
#include "engine/uumotion.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "game/btmorvomarker.h"
#include "game/btorumarker.h"

class frmmenubar;

class frmbtview {
 public:
  enum : int32_t {
    kHidden = 0,
    kShown = 1,
    kOpening = 2,
    kClosing = 3,
    kStopped = 4,
    kRedraw = 5,
  };
  static constexpr int32_t kUnits = 3;

  // A unit marker's scripted move.
  struct OruMove {
    int32_t x = 0, y = 0;
    int32_t moving = 0;
    uuhalfsin tween;
  };

  frmbtview() = default;
  frmbtview(const frmbtview&) = delete;
  frmbtview& operator=(const frmbtview&) = delete;
  ~frmbtview();

  // 0; 1 "btmap01", 2 and 3 the fade layers, 4 a unit marker. The enemy marker's own failure
  // does not count.
  int Create();
  void Release();

  void SetPosition(const uupoint& p);
  void SetMorvoNumber(int32_t n);
  // The map loaders: 0, 1 when the (first) picture fails, 2 when the second one does.
  int SetMap(int32_t n);
  int OverlapMap(int32_t a, int32_t b, int32_t step);
  int Anime2Map(int32_t a, int32_t b);
  void Anime2MapOff();
  void StartShake(int32_t ax, int32_t ay, int32_t frames);
  void Set7Morvo(int32_t t);

  void OpenMorvoMaker(const uupoint& p, int32_t deg);
  void OpenQuickMorvoMaker();
  void CloseMorvoMaker();
  void MoveMorvoMaker(const uupoint& p, int32_t frames, int32_t type);
  // For n, 0 or less, or past the last marker, means marker 0.
  void OpenOruMaker(int32_t n, const uupoint& p);
  void OpenQuickOruMaker(int32_t n);
  void CloseOruMaker(int32_t n);
  void MoveOruMaker(int32_t n, const uupoint& p, int32_t frames);

  void Open();
  void Close();
  void Hide();
  void Flash();
  int IsIdle();

  void AddOldRects(frmmenubar* table);
  // One frame: the effects, the state's step, then the markers.
  void Update(uusprite* target);
  void AddNewRects(frmmenubar* table);
  // Moves the markers one frame.
  void UpdateMarkers();

  int32_t GetState() const { return state_; }
  int32_t GetCountdown() const { return countdown_; }
  int32_t GetCloseDelay() const { return close_delay_; }
  int32_t GetMapIndex() const { return map_index_; }
  int32_t GetMorvoNumber() const { return number_; }
  uupoint GetPosition() const { return {x_, y_}; }
  uupoint GetEnemyPoint() const { return {enemy_x_, enemy_y_}; }
  double GetHeading() const { return heading_; }
  int32_t IsMoving() const { return moving_; }
  int32_t IsCrossFading() const { return cross_fade_; }
  int32_t GetPercent() const { return percent_; }
  int32_t IsAlternating() const { return alternation_; }
  int32_t IsShaking() const { return shake_on_; }
  int32_t IsTwin() const { return twin_on_; }
  uupoint GetTwinA() const { return {twin_a_.x, twin_a_.y}; }
  uupoint GetTwinB() const { return {twin_b_.x, twin_b_.y}; }
  void SetDrawLimit(int32_t n) { draw_limit_ = n; }
  uusprite& Map() { return map_; }
  uusprite& LayerA() { return layer_a_; }
  uusprite& LayerB() { return layer_b_; }
  btmorvomarker& MorvoMarker() { return enemy_; }
  // Marker n, n as the words take it.
  btorumarker* OruMarker(int32_t n);
  OruMove* OruMoveOf(int32_t n);
  // The orbit of enemy number 6, shared by every view of the run.
  static const uuorbit& Orbit() { return orbit_; }
  static int32_t IsOrbitSet() { return orbit_set_; }

 private:
  // Map n (clamped to 1..30) into frame 0 of the sprite; 0 or 1.
  static int LoadMap(uusprite& sprite, int32_t n);
  int32_t Unit(int32_t n) const;
  void DrawMarkers(uusprite* target);
  template <typename F>
  void ForEachUnit(F f);

  uusprite map_;
  uusprite layer_a_, layer_b_;
  uulist<btorumarker> units_;
  int32_t draw_limit_ = -1;
  btmorvomarker enemy_;
  int32_t state_ = kHidden;
  int32_t countdown_ = 0;
  int32_t x_ = 0, y_ = 0;
  int32_t close_delay_ = 0;
  int32_t close_frames_ = 15;
  int32_t map_index_ = 0;
  int32_t enemy_x_ = 120, enemy_y_ = 100;
  int32_t moving_ = 0;
  int32_t motion_type_ = 0;
  uuhalfsin scurve_;
  uuline line_;
  uusinmove ease_;
  double heading_ = 0;
  uulist<OruMove> moves_;
  int32_t number_ = 3;
  int32_t cross_fade_ = 0, percent_ = 0, step_ = 0;
  int32_t alternation_counter_ = 0, alternation_ = 0;
  uushake shake_;
  int32_t shake_on_ = 0;
  uuhalfsin twin_a_, twin_b_;
  int32_t twin_on_ = 0;

  static uuorbit orbit_;
  static int32_t orbit_set_;
};
