// The "status." words: every one goes on with the next line; words are compared whole, so the
// ".smooth" and ".under" forms are reached; other words of the family do nothing. And the
// "status02." words of the parameter-change report.
#include "game/frmstatus.h"
#include "game/frmstatus02.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

int myscript::ExecStatus() {
  mytext01& text = g_mytext01;
  frmstatus& status = g_frmstatus;
  if (text.IsCommand("status.open")) {
    status.Open();
  } else if (text.IsCommand("status.open.smooth")) {
    status.OpenSmooth();
  } else if (text.IsCommand("status.close")) {
    status.Close();
  } else if (text.IsCommand("status.close.smooth")) {
    status.CloseSmooth();
  } else if (text.IsCommand("status.max")) {
    status.SetMax(text.GetNumber(1));
  } else if (text.IsCommand("status.locate")) {
    status.Locate(text.GetNumber(1), text.GetNumber(2));
  } else if (text.IsCommand("status.locate.under")) {
    status.LocateUnder(text.GetNumber(1), text.GetNumber(2));
  } else if (text.IsCommand("status.default")) {
    status.SetDefault();
  } else if (text.IsCommand("status.set")) {
    const int32_t k = text.GetTokenCount() - 1;
    for (int32_t i = 1; i <= k; ++i) {
      const int32_t p = text.GetNumber(i);
      status.SetLineParameter(i - 1, p >= 1 && p <= 11 ? p - 1 : 0);
    }
    status.SetMax(k);
  } else if (text.IsCommand("status.sval")) {
    // Rows count from 1 in scripts; the row before the first does not exist.
    const int32_t row = text.GetNumber(1);
    if (row >= 1) status.SetLineValue(row - 1, text.GetNumber(2));
  }
  return kResultNext;
}

namespace {

// What the run loop makes of the report's outcome; a shown line waits its frames.
int ReportResult(int outcome) {
  switch (outcome) {
    case frmstatus02::kOpened:
      return kResultReportStep;
    case frmstatus02::kLineShown:
      g_mygameloop.SetWait(frmstatus02::kLineWait);
      return kResultReportStep;
    case frmstatus02::kLastShown:
      return kResultReportLast;
    case frmstatus02::kClosed:
      return kResultFrames;
    default:
      return kResultNext;
  }
}

int32_t LineNumber(int32_t n) {
  return g_mytext01.GetNumber(n);
}

}  // namespace

int myscript::StepReport() {
  return ReportResult(g_frmstatus02.Step());
}

// The "status02." words; while a report runs, its next step whatever the line.
int myscript::ExecStatus02() {
  frmstatus02& report = g_frmstatus02;
  if (report.IsBusy()) return StepReport();
  mytext01& text = g_mytext01;
  const frmstatus02::Line line{text.GetTokenCount() - 1, LineNumber};
  if (text.IsCommand("status02.junban")) {
    report.SetJunban(line);
  } else if (text.IsCommand("status02.show")) {
    return ReportResult(report.Show(line, 1));
  } else if (text.IsCommand("status02.show.NoTextOpen")) {
    return ReportResult(report.Show(line, 0));
  }
  return kResultNext;
}
