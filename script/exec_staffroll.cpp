// The "staffroll" words, which build and run the staff roll, and the "visual." words of the
// centred visual picture.
#include "engine/mypath.h"
#include "screens/frmstaffroll.h"
#include "screens/frmvisual.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

// Whatever the word, the script goes on with the next line: no branch returns anything but
// kResultNext. Numbers go through as written, with no range check here.
int myscript::ExecStaffroll() {
  mytext01& text = g_mytext01;
  frmstaffroll& roll = g_frmstaffroll;
  if (text.IsCommand("staffroll.open")) {
    roll.Open();
  } else if (text.IsCommand("staffroll.close")) {
    roll.Close();
  } else if (text.IsCommand("staffroll.clear")) {
    roll.Clear();
  } else if (text.IsCommand("staffroll.append")) {
    // The loader has shown its box: the roll goes on without the picture.
    roll.Append(g_mypath.Event(text.GetString(1)));
  } else if (text.IsCommand("staffroll.appendHi")) {
    roll.AppendGap(text.GetNumber(1));
  } else if (text.IsCommand("staffroll.offsetX")) {
    roll.SetOffsetX(text.GetNumber(1));
  } else if (text.IsCommand("staffroll.adjast")) {
    roll.Adjust(text.GetNumber(1), text.GetNumber(2), text.GetNumber(3), text.GetNumber(4));
  } else if (text.IsCommand("staffroll.viewport")) {
    roll.Viewport(text.GetNumber(1), text.GetNumber(2), text.GetNumber(3), text.GetNumber(4));
  } else if (text.IsCommand("staffroll.test01")) {
    roll.Test01();
  }
  return kResultNext;
}

// Unlike the staff roll's words, open and load can report a failure: a nonzero result from
// frmvisual becomes kResultPictureFailed in place of kResultNext.
int myscript::ExecVisual() {
  mytext01& text = g_mytext01;
  frmvisual& visual = g_frmvisual;
  // An empty name is passed on as null, not as a path made from an empty name. The lambda runs
  // only in the open and load branches, so "visual.close" does not read token 1.
  const auto path = [&] {
    const char* name = text.GetString(1);
    return *name ? g_mypath.Event(name) : nullptr;
  };
  if (text.IsCommand("visual.open")) {
    return visual.Open(path()) != 0 ? kResultPictureFailed : kResultNext;
  }
  if (text.IsCommand("visual.close")) {
    visual.Close();
  } else if (text.IsCommand("visual.load")) {
    return visual.Load(path()) != 0 ? kResultPictureFailed : kResultNext;
  }
  return kResultNext;
}
