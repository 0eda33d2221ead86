// An allied unit's marker on the battle map: a body picture and a name tag, added onto the map,
// drawn relative to the origin the view sets. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uurect.h"
#include "engine/uusprite.h"
#include "game/btmarkerstate.h"

class frmmenubar;

class btorumarker {
 public:
  enum : int32_t {
    kHidden = btmarkerstate::kHidden,
    kShown = btmarkerstate::kShown,
    kOpening = btmarkerstate::kOpening,
    kClosing = btmarkerstate::kClosing,
  };

  btorumarker() = default;
  btorumarker(const btorumarker&) = delete;
  btorumarker& operator=(const btorumarker&) = delete;

  // The tag "btoru" + the index in two digits + "t" (1 on failure), then the body, "r" (2).
  int Create(int32_t index);

  void SetOrigin(const uupoint& p) { origin_x_ = p.x, origin_y_ = p.y; }
  void SetPosition(const uupoint& p);
  void Open() { marks_.Open(); }
  void OpenQuick() { marks_.Open(0); }
  void Close(int32_t delay) { marks_.Close(delay); }
  void SetTag(int b) { marks_.SetTag(b); }
  int IsIdle() const;

  void AddOldRects(frmmenubar* table);
  void AddNewRects(frmmenubar* table);
  void Update(uusprite* target);

  int32_t GetState() const { return marks_.state; }
  int32_t GetCloseDelay() const { return marks_.close_delay; }
  uupoint GetPosition() const { return {x_, y_}; }
  uupoint GetTagPlace() const { return {tag_x_, tag_y_}; }
  int32_t GetTagBlink() const { return marks_.tag_blink; }
  uusprite& Body() { return body_; }
  uusprite& Tag() { return tag_; }

 private:
  void DrawFull(uusprite* target);

  uusprite body_;
  uusprite tag_;
  btmarkerstate marks_;
  int32_t origin_x_ = 0, origin_y_ = 0;
  int32_t x_ = 0, y_ = 0;
  int32_t tag_x_ = 0, tag_y_ = 0;
};
