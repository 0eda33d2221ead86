// The enemy's marker on the battle map: an arrow in one of 18 headings, a pulsing ring, a radar
// sweep and a name tag with the enemy's number, all added onto the map. Drawn relative to an
// origin that the view sets to the map's draw point; game thread only.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "game/btmarkerstate.h"
#include "game/btradar.h"
#include "screens/uunumber.h"

class frmmenubar;

class btmorvomarker {
 public:
  enum : int32_t {
    kHidden = btmarkerstate::kHidden,
    kShown = btmarkerstate::kShown,
    kOpening = btmarkerstate::kOpening,
    kClosing = btmarkerstate::kClosing,
  };
  // Draws in one frame: two twins of radar, arrow, ring and two tags, with room to spare.
  static constexpr int32_t kMaxDraws = 16;

  btmorvomarker() = default;
  btmorvomarker(const btmorvomarker&) = delete;
  btmorvomarker& operator=(const btmorvomarker&) = delete;

  // 0; 1 "btmrv3rd", 2 "btmrv4th" or "btmrv13", 3-5 the rings, 6 the blank ring frame, 7 the
  // number drawer, 8 the radar.
  int Create();
  void Release();

  void SetNumber(int32_t n);
  void SetOrigin(const uupoint& p) { origin_x_ = p.x, origin_y_ = p.y; }
  // Radians, 0 down the screen, +pi/2 right.
  void SetHeading(double angle);
  void SetPosition(const uupoint& p);
  void Open() { marks_.Open(); }
  void OpenQuick() { marks_.Open(0); }
  void Close(int32_t delay) { marks_.Close(delay); }
  // The tag, or the radar, shown or hidden; either blinks for 16 frames.
  void SetTag(int b) { marks_.SetTag(b); }
  void SetRadar(int b) { radar_.SetVisible(b); }

  // Every rectangle drawn in the last frame, and in full screen the one before; then every
  // rectangle of this frame. A frame starts with BeginFrame, before its first Update.
  void AddOldRects(frmmenubar* table);
  void AddNewRects(frmmenubar* table);
  void BeginFrame();
  // One step of the state; drawn in full, only the arrow (blinking in), or not at all.
  void Update(uusprite* target);

  // The heading cell of an angle in degrees: cell i covers 175 - 20 i up to 195 - 20 i.
  static int32_t HeadingCell(double degrees);

  int32_t GetState() const { return marks_.state; }
  int32_t GetCountdown() const { return marks_.countdown; }
  int32_t GetCloseDelay() const { return marks_.close_delay; }
  uupoint GetPosition() const { return {x_, y_}; }
  uupoint GetTagPlace() const { return {tag_x_, tag_y_}; }
  uupoint GetRingPlace() const { return {ring_x_, ring_y_}; }
  int32_t GetHeadingCell() const { return cell_; }
  int32_t GetNumber() const { return number_value_; }
  int32_t GetCounter13() const { return counter13_; }
  int32_t GetTagVisible() const { return marks_.tag_visible; }
  int32_t GetTagBlink() const { return marks_.tag_blink; }
  // What this frame drew so far.
  int32_t DrawnCount() const { return now_.n; }
  const uurect& Drawn(int32_t i) const { return now_.r[i]; }
  btradar& Radar() { return radar_; }
  uusprite& Tag() { return tag_; }
  uusprite& Ring() { return ring_; }

 private:
  struct Rects {
    uurect r[kMaxDraws];
    int32_t n = 0;
    void Add(const uurect& rect);
    void Queue(frmmenubar* table) const;
  };

  void DrawFull(uusprite* target);
  void DrawArrow(uusprite* target);
  template <typename F>
  void Noted(uusprite& sprite, F draw);
  uupoint Origin() const { return {origin_x_, origin_y_}; }
  // Frame n of the sprite at p (n < 0: the frame its animation picks), noting where it landed.
  void DrawAt(uusprite* sprite, int32_t n, uusprite* target, const uupoint& p);
  // Frame 1 of the tag receives the number.
  void NumberTag();

  uusprite tag_;
  uusprite ring_;
  uunumber number_;
  btradar radar_;
  btmarkerstate marks_;
  int32_t origin_x_ = 0, origin_y_ = 0;
  int32_t x_ = 0, y_ = 0;
  int32_t tag_x_ = 0, tag_y_ = 0;
  int32_t ring_x_ = 0, ring_y_ = 0;
  int32_t cell_ = 0;
  int32_t number_value_ = 3;
  int32_t counter13_ = 0;
  Rects now_, last_;
};
