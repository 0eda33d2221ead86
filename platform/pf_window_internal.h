// Shared between the window, the EDIT control and the scripted input; not for code outside
// platform/.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/pf_surface.h"
#include "platform/pf_window.h"

union SDL_Event;
struct SDL_Window;

namespace pf {

class Edit;

// The program's window, null when there is none; any thread.
Hwnd MainWindow();
// The window's SDL window; window thread.
SDL_Window* SdlWindowOf(Hwnd hwnd);

// The EDIT that receives keys and text instead of the window; null for none.
void SetFocusEdit(Hwnd hwnd, Edit* edit);
Edit* FocusEdit(Hwnd hwnd);
// Tells the window that an EDIT goes away, so it is never routed to afterwards.
void ForgetEdit(Edit* edit);
// Any thread: the SDL window id and the picture's origin in the window, for events pushed as
// input; false when there is no such window.
bool WindowInputTarget(Hwnd hwnd, uint32_t* id, int* origin_x, int* origin_y);

// Any thread: puts the event on the window's queue and wakes its loop; false when the queue is
// full.
bool PushEvent(SDL_Event& e);

// Queues fn to run on the window thread in its turn among the messages and returns at once;
// false, and fn dropped, when the window refuses calls. A refused fn is dropped unrun.
bool PostWindowCall(Hwnd hwnd, std::function<void()> fn);

// Window thread: puts the src rectangle of locked pixels at (x, y) of the picture and shows it.
// The window's drawing surface is fetched anew each time (size and mode changes replace it) and
// cleared black first when it is new. unchanged: the same pixels as the last call, which the
// window still shows unless its surface was replaced. part: only this part of src changed since
// the last call, the rest is shown already (unless the surface was replaced). False when
// nothing could be shown.
bool ShowPicture(Hwnd hwnd, const SurfaceDesc& pixels, const Palette& palette, const Rect& src,
                 int x, int y, bool unchanged = false, const Rect* part = nullptr);

// Any thread: false when the window's drawing surface is new or cleared since the last
// ShowPicture, which then shows all of its picture again.
bool PictureCurrent(Hwnd hwnd);

// Window thread: a w x h picture that draw fills, shown at (x, y) of the picture over what is
// shown there and kept as a presented picture (headless runs, VELL02_CAPTURE); the window's own
// controls are drawn so.
bool ShowOverlay(Hwnd hwnd, int x, int y, int w, int h, const std::function<void(Surface&)>& draw);

// Virtual keys and SDL key codes (SDL_Keycode values); 0 where there is no counterpart.
int VkFromSdlKey(int32_t key);
int32_t SdlKeyFromVk(int vk);

// The feeder of VELL02_INPUT, started with the window and stopped before it goes.
void StartInputFeeder(Hwnd hwnd);
void StopInputFeeder();

}  // namespace pf
