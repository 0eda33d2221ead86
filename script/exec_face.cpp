// The "face." words: the five face windows, numbered 1 to 5 in scripts. Every word goes on with
// the next line; failures are reported with the script's error boxes.
#include "screens/frmface.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

// SetStyle's and OpenWithFile's failures as the script sees them; 0 when there was none.
int ReportStyle(int failed) {
  if (failed == 1) myerror::FaceWindowNumber();
  if (failed == 2) myerror::FaceWindow();
  return failed;
}

// The portrait of the girl's state among the files from token first on: the state in
// "param"[17], clamped to the first and seventh file; 0 after the report when the state
// names a file beyond those given.
int32_t JotaiToken(int32_t first) {
  const int32_t files = g_mytext01.GetTokenCount() - first;
  int32_t s = g_myparameter.GetIntIfExists("param", 17);
  if (s > files) {
    myerror::Parameter();
    return 0;
  }
  if (s < 1) s = 1;
  if (s > 7) s = 7;
  return first + s - 1;
}

void LoadJotai(int32_t window, int32_t first) {
  const int32_t token = JotaiToken(first);
  if (token == 0) return;
  const int failed = g_frmface.LoadFace(window, g_mytext01.GetToken(token)->Data());
  if (failed == 1) myerror::FaceWindowNumber();
  if (failed == 2) myerror::FileName();
}

}  // namespace

int myscript::ExecFace() {
  mytext01& text = g_mytext01;
  frmface& face = g_frmface;
  const int32_t words = text.GetTokenCount();
  // Window numbers count from 1 in scripts; computed in 64 bits so that no number overflows.
  auto window = [](int32_t n) {
    const int64_t i = int64_t{g_mytext01.GetNumber(n)} - 1;
    return i < 0 ? int32_t{-1} : static_cast<int32_t>(i);
  };
  auto file = [](int32_t n) { return g_mytext01.GetToken(n)->Data(); };

  if (text.IsCommand("face.open")) {
    if (words == 4) {
      const int failed = face.OpenWithFile(window(1), file(2), text.GetNumber(3));
      if (ReportStyle(failed) == 3) myerror::FileName();
    } else {
      ReportStyle(face.SetStyle(window(1), text.GetNumber(2)));
      if (face.Open(window(1)) != 0) myerror::FileName();
    }
  } else if (text.IsCommand("face.close")) {
    face.Close(window(1));
  } else if (text.IsCommand("face.close.all")) {
    face.CloseAll();
  } else if (text.IsCommand("face.load")) {
    if (words == 4) ReportStyle(face.SetStyle(window(1), text.GetNumber(3)));
    face.LoadFace(window(1), file(2));
  } else if (text.IsCommand("face.load.jotai")) {
    LoadJotai(window(1), 2);
  } else if (text.IsCommand("face.open.jotai")) {
    if (ReportStyle(face.SetStyle(window(1), text.GetNumber(2))) != 0) return kResultNext;
    if (face.Open(window(1)) != 0) {
      myerror::FileName();
      return kResultNext;
    }
    LoadJotai(window(1), 3);
  } else if (text.IsCommand("face.overlap.load")) {
    face.LoadOverlap(window(1), file(2));
  } else if (text.IsCommand("face.color.load")) {
    face.LoadColor(window(1), file(2), static_cast<uint32_t>(text.GetNumber(3)), text.GetNumber(4));
  } else if (text.IsCommand("face.style")) {
    ReportStyle(face.SetStyle(window(1), text.GetNumber(2)));
  } else if (text.IsCommand("face.locate")) {
    face.Locate(text.GetNumber(1), text.GetNumber(2), text.GetNumber(3));
  } else if (text.IsCommand("face.locate.default")) {
    face.LocateDefault();
  }
  return kResultNext;
}
