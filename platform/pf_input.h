// Scripted input for tests: VELL02_INPUT names a file of events, one a line,
// "<tick> <event> [args]" in any order, with ticks of the frame clock counted from its start:
//   key <vk>  keydown <vk>  keyup <vk>  altenter  move <x> <y>  click <x> <y>  rclick <x> <y>
//   mclick <x> <y>  wheel <delta>  text <utf-8 text>  quit
// Each event is pushed onto the window's SDL event queue, so it takes the road real input takes.
// Coordinates are client coordinates; a wheel delta is in 1/120 notches, forward positive;
// "text" types into text entry and presses Enter; "quit" is the close box.
#pragma once

#include <string_view>

#include "platform/pf_window.h"

namespace pf {

// Pushes the events of one line without its tick ("key 13"). False for a line it does not
// understand or when there is no window.
bool FeedInput(Hwnd hwnd, std::string_view event);

// True while a VELL02_INPUT file feeds the window. Its lines are fed by the frame clock, which
// then keeps in step with the frames, so input reaches the same frame on any machine.
bool InputScripted();
// The frame clock's thread, once a tick: feeds the lines due at this tick and returns once the
// window has handled them (or has refused, closing).
void FeedScriptedTick();

}  // namespace pf
