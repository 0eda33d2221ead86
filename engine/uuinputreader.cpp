/*
 * Hands out single fields of the snapshot held by g_uuinput; a call consumes nothing, so callers
 * within one frame see the same click or key, and a value lasts until the next snapshot replaces
 * it.
 */
#include "engine/uuinputreader.h"

#include "engine/uuinput.h"

uupoint uuinputreader::GetMousePos() const {
  const uuinput::Snapshot& s = g_uuinput.GetSnapshot();
  return uupoint{s.x, s.y};
}

int32_t uuinputreader::GetLClick() const {
  return g_uuinput.GetSnapshot().lclick;
}

int32_t uuinputreader::GetRClick() const {
  return g_uuinput.GetSnapshot().rclick;
}

int32_t uuinputreader::GetMClick() const {
  return g_uuinput.GetSnapshot().mclick;
}

int32_t uuinputreader::GetWheel() const {
  return g_uuinput.GetSnapshot().wheel;
}

uulogicalkey uuinputreader::GetUpDown() const {
  return g_uuinput.GetSnapshot().updown;
}

uulogicalkey uuinputreader::GetLeftRight() const {
  return g_uuinput.GetSnapshot().leftright;
}

int32_t uuinputreader::GetDecide() const {
  return g_uuinput.GetSnapshot().decide;
}

int32_t uuinputreader::GetCancel() const {
  return g_uuinput.GetSnapshot().cancel;
}
