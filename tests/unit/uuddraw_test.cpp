/*
 * Drives the display object g_uuddraw, and below it the pf DirectDraw layer, through a desktop
 * described by environment variables, then reads surfaces and the picture last shown back as RGB.
 * The colour tests need no window. The others open one, make the display on it with Init or
 * SwitchMode, draw to the back buffer, present, and compare pixels and the count of shown
 * pictures. g_uuddraw is shared by the tests, so the fixture releases it before its window goes.
 * Presentation runs on the thread that owns the window, which shapes the two threaded tests at the
 * end.
 */
#include "engine/uuddraw.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pf_ddraw.h"
#include "platform/pf_gdi.h"
#include "platform/pf_sync.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "tests/unit/pf_pixels_util.h"
#include "tests/unit/temp_folder.h"

namespace {

using pixtest::ReadPixel;

// Colours are 0xRRGGBB. Each channel here is either 0 or 255, so these four survive 15- and 16-bit
// pixels and the 8-bit palette without rounding and can be compared exactly at every depth.
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

// Converts the stored pixel back through the surface's own format and palette, so one expected
// colour serves all depths.
uint32_t ReadRgb(pf::Surface& s, int x, int y) {
  return pf::PixelToRgb(s.GetDesc().format, s.GetPalette(), ReadPixel(s, x, y));
}

// One window on this thread (so presentation runs here at once) and the display on it.
class DisplayTest : public ::testing::Test {
 protected:
  // The display is released while its window still exists. A test that has already called
  // CloseWindow leaves hwnd_ null, so the window is not destroyed twice. An injected failure that
  // was not used up is disarmed here, and the variables are cleared, so that neither reaches the
  // next test.
  void TearDown() override {
    g_uuddraw.Release();
    if (hwnd_) pf::DestroyWindow(hwnd_);
    pf::FailNextDisplayCall(nullptr);
    pf::Shutdown();
    for (const char* v : {"VELL02_DESKTOP", "VELL02_WORKAREA", "VELL02_CAPTURE"}) unsetenv(v);
  }
  // The desktop is described before the platform starts and the window is made. An ASSERT in a
  // helper leaves only the helper, so after a failure here the calling test still runs on. Tests
  // that open several windows pair each call with CloseWindow.
  void OpenWindow(const char* desktop, int x = 0, int y = 0) {
    setenv("VELL02_DESKTOP", desktop, 1);
    ASSERT_TRUE(pf::Init());
    hwnd_ = pf::CreateMainWindow("test", pf::DefWindowProc, pf::kWsPopupWindow, x, y, 800, 600);
    ASSERT_NE(hwnd_, nullptr);
  }
  void CloseWindow() {
    g_uuddraw.Release();
    pf::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  // Returns the running number of the last shown picture and, when asked, its pixels. Tests
  // compare numbers to tell whether a present reached the screen.
  static uint64_t Shown(std::vector<uint32_t>* rgb = nullptr) { return pf::GetShownPicture(rgb); }
  // The picture is 800 pixels wide, row by row from the top: (10, 20) is element 20 * 800 + 10 =
  // 16010. Coordinates are not checked.
  static uint32_t At(const std::vector<uint32_t>& rgb, int x, int y) {
    return rgb[static_cast<size_t>(y) * 800 + x];
  }
  pf::Hwnd hwnd_ = nullptr;
};

// The same fixture under a second suite name, so a test filter can pick or leave out the threaded
// tests.
class DisplayThreads : public DisplayTest {};

}  // namespace

// Each channel keeps its top bits and moves to its mask. For 0x123456 in 565: red 0x12 >> 3 = 2,
// green 0x34 >> 2 = 13, blue 0x56 >> 3 = 10, giving 0x1000 + 0x01A0 + 0x000A = 0x11AA. In 555
// green keeps five bits, 0x34 >> 3 = 6, giving 0x08CA.
TEST(DisplayColours, ColoursBecomePixelsOfEachFormat) {
  struct Case {
    const char* name;
    pf::PixelFormat f;
    uint32_t colour, pixel;
  } cases[] = {
      {"565 white", pf::Format565(), 0xFFFFFF, 0xFFFF},
      {"565 green", pf::Format565(), kGreen, 0x07E0},
      {"565 mixed", pf::Format565(), 0x123456, 0x11AA},
      {"565 black", pf::Format565(), 0, 0},
      {"555 white", pf::Format555(), 0xFFFFFF, 0x7FFF},
      {"555 green", pf::Format555(), kGreen, 0x03E0},
      {"555 mixed", pf::Format555(), 0x123456, 0x08CA},
      {"555 black", pf::Format555(), 0, 0},
      {"24", pf::Format24(), 0x123456, 0x123456},
      {"24 black", pf::Format24(), 0, 0},
      {"32", pf::Format32(), 0x123456, 0x123456},
      {"32 black", pf::Format32(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No expected pixel is 1, so a target that ConvertColor left unwritten fails the check below.
    uint32_t target = 1;
    EXPECT_EQ(uuddraw::ConvertColor(c.colour, c.f.r_mask, c.f.g_mask, c.f.b_mask, &target),
              c.pixel);
    EXPECT_EQ(target, c.pixel);
    auto s = pixtest::MakeWide(3, 2, c.f);
    EXPECT_EQ(g_uuddraw.ColorToSurfacePixel(s.get(), c.colour), c.pixel);
  }
}

// A field wider than eight bits takes the byte shifted up, with zeros below it: 0xFF in ten bits
// is 0x3FC, not 0x3FF. Passing null for the target is allowed, and the result is then just
// returned.
TEST(DisplayColours, WideMasksTakeOnlyTheirOwnChannel) {
  // 10 bits a channel: the colour's byte fills the top of each field.
  constexpr uint32_t r = 0x3FF00000, g = 0x000FFC00, b = 0x000003FF;
  EXPECT_EQ(uuddraw::ConvertColor(0xFFFFFF, r, g, b, nullptr), 0x3FCFF3FCu);
  EXPECT_EQ(uuddraw::ConvertColor(kGreen, r, g, b, nullptr), 0x000FF000u);
  EXPECT_EQ(uuddraw::ConvertColor(0x000001, r, g, b, nullptr), 0x00000004u);
  // A mask as wide as the pixel, and no mask at all.
  EXPECT_EQ(uuddraw::ConvertColor(0x0000FF, 0, 0, 0xFFFFFFFF, nullptr), 0xFF000000u);
  // With empty masks no channel has a place to go, so even white gives 0.
  EXPECT_EQ(uuddraw::ConvertColor(0xFFFFFF, 0, 0, 0, nullptr), 0u);
}

// The third byte counts from the lowest, so red is the high byte of 0xRRGGBB: 0xFF0000 finds entry
// 249 and 0x0000FF entry 252. The match is exact. A colour that is not in the palette gives -1,
// which ColorToSurfacePixel turns into pixel 0.
TEST(DisplayColours, PaletteLookupReadsRedFromTheThirdByte) {
  struct Case {
    uint32_t colour;
    int index;
  } cases[] = {{0x000000, 0}, {0x800000, 1},   {0x000080, 4},   {0xFF0000, 249},
               {kGreen, 250}, {0x0000FF, 252}, {0xFFFFFF, 255}, {0x123457, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(g_uuddraw.GetPaletteIndex(c.colour), c.index) << std::hex << c.colour;
    auto s = pixtest::MakeWide(3, 2, pf::Format8());
    EXPECT_EQ(g_uuddraw.ColorToSurfacePixel(s.get(), c.colour),
              static_cast<uint32_t>(c.index < 0 ? 0 : c.index));
  }
}

// A 15-bit desktop reports depth 16, yet its pixels have five green bits, so the green key is
// 0x03E0 there and 0x07E0 on a 16-bit one. Keys therefore have to come from the masks, not from
// the depth number.
TEST(DisplayColours, KeysFollowTheDesktopDepthAndKeyedBlitsUseThem) {
  struct Case {
    const char* desktop;
    int depth;
    uint32_t green_key, stranger_key;
  } cases[] = {{"800x600x8", 8, 250, 0},
               {"800x600x15", 16, 0x03E0, 0x08CA},
               {"800x600x16", 16, 0x07E0, 0x11AA},
               {"800x600x24", 24, kGreen, 0x123457},
               {"800x600x32", 32, kGreen, 0x123457}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop);
    // No window or display is made in this test: the depth and the pixel format follow the
    // variable on each pass.
    setenv("VELL02_DESKTOP", c.desktop, 1);
    EXPECT_EQ(GetScreenDepth(), c.depth);
    const pf::PixelFormat f = pf::DisplayFormat();
    auto src = pixtest::MakeWide(8, 6, f);
    auto dst = pixtest::MakeWide(10, 8, f);
    // No expected key is 1, so a key that was not read back cannot pass.
    uint32_t key = 1;
    g_uuddraw.SetColorKey(src.get(), 0x123457);  // not in the 8-bit palette: key 0
    ASSERT_TRUE(src->GetColorKey(&key));
    EXPECT_EQ(key, c.stranger_key);
    g_uuddraw.SetColorKey(src.get(), kGreen);
    ASSERT_TRUE(src->GetColorKey(&key));
    EXPECT_EQ(key, c.green_key);
    // Green all over with a red square; the keyed copy brings only the red.
    EXPECT_EQ(g_uuddraw.Fill(src.get(), {0, 0, 8, 6}, kGreen), pf::kDdOk);
    // Right and bottom edges are exclusive, so red covers 2 and 3 both ways. Copied to (1, 1) it
    // lands on 3 and 4, and (5, 5) falls on green source that the key leaves out.
    EXPECT_EQ(g_uuddraw.Fill(src.get(), {2, 2, 4, 4}, kRed), pf::kDdOk);
    EXPECT_EQ(g_uuddraw.Fill(dst.get(), {0, 0, 10, 8}, kBlue), pf::kDdOk);
    EXPECT_EQ(g_uuddraw.BltFast(dst.get(), 1, 1, src.get(), {0, 0, 8, 6}, 1), pf::kDdOk);
    EXPECT_EQ(ReadRgb(*dst, 1, 1), kBlue);
    EXPECT_EQ(ReadRgb(*dst, 3, 3), kRed);
    EXPECT_EQ(ReadRgb(*dst, 4, 4), kRed);
    EXPECT_EQ(ReadRgb(*dst, 5, 5), kBlue);
    // Without the key flag the same copy brings the green too. It covers x 1 to 8 and y 1 to 6, so
    // (9, 7) keeps its blue.
    EXPECT_EQ(g_uuddraw.BltFast(dst.get(), 1, 1, src.get(), {0, 0, 8, 6}, 0), pf::kDdOk);
    EXPECT_EQ(ReadRgb(*dst, 1, 1), kGreen);
    EXPECT_EQ(ReadRgb(*dst, 9, 7), kBlue);
    // Colour 0 is pixel 0, whatever the palette holds.
    EXPECT_EQ(g_uuddraw.Fill(dst.get(), {0, 0, 1, 1}, 0), pf::kDdOk);
    EXPECT_EQ(ReadPixel(*dst, 0, 0), 0u);
  }
  unsetenv("VELL02_DESKTOP");
}

// Takes one picture through each mode and depth and checks it twice: as the platform reports it
// shown, and as the capture file holds it.
TEST_F(DisplayTest, PresentsTheBackBufferInEveryModeAndDepth) {
  TempFolder capture;
  setenv("VELL02_CAPTURE", capture.root().c_str(), 1);
  struct Case {
    const char* desktop;
    int full_screen;
  } cases[] = {{"1024x768x16", 0}, {"1024x768x15", 0}, {"1024x768x24", 0}, {"1024x768x32", 0},
               {"800x600x8", 1},   {"800x600x16", 1},  {"1024x768x24", 1}, {"800x600x32", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.desktop) + (c.full_screen ? " full screen" : " window"));
    OpenWindow(c.desktop);
    ASSERT_EQ(g_uuddraw.Init(hwnd_, c.full_screen), 0);
    EXPECT_EQ(pf::IsFullscreen(hwnd_), c.full_screen == 1);
    g_uuddraw.SetClientRect([&] {
      pf::WindowRect r = pf::GetClientRectOnScreen(hwnd_);
      return uurect{r.left, r.top, r.right, r.bottom};
    }());
    EXPECT_EQ(g_uuddraw.FillBack(uuddraw::WindowVramRect, kBlue), pf::kDdOk);
    EXPECT_EQ(g_uuddraw.FillBack({10, 20, 110, 70}, kYellow), pf::kDdOk);
    // Channels that differ, and rows that end in an odd pixel: the file must hold each one.
    EXPECT_EQ(g_uuddraw.FillBack({301, 200, 799, 203}, 0xC08040), pf::kDdOk);
    // The number is taken before presenting so that exactly one new picture can be demanded. It
    // also names the capture file, with six digits.
    const uint64_t before = Shown();
    g_uuddraw.Present();
    std::vector<uint32_t> rgb;
    const uint64_t number = Shown(&rgb);
    ASSERT_EQ(number, before + 1);
    EXPECT_EQ(At(rgb, 0, 0), kBlue);
    EXPECT_EQ(At(rgb, 10, 20), kYellow);
    // The last pixel inside the yellow rectangle; (110, 70) is the first one outside it.
    EXPECT_EQ(At(rgb, 109, 69), kYellow);
    EXPECT_EQ(At(rgb, 110, 70), kBlue);
    EXPECT_EQ(At(rgb, 799, 599), kBlue);

    // The capture file: 24 bits, bottom-up rows.
    char name[16];
    std::snprintf(name, sizeof name, "%06llu.bmp", static_cast<unsigned long long>(number));
    std::ifstream in(capture.root() / name, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    // 54 is the 14-byte file header plus the 40-byte info header. A row is 800 * 3 = 2400 bytes,
    // already a multiple of four, so the rows have no padding and the offsets below can leave it
    // out.
    ASSERT_EQ(file.size(), 54u + 800u * 600u * 3u) << name;
    pf::BitmapInfoHeader ih;
    ASSERT_TRUE(pf::ReadBitmapInfoHeader(file.data() + 14, file.size() - 14, &ih));
    EXPECT_EQ(ih.bit_count, 24);
    EXPECT_EQ(ih.width, 800);
    EXPECT_EQ(ih.height, 600);
    auto file_rgb = [&](int x, int y) {
      // Bottom-up rows put y = 599 first, right after the headers, and y = 20 at row 579. Bytes
      // run blue, green, red, which puts blue in the low byte as in the colours above.
      const uint8_t* p = &file[54 + (static_cast<size_t>(599 - y) * 800 + x) * 3];
      return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    };
    EXPECT_EQ(file_rgb(10, 20), kYellow);
    EXPECT_EQ(file_rgb(110, 70), kBlue);
    // Differences are counted, so a bad file gives one failure instead of up to 480000.
    int differing = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) differing += file_rgb(x, y) != At(rgb, x, y);
    }
    EXPECT_EQ(differing, 0) << "pixels of the file that differ from the picture shown";
    // Depths round 0xC08040 differently, so it is compared with its blue neighbour and not with a
    // fixed value. Without a visible difference the strip would prove nothing about the file.
    EXPECT_NE(At(rgb, 301, 200), At(rgb, 300, 200));
    CloseWindow();
  }
}

// Start-up makes the display in window mode and switches at once: to full screen on an 800-wide
// desktop, to a window again on a wider one. Only the mode it ends in has surfaces, made once.
TEST_F(DisplayTest, StartUpMakesTheScreenSurfacesOfItsModeOnce) {
  const struct {
    const char* desktop;
    int full_screen;
    uint64_t surfaces;
  } cases[] = {{"800x600x32", 1, 2}, {"1024x768x16", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    OpenWindow(c.desktop);
    // The count runs on across displays, so only its growth from here is checked. It is read after
    // the fills below, so surfaces made as late as the first draw are included.
    const uint64_t before = pf::Surface::MadeCount();
    ASSERT_EQ(g_uuddraw.Init(hwnd_, 0), 0);
    ASSERT_EQ(g_uuddraw.SwitchMode(c.full_screen), 0);
    EXPECT_EQ(g_uuddraw.FillBack({0, 0, 800, 600}, kBlue), pf::kDdOk);
    EXPECT_EQ(g_uuddraw.FillBack({10, 20, 110, 70}, kYellow), pf::kDdOk);
    EXPECT_EQ(pf::Surface::MadeCount() - before, c.surfaces);
    g_uuddraw.SetClientRect([&] {
      pf::WindowRect r = pf::GetClientRectOnScreen(hwnd_);
      return uurect{r.left, r.top, r.right, r.bottom};
    }());
    g_uuddraw.Present();
    std::vector<uint32_t> rgb;
    Shown(&rgb);
    EXPECT_EQ(At(rgb, 9, 19), kBlue);
    EXPECT_EQ(At(rgb, 10, 20), kYellow);
    EXPECT_EQ(At(rgb, 109, 69), kYellow);
    EXPECT_EQ(At(rgb, 799, 599), kBlue);
    CloseWindow();
  }
}

// With two buffers A and B, red goes to A and is shown, green goes to B and is shown, then A comes
// back still red, then B. Code that draws only changes in full screen must therefore allow for a
// back buffer that is two frames old. In a window the one buffer keeps green.
TEST_F(DisplayTest, FlipAlternatesTwoBuffersAndAWindowKeepsOne) {
  for (int full : {1, 0}) {
    SCOPED_TRACE(full ? "full screen" : "window");
    OpenWindow("800x600x16");
    ASSERT_EQ(g_uuddraw.Init(hwnd_, full), 0);
    std::vector<uint32_t> rgb;
    auto present = [&] {
      g_uuddraw.Present();
      Shown(&rgb);
      return At(rgb, 400, 300);
    };
    g_uuddraw.FillBack(uuddraw::WindowVramRect, kRed);
    EXPECT_EQ(present(), kRed);
    g_uuddraw.FillBack(uuddraw::WindowVramRect, kGreen);
    EXPECT_EQ(present(), kGreen);
    // Drawn next: the frame before last with two buffers, the last frame with one.
    EXPECT_EQ(present(), full ? kRed : kGreen);
    EXPECT_EQ(present(), kGreen);
    CloseWindow();
  }
}

TEST_F(DisplayTest, NothingIsPresentedWhileSuspendedOrNotReady) {
  OpenWindow("800x600x32");
  const uint64_t start = Shown();
  // Drawing before Init must be harmless; its result is not checked here.
  g_uuddraw.FillBack(uuddraw::WindowVramRect, kRed);
  g_uuddraw.Present();  // before Init
  EXPECT_EQ(Shown(), start);
  ASSERT_EQ(g_uuddraw.Init(hwnd_, 0), 0);
  EXPECT_EQ(g_uuddraw.IsReady(), 1);
  g_uuddraw.Suspend(1);
  g_uuddraw.Present();
  EXPECT_EQ(Shown(), start);
  // Suspension outlives a mode switch.
  ASSERT_EQ(g_uuddraw.SwitchMode(1), 0);
  // PollReady reports a finished mode switch once and clears the report, so the second call gives
  // 0 while the display stays ready. Suspension holds back presents but not this report.
  EXPECT_EQ(g_uuddraw.PollReady(), 1);
  EXPECT_EQ(g_uuddraw.PollReady(), 0);
  g_uuddraw.Present();
  EXPECT_EQ(Shown(), start);
  g_uuddraw.Suspend(0);
  g_uuddraw.Present();
  EXPECT_EQ(Shown(), start + 1);

  // A failed switch leaves the display not ready until a later switch succeeds.
  testing::internal::CaptureStderr();
  // The injected failure is used up by the next matching call, so the later switch back to full
  // screen succeeds without disarming it. Standard error is captured around it to keep the
  // expected message out of the test output.
  pf::FailNextDisplayCall("CreatePrimarySurface");
  EXPECT_EQ(g_uuddraw.SwitchMode(0), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_uuddraw.IsReady(), 0);
  EXPECT_EQ(g_uuddraw.PollReady(), 0);
  // With no back buffer, drawing returns an error, while presenting does nothing and leaves the
  // count alone.
  EXPECT_EQ(g_uuddraw.FillBack(uuddraw::WindowVramRect, kRed), pf::kDdErrInvalidParams);
  g_uuddraw.Present();
  EXPECT_EQ(Shown(), start + 1);
  ASSERT_EQ(g_uuddraw.SwitchMode(1), 0);
  EXPECT_EQ(g_uuddraw.PollReady(), 1);
  g_uuddraw.Present();
  EXPECT_EQ(Shown(), start + 2);
  g_uuddraw.Release();
  EXPECT_EQ(g_uuddraw.IsReady(), 0);
  g_uuddraw.Present();
  EXPECT_EQ(Shown(), start + 2);
}

// Walks the steps of making a display, failing one at a time. Each must write its own message,
// return 1 and undo the display mode, and a later switch must recover on the same window.
TEST_F(DisplayTest, EveryFailureNamesItsCallAndLeavesTheDisplayDown) {
  struct Case {
    const char* call;
    int full_screen;
    const char* message;  // as the box writes it to standard error
    bool in_surfaces;     // followed by the message of the screen surfaces' step
  } cases[] = {
      {"DirectDrawCreate", 0, "DirectDrawCreateが実行できない", false},
      {"SetCooperativeLevel", 1, "SetCooperativeLevelが実行できない", false},
      {"SetDisplayMode", 1, "SetDisplayModeが実行できない", false},
      {"CreatePrimarySurface", 1, "CreateSurface( &ddsd, &lpDDSPrimary, NULL )が実行できない",
       true},
      {"GetAttachedSurface", 1, "GetAttachedSurface( &ddscaps, &lpDDSBack )が実行できない", true},
      {"CreatePrimarySurface", 0, "CreateSurface( &ddsd, &lpDDSFrontOld, NULL )が実行できない",
       true},
      {"CreateSurface", 0,
       "CreateSurface02( WindowVramWidth(), WindowVramHeight(), FALSE )が実行できない", true},
      {"CreateClipper", 0, "CreateClipper( 0, &lpDDClipper, NULL )が実行できない", true},
      {"SetHWnd", 0, "lpDDClipper->SetHWnd( 0, hWndDD )が実行できない", true},
      {"SetClipper", 0, "SetHWnd( 0, hWndDD )が実行できない", true},
  };
  OpenWindow("800x600x32");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + (c.full_screen ? " full screen" : " window"));
    testing::internal::CaptureStderr();
    pf::FailNextDisplayCall(c.call);
    EXPECT_EQ(g_uuddraw.Init(hwnd_, c.full_screen), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // A failure among the screen surfaces writes two messages, the failing call's first and then
    // the enclosing step's, so their order is checked as well as their presence.
    const size_t at = err.find(c.message);
    EXPECT_NE(at, std::string::npos) << err;
    // Compares two booleans, so the second message must also be absent when the failure comes
    // before the surfaces.
    EXPECT_EQ(err.find("CreateSurface01()が実行できない") != std::string::npos, c.in_surfaces)
        << err;
    if (c.in_surfaces) {
      EXPECT_LT(at, err.find("CreateSurface01()"));
    }
    EXPECT_EQ(g_uuddraw.IsReady(), 0);
    EXPECT_FALSE(pf::IsFullscreen(hwnd_)) << "the display mode is restored";
    // The display comes back with the next switch (without DirectDraw, nothing can).
    const int no_directdraw = c.call == std::string("DirectDrawCreate") ? 1 : 0;
    // The failure is spent by now, so SwitchMode can rebuild the display from the DirectDraw
    // object that Init left. When creating that object was what failed, there is nothing to
    // rebuild from and the switch returns 1 again.
    EXPECT_EQ(g_uuddraw.SwitchMode(c.full_screen), no_directdraw);
    EXPECT_EQ(g_uuddraw.IsReady(), 1 - no_directdraw);
    g_uuddraw.Release();
  }
}

// The window moves only as far as the left and top edges of the work area demand: y = 0 under a
// 32-pixel bar becomes 32, while y = 50 stays. It is moved, not shrunk, so the client area remains
// 800 by 600.
TEST_F(DisplayTest, AWindowIsKeptInsideTheWorkArea) {
  struct Case {
    const char* work_area;
    int x, y;       // where the window was
    int left, top;  // where it is after the display is made
  } cases[] = {{"0,32,1024,768", 100, 0, 100, 32},
               {"0,32,1024,768", 100, 50, 100, 50},
               {"40,0,1024,768", 0, 10, 40, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work_area);
    setenv("VELL02_WORKAREA", c.work_area, 1);
    OpenWindow("1024x768x32", c.x, c.y);
    ASSERT_EQ(g_uuddraw.Init(hwnd_, 0), 0);
    pf::WindowRect r = pf::GetWindowRect(hwnd_);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    pf::WindowRect client = pf::GetClientRectOnScreen(hwnd_);
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    // Back from full screen, the rule holds again.
    pf::MoveWindowTo(hwnd_, c.x, c.y);
    ASSERT_EQ(g_uuddraw.SwitchMode(1), 0);
    ASSERT_EQ(g_uuddraw.SwitchMode(0), 0);
    r = pf::GetWindowRect(hwnd_);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    CloseWindow();
  }
}

// One thread draws and presents without pause while the window thread switches modes under it.
// This checks that switches and drawing exclude each other without deadlock and that no half-drawn
// frame is shown.
TEST_F(DisplayThreads, ModeSwitchesWhileAnotherThreadDrawsAndPresents) {
  OpenWindow("800x600x16");
  ASSERT_EQ(g_uuddraw.Init(hwnd_, 0), 0);
  std::unique_ptr<pf::Surface> sprite = g_uuddraw.CreateSurface02(64, 64, 1);
  ASSERT_TRUE(sprite);
  g_uuddraw.Fill(sprite.get(), {0, 0, 64, 64}, kGreen);
  g_uuddraw.Fill(sprite.get(), {16, 16, 48, 48}, kYellow);
  g_uuddraw.SetColorKey(sprite.get(), kGreen);

  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::atomic<int> frames{0};
  std::thread game([&] {
    const uint32_t colours[] = {kRed, kBlue};
    for (int i = 0; !stop.load(); ++i) {
      g_uuddraw.FillBack(uuddraw::WindowVramRect, colours[i % 2]);
      // The sprite stays within x 100 to 362 and y 100 to 163, so the corners checked below hold
      // background alone.
      g_uuddraw.BltFastBack({100 + i % 200, 100}, sprite.get(), {0, 0, 64, 64}, 1);
      g_uuddraw.Present();
      frames.fetch_add(1);
    }
    // Set after the last Present, it tells the window thread that the loop no longer needs it.
    done = true;
  });
  // This thread is the window thread: presentation runs here while it serves calls.
  auto serve_until = [&](const auto& condition) {
    for (int i = 0; i < 20000 && !condition(); ++i) {
      pf::ServeWindowCalls();
      pf::SleepMs(1);
    }
    return condition();
  };
  for (int k = 0; k < 12; ++k) {
    // These checks are EXPECT, not ASSERT: returning early would destroy a thread that is still
    // joinable, which ends the whole process.
    EXPECT_EQ(g_uuddraw.SwitchMode(k % 2 == 0 ? 1 : 0), 0);
    const int seen = frames.load();
    // The first frame counted after the switch may have begun before it. Waiting for three makes
    // sure that frames begun in the new mode have come through.
    EXPECT_TRUE(serve_until([&] { return frames.load() >= seen + 3; }));
    std::vector<uint32_t> rgb;
    pf::GetShownPicture(&rgb);
    // Whole frames only: one background colour from edge to edge.
    const uint32_t bg = At(rgb, 0, 599);
    EXPECT_TRUE(bg == kRed || bg == kBlue || bg == 0) << std::hex << bg;
    EXPECT_EQ(At(rgb, 799, 599), bg);
    EXPECT_EQ(At(rgb, 799, 0), bg);
  }
  stop = true;
  // Serving must go on until the loop has ended. Joining straight after setting stop could block
  // for good, with the game thread inside Present waiting for this one.
  EXPECT_TRUE(serve_until([&] { return done.load(); }));
  game.join();
  // ReleaseSurface takes over the surface and hands back an empty pointer, so the variable does
  // not keep a released one.
  sprite = ReleaseSurface(std::move(sprite));
  EXPECT_FALSE(sprite);
}

// Only what changed goes to the screen, so what is shown must stay the whole presented picture
// after every flip or window blit, whatever was drawn before it: nothing, a part, the same
// pixels again, all of it.
TEST_F(DisplayTest, EachShownPictureIsTheWholePresentedOne) {
  // This test works on the DirectDraw layer directly, without g_uuddraw, to decide exactly what is
  // drawn before each flip or blit. An empty rectangle in a step means that nothing is drawn.
  const pf::Rect all{0, 0, 800, 600};
  struct Step {
    pf::Rect rect;
    uint32_t colour;
  } steps[] = {{{}, 0},
               {{10, 10, 50, 50}, kRed},
               {{}, 0},
               {{}, 0},
               {{10, 10, 50, 50}, kRed},
               {{700, 500, 800, 600}, kGreen},
               {all, kBlue},
               {{}, 0},
               {{399, 299, 401, 301}, kYellow},
               {{0, 599, 1, 600}, kRed},
               {{}, 0},
               {{}, 0}};
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full screen" : "window");
    OpenWindow("800x600x32");
    std::unique_ptr<pf::DirectDraw> dd = pf::DirectDraw::Create();
    ASSERT_NE(dd, nullptr);
    ASSERT_EQ(dd->SetCooperativeLevel(
                  hwnd_, full ? pf::kDdsclExclusive | pf::kDdsclFullscreen : pf::kDdsclNormal),
              pf::kDdOk);
    if (full) {
      ASSERT_EQ(dd->SetDisplayMode(800, 600, 32), pf::kDdOk);
    }
    std::unique_ptr<pf::PrimarySurface> primary;
    ASSERT_EQ(dd->CreatePrimarySurface(full ? 1 : 0, &primary), pf::kDdOk);
    std::unique_ptr<pf::Surface> window_back;
    // Fetched once and drawn into after every flip. In a window it is replaced below by an
    // off-screen surface, which is then the one buffer.
    pf::Surface* back = primary->GetAttachedSurface();
    if (!full) {
      ASSERT_EQ(dd->CreateSurface(800, 600, pf::kDdsCapsOffscreenPlain, &window_back), pf::kDdOk);
      back = window_back.get();
    }
    const pf::WindowRect c = pf::GetClientRectOnScreen(hwnd_);
    const pf::Rect client{c.left, c.top, c.left + 800, c.top + 600};
    int n = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE(++n);
      if (!step.rect.Empty()) {
        back->Fill(&step.rect,
                   pf::RgbToPixel(back->GetDesc().format, back->GetPalette(), step.colour));
      }
      // The window blit aims at the client area in screen coordinates, while a flip needs no
      // rectangle.
      ASSERT_EQ(full ? primary->Flip() : primary->Blt(client, *back, all), pf::kDdOk);
      // The expected picture is read from the presented surface itself, not worked out from the
      // steps, so the check holds for either number of buffers.
      pf::Surface& presented = full ? *primary->GetFrontBuffer() : *back;
      std::vector<uint32_t> rgb;
      Shown(&rgb);
      pf::SurfaceDesc d;
      // The lock is paired with the Unlock after the loops, before the next step draws. Rows are a
      // pitch apart, which need not be 800 * 4 bytes.
      ASSERT_EQ(presented.LockToRead(&d), pf::kDdOk);
      int wrong = 0;
      for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
          const uint32_t want =
              pf::PixelToRgb(d.format, presented.GetPalette(),
                             pf::LoadPixel(d.bits + static_cast<size_t>(y) * d.pitch + x * 4, 4));
          wrong += At(rgb, x, y) != want;
        }
      }
      presented.Unlock();
      EXPECT_EQ(wrong, 0);
    }
    // The surfaces go before the DirectDraw object that made them, and all of them before the
    // window.
    primary.reset();
    window_back.reset();
    dd.reset();
    CloseWindow();
  }
}

// Headless, a present of unchanged content is counted as shown without waiting for the window
// thread: a still screen costs the game no hand-off (here the window thread stops serving), in
// full screen and in a window, also when the same picture was copied onto the back again.
TEST_F(DisplayThreads, AStillPresentNeedsNoWindowThread) {
  // The window belongs to another thread here, so the fixture's OpenWindow is not used and hwnd_
  // stays null for TearDown.
  setenv("VELL02_DESKTOP", "800x600x32", 1);
  ASSERT_TRUE(pf::Init());
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full screen" : "window");
    pf::Event made(false), release(false);
    std::atomic<bool> serving{true};
    pf::Hwnd hwnd = nullptr;
    // This thread makes the window, serves it, then stops serving but stays alive until release is
    // set, so the window still exists while nobody answers for it. It also destroys the window,
    // which must happen on the thread that made it.
    std::thread window([&] {
      hwnd = pf::CreateMainWindow("test", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
      made.Set();
      while (serving) {
        pf::ServeWindowCalls();
        pf::SleepMs(1);
      }
      release.Wait(pf::kInfinite);
      if (hwnd) pf::DestroyWindow(hwnd);
    });
    // After this wait hwnd can be read without a race, as it was written before the event was set.
    made.Wait(pf::kInfinite);
    std::unique_ptr<pf::DirectDraw> dd = pf::DirectDraw::Create();
    std::unique_ptr<pf::PrimarySurface> primary;
    std::unique_ptr<pf::Surface> window_back, picture;
    bool set_up = false;
    // From here failures are handled with conditions and not ASSERT, so that the test always
    // reaches the join at the end.
    if (hwnd && dd) {
      pf::RunOnWindowThread(
          hwnd,
          [&] {
            set_up = full ? dd->SetCooperativeLevel(
                                hwnd, pf::kDdsclExclusive | pf::kDdsclFullscreen) == pf::kDdOk &&
                                dd->SetDisplayMode(800, 600, 32) == pf::kDdOk &&
                                dd->CreatePrimarySurface(1, &primary) == pf::kDdOk
                          : dd->SetCooperativeLevel(hwnd, pf::kDdsclNormal) == pf::kDdOk &&
                                dd->CreatePrimarySurface(0, &primary) == pf::kDdOk &&
                                dd->CreateSurface(800, 600, pf::kDdsCapsOffscreenPlain,
                                                  &window_back) == pf::kDdOk;
          },
          pf::kInfinite);
    }
    const pf::Rect all{0, 0, 800, 600};
    const pf::WindowRect c = hwnd ? pf::GetClientRectOnScreen(hwnd) : pf::WindowRect{};
    const pf::Rect client{c.left, c.top, c.left + 800, c.top + 600};
    auto present = [&] { return full ? primary->Flip() : primary->Blt(client, *window_back, all); };
    pf::Surface* back = !set_up ? nullptr
                        : full  ? primary->GetAttachedSurface()
                                : window_back.get();
    if (back) picture = pf::Surface::Create(800, 600, back->GetDesc().format);
    if (picture) {
      picture->Fill(nullptr, 0x123456);
      // Both buffers get the picture, shown by the window thread.
      EXPECT_EQ(back->BltFastChanges(0, 0, *picture, all), pf::kDdOk);
      EXPECT_EQ(present(), pf::kDdOk);
      EXPECT_EQ(back->BltFastChanges(0, 0, *picture, all), pf::kDdOk);
      EXPECT_EQ(present(), pf::kDdOk);
      // From here on a present that needs the window thread cannot finish.
      serving = false;
      const uint64_t before = Shown();
      // Waiting for the window thread would end in its time-out and an error.
      EXPECT_EQ(present(), pf::kDdOk);
      EXPECT_EQ(back->BltFastChanges(0, 0, *picture, all), pf::kDdOk);
      EXPECT_EQ(present(), pf::kDdOk);
      // Both still presents count, the one with nothing drawn and the one after an identical copy,
      // although no pixel changed.
      EXPECT_EQ(Shown(), before + 2);
    }
    // Repeated for the case where set-up failed and the block above was skipped: the window thread
    // would otherwise loop for ever and the join would hang.
    serving = false;
    primary.reset();
    window_back.reset();
    dd.reset();
    // The window is let go only after the display objects on it are gone.
    release.Set();
    window.join();
    // Checked last, so a failed set-up is reported after the thread has been joined.
    EXPECT_TRUE(set_up);
  }
}
