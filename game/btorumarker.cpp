/*
 * Draws an allied unit's body and tag and queues their rectangles. marks_ decides the look of each
 * frame: the body alone while blinking in, both in a full draw. Closing goes on through a
 * countdown in which nothing is drawn, which keeps the rectangles queued until the state turns
 * hidden.
 */
#include "game/btorumarker.h"

#include <algorithm>
#include <cstdio>

#include "engine/mypath.h"
#include "game/frmcalendar.h"
#include "screens/frmmenubar.h"

int btorumarker::Create(int32_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "btoru%02dt", index);
  if (tag_.AddFrame(g_mypath.ImgFrm(name)) != 0) return 1;
  std::snprintf(name, sizeof name, "btoru%02dr", index);
  if (body_.AddFrame(g_mypath.ImgFrm(name)) != 0) return 2;
  for (uusprite* s : {&body_, &tag_}) {
    s->blend = 1;
    s->blend_mode = 3;
    s->blend_param = 30;
    s->blend_param2 = 100;
  }
  marks_.tag_visible = 1;
  marks_.tag_blink = 0;
  return 0;
}

void btorumarker::SetPosition(const uupoint& p) {
  x_ = p.x;
  y_ = p.y;
  // Computed in 64 bits so that a very low x cannot overflow before the clamp: x = 50 gives -30
  // and so 10.
  tag_x_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x_} - 80, 10, 647));
  tag_y_ = p.Offset(0, -24).y;
}

int btorumarker::IsIdle() const {
  return body_.IsMotionDone() && tag_.IsMotionDone() ? 1 : 0;
}

void btorumarker::AddOldRects(frmmenubar* table) {
  if (marks_.state == kHidden || !table) return;
  table->InsertRectToTable(body_.GetDirtyRect());
  table->InsertRectToTable(tag_.GetDirtyRect());
}

void btorumarker::AddNewRects(frmmenubar* table) {
  if (marks_.state == kHidden || !table) return;
  table->InsertRectToTable(body_.drawn);
  table->InsertRectToTable(tag_.drawn);
}

void btorumarker::DrawFull(uusprite* target) {
  const uupoint origin{origin_x_, origin_y_};
  DrawFrameAt(&body_, 0, target, origin.Offset(x_, y_));
  if (marks_.TagStep()) DrawFrameAt(&tag_, 0, target, origin.Offset(tag_x_, tag_y_));
}

void btorumarker::Update(uusprite* target) {
  switch (marks_.Step()) {
    case btmarkerstate::kFull:
      DrawFull(target);
      break;
    case btmarkerstate::kBlinkingIn:
      // TagStep is not called here, so the tag's blink counts down only in full draws.
      DrawFrameAt(&body_, 0, target, uupoint{origin_x_, origin_y_}.Offset(x_, y_));
      break;
    default:
      break;
  }
}
