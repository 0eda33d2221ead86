/*
 * Applies one script line's deltas to the parameters, then replays the changes one by one. Show
 * stores all new values at once, keeps old and new ones in parallel arrays and opens the status
 * window on the old values. Each Step then writes one message line and sets that row to its new
 * value, until one further Step asks for the wait and another closes the windows.
 */
#include "game/frmstatus02.h"

#include <algorithm>

#include "engine/scriptvars.h"
#include "engine/wrap32.h"
#include "game/frmstatus.h"
#include "screens/frmmes01.h"

frmstatus02 g_frmstatus02;

namespace {

// Big5.
constexpr const char* kLabels[11] = {
    "\xa6\xd7\xc5\xe9\xb1j\xab\xd7",     // 肉體強度
    "\xb4\xbc\xaf\xe0\xab\xfc\xbc\xc6",  // 智能指數
    "\xba\xeb\xaf\xab\xa8\xbe\xbe\xc0",  // 精神防壁
    "\xa2\xde\xa2\xd6\xa4\xc0\xaa"
    "c",                           // ＰＨ分泌
    "\xb0\xf2\xa5\xbb\xbby\xb7J",  // 基本語彙
    "\xaa\xc0\xb7|\xbe"
    "A\xc0\xb3",  // 社會適應
    "\xb9"
    "D\xbcw\xb7P\xc4\xb1",         // 道德感覺
    "\xb7P\xa8\xfc\xaf\xe0\xa4O",  // 感受能力
    "\xafh\xb3\xd2\xabY\xbc\xc6",  // 疲勞係數
    "\xa6P\xa8"
    "B\xb2v",                         // 同步率
    "\xa2\xd9\xa2\xe4\xa4O\xb3\xf5",  // ＫＶ力場
};
constexpr const char* kRise = "\xa4W\xaa@";     // 上昇
constexpr const char* kFall = "\xa4U\xad\xb0";  // 下降
constexpr const char* kToZero =
    "\xc5\xdc"
    "0 @n";  // 變0 @n

// Parameters from here on have no label and no status row: changed without a line.
constexpr int32_t kFirstSilent = 12;

}  // namespace

const char* frmstatus02::Label(int32_t n) {
  return n >= 1 && n <= 11 ? kLabels[n - 1] : "";
}

void frmstatus02::SetJunban(const Line& line) {
  const int32_t k = std::min(line.arguments, kEntries);
  for (int32_t i = 0; i < kEntries; ++i) {
    if (k <= 0) {
      order_[i] = i + 1;
    } else {
      // Positions past the given arguments become 0, which Show skips: after the arguments 3 and
      // 1, a third delta changes nothing.
      order_[i] = i < k ? line.number(i + 1) : 0;
    }
  }
}

int frmstatus02::Show(const Line& line, int open_text) {
  open_text_ = open_text;
  reported_ = 0;
  const int32_t k = std::min(line.arguments, kReportPositions);
  bool any = false;
  for (int32_t i = 0; i < kReportPositions; ++i) {
    arg_delta_[i] = i < k ? line.number(i + 1) : 0;
    any = any || arg_delta_[i] != 0;
  }
  if (!any) {
    ScriptVars().SetInt("flag", 0, 0);
    return kNext;
  }
  ScriptVars().SetInt("flag", 1, 0);
  scriptvars& vars = ScriptVars();
  for (int32_t i = 0; i < kReportPositions; ++i) {
    const int32_t p = order_[i];
    int32_t delta = arg_delta_[i];
    if (p < 1 || delta == 0) continue;
    // Read afresh at each position, so a parameter named twice in the order gets the second delta
    // on top of the first.
    const int32_t v = vars.GetInt("param", p);
    if (delta < 0) {
      if (v == 0) continue;
      // Never below 0; from below 0 this turns the decrease into a rise to 0.
      const int32_t floor = Wrap32(-static_cast<int64_t>(v));
      // With v 5 and delta -8 the floor is -5, so the report names the 5 really lost.
      if (delta < floor) delta = floor;
    }
    const int32_t after = Wrap32(static_cast<int64_t>(v) + delta);
    if (p < kFirstSilent) {
      shown_[reported_] = p;
      delta_[reported_] = delta;
      old_[reported_] = v;
      new_[reported_] = after;
      ++reported_;
    }
    vars.SetInt("param", after, p);
  }
  // Changes to silent parameters alone are already stored here, yet they put the flag back to 0
  // and open nothing.
  if (reported_ == 0) {
    ScriptVars().SetInt("flag", 0, 0);
    return kNext;
  }
  frmstatus& status = g_frmstatus;
  for (int32_t j = 0; j < reported_; ++j) status.SetLineParameter(j, shown_[j] - 1);
  // SetMax zeroes the row values and sizes the frame, so it must come before the old values and
  // before LocateUnder, which measures the frame's height.
  status.SetMax(reported_);
  for (int32_t j = 0; j < reported_; ++j) status.SetLineValue(j, old_[j]);
  status.LocateUnder(440, 400);
  status.Open();
  if (open_text_) {
    frmmes01& mes = g_frmmes01;
    mes.SetStyle(frmmes01::kPlain);
    mes.SetWindowBlend(0);
    mes.SetPlainPosition(230, 400);
    mes.Open();
  }
  busy_ = 1;
  line_index_ = 0;
  lines_left_ = reported_;
  return kOpened;
}

int frmstatus02::Step() {
  if (lines_left_ > 0) {
    const int32_t j = line_index_;
    frmmes01& mes = g_frmmes01;
    mes.AddText(Label(shown_[j]));
    // The sign is tested first: a rise from -3 to 0 reads as a rise by 3, and only a fall to 0
    // goes without a number.
    if (delta_[j] > 0) {
      mes.AddText(kRise);
      mes.AddNumber(delta_[j]);
      mes.AddText("@n");
    } else if (new_[j] != 0) {
      mes.AddText(kFall);
      mes.AddNumber(Wrap32(-static_cast<int64_t>(delta_[j])));
      mes.AddText("@n");
    } else {
      mes.AddText(kToZero);
    }
    mes.ShowAll();
    g_frmstatus.SetLineValue(j, new_[j]);
    ++line_index_;
    --lines_left_;
    return kLineShown;
  }
  if (lines_left_ == 0) {
    // -1 takes the next Step past both tests to the close: two changes give kLineShown twice, then
    // kLastShown, then kClosed.
    lines_left_ = -1;
    return kLastShown;
  }
  if (open_text_) {
    frmmes01& mes = g_frmmes01;
    mes.Close();
    if (mes.GetStyle() == frmmes01::kBattle) {
      mes.SetBattlePosition(70, 376);
    } else {
      mes.SetPlainPosition(80, 400);
    }
  }
  g_frmstatus.Close();
  busy_ = 0;
  return kClosed;
}
