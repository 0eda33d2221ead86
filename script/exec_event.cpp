// The words of the four event picture windows. Each family compares its words whole after its
// prefix; a picture that cannot be loaded gives result 3 after the loader's own box.
#include <cstring>

#include "screens/frmevent.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// What a framed family has beyond the common words.
enum : unsigned { kFades = 1, kOverlap = 2, kSecondPicture = 4, kOrbit = 8 };

// The command word after its prefix is word.
bool Is(size_t prefix, const char* word) {
  return std::strcmp(g_mytext01.GetToken(0)->Data() + prefix, word) == 0;
}

int Picture(int failed) {
  return failed != 0 ? kResultPictureFailed : kResultNext;
}

int ExecFramed(frmevent& ev, size_t prefix, unsigned has) {
  mytext01& text = g_mytext01;
  const int32_t words = text.GetTokenCount();
  if (Is(prefix, "open")) {
    // Without a name the window shows the picture it had.
    if (text.GetString(1)[0] != '\0' && ev.Load(text.GetString(1)) != 0) {
      return kResultPictureFailed;
    }
    ev.Open();
  } else if (Is(prefix, "close")) {
    ev.Close();
  } else if (Is(prefix, "load")) {
    if (ev.Load(text.GetString(1)) != 0) return kResultPictureFailed;
    if ((has & kSecondPicture) && words == 3) return Picture(ev.LoadFrame(text.GetString(2)));
  } else if (Is(prefix, "locate")) {
    ev.Locate(text.GetNumber(1), text.GetNumber(2));
  } else if (Is(prefix, "offset")) {
    ev.Offset(text.GetNumber(1), text.GetNumber(2));
  } else if (Is(prefix, "scroll")) {
    ev.Scroll(text.GetNumber(1), text.GetNumber(2));
  } else if ((has & kFades) && Is(prefix, "fadein")) {
    ev.FadeIn(kBlack);
  } else if ((has & kFades) && Is(prefix, "fadeout")) {
    ev.FadeOut(kBlack);
  } else if ((has & kFades) && Is(prefix, "whitein")) {
    ev.FadeIn(kWhite);
  } else if ((has & kFades) && Is(prefix, "whiteout")) {
    ev.FadeOut(kWhite);
  } else if ((has & kOverlap) && Is(prefix, "overlap")) {
    return Picture(ev.Overlap(text.GetString(1)));
  } else if ((has & kOrbit) && Is(prefix, "logic01")) {
    // Drawn centred on the orbit's point; a Load or Locate puts it back at its base.
    uusprite& w = ev.WindowSprite();
    w.center = 1;
    w.SetPosition(0, 0);
    w.MoveCircle(text.GetNumber(1), text.GetNumber(2), text.GetNumber(3), text.GetNumber(4),
                 text.GetNumber(5));
  }
  return kResultNext;
}

}  // namespace

int myscript::ExecEvent() {
  return ExecFramed(g_frmevent1, std::strlen("event."), kFades | kOverlap | kSecondPicture);
}

int myscript::ExecEvent2() {
  return ExecFramed(g_frmevent2, std::strlen("event2."), kFades | kOverlap);
}

int myscript::ExecEvent1e() {
  return ExecFramed(g_frmevent1e, std::strlen("event1e."), kOrbit);
}

int myscript::ExecEvent3() {
  mytext01& text = g_mytext01;
  frmevent& ev = g_frmevent3;
  const size_t prefix = std::strlen("event3.");
  const int32_t words = text.GetTokenCount();
  // One or two pictures by the number of words on the line.
  auto load = [&]() {
    if (words == 2) return ev.Load(text.GetString(1));
    if (words == 3) return ev.Load2(text.GetString(1), text.GetString(2));
    return 0;
  };
  if (Is(prefix, "open")) {
    if (text.GetString(1)[0] != '\0' && load() != 0) return kResultPictureFailed;
    ev.Open();
  } else if (Is(prefix, "close")) {
    ev.Close();
  } else if (Is(prefix, "load")) {
    return Picture(load());
  } else if (Is(prefix, "locate")) {
    ev.Locate(text.GetNumber(1), text.GetNumber(2));
  } else if (Is(prefix, "loadFadeColor")) {
    return Picture(ev.LoadFadeColor(text.GetString(1), kWhite, 60));
  } else if (Is(prefix, "loadFadeColor2")) {
    // The colour as the script gives it: a COLORREF, red in the low byte.
    return Picture(ev.LoadFadeColor(text.GetString(1), static_cast<uint32_t>(text.GetNumber(2)),
                                    text.GetNumber(3)));
  } else if (Is(prefix, "loadKvField")) {
    return Picture(ev.LoadKvField(text.GetString(1), text.GetString(2)));
  } else if (Is(prefix, "loadOverLap")) {
    return Picture(ev.LoadOverLap(text.GetString(1)));
  } else if (Is(prefix, "shindo")) {
    ev.Shake(text.GetNumber(1), text.GetNumber(2), text.GetNumber(3));
  } else if (Is(prefix, "shindo.repart")) {
    ev.SetShakeRepeat(text.GetNumber(1) != 0 ? 1 : 0);
  } else if (Is(prefix, "AnimeLimitCount")) {
    ev.SetAnimeLimit(text.GetNumber(1));
  }
  return kResultNext;
}
