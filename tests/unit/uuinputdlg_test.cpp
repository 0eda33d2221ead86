/*
 * Checks how the input dialog keeps the text typed into it and how much of it a caller gets.
 * SetEntry scripts the next entry through an environment variable, and an unset variable stands
 * for Esc, so no user is needed. The kept text lives on in the global g_uuinputdlg between runs,
 * so an Esc row in the first test reads what an earlier row entered and the order of the rows
 * matters.
 */
#include "engine/uuinputdlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/shell.h"
#include "engine/uuini.h"
#include "platform/pf_input.h"
#include "shell_scenario.h"

namespace {

void SetEntry(const char* utf8) {
  if (utf8) {
    setenv("VELL02_INPUTDLG", utf8, 1);
  } else {
    unsetenv("VELL02_INPUTDLG");
  }
}

// The dialog's kept text, read by an entry given up with Esc.
std::string KeptText() {
  SetEntry(nullptr);
  char text[256];
  // Text that fills the buffer comes without a terminator, as "abc" does at 3 bytes, so the length
  // search stops at the buffer's end.
  g_uuinputdlg.ShowModal(nullptr, text, sizeof text);
  return std::string(text, strnlen(text, sizeof text));
}

}  // namespace

TEST(InputDialog, EntryIsKeptAndCopiedOnlyAsFarAsAsked) {
  std::string wide;  // 中 200 times: 400 bytes in Big5
  for (int i = 0; i < 200; ++i) wide += "\xe4\xb8\xad";
  std::string kept254;  // what 255 bytes hold of it: 127 whole characters
  for (int i = 0; i < 127; ++i) kept254 += "\xa4\xa4";
  struct Case {
    const char* entry;  // null: Esc
    int n;
    std::string copied;  // n bytes
  } cases[] = {
      {"abc", 0, ""},
      {nullptr, 8, std::string("abc\0\0\0\0\0", 8)},
      {"\xe4\xb8\xad\xe6\x96\x87", 6, std::string("\xa4\xa4\xa4\xe5\0\0", 6)},  // 中文 in Big5
      {"abcdef", 3, "abc"},
      {nullptr, 3, "abc"},
      {wide.c_str(), 300, kept254 + std::string(300 - 254, '\0')},
  };
  for (const Case& c : cases) {
    SetEntry(c.entry);
    // The extra 'Z' behind the n bytes shows an overrun: for n = 3 the target must end up as
    // "abcZ".
    std::string target(static_cast<size_t>(c.n) + 1, 'Z');
    evInputDlgClosed.Reset();
    EXPECT_EQ(g_uuinputdlg.ShowModal(nullptr, c.n ? target.data() : nullptr, c.n), c.n);
    EXPECT_TRUE(evInputDlgClosed.Poll());
    EXPECT_EQ(target, c.copied + "Z") << (c.entry ? c.entry : "Esc") << " " << c.n;
  }
  SetEntry(nullptr);
}

TEST(InputDialogThreads, TheDebugKeyAndTheWindowMessageOpenIt) {
  struct Case {
    bool debug_key;  // else UM_INPUTDLG: the modeless form
    const char* entry;
  } cases[] = {{true, "keyed"}, {false, "posted"}};
  for (const Case& c : cases) {
    SetEntry(c.entry);
    DEBUG01 = 1;
    bool closed = false;
    EXPECT_EQ(RunShellScenario([&] {
                evInputDlgClosed.Reset();
                if (c.debug_key) {
                  pf::FeedInput(MainWindow(), "text r");
                } else {
                  pf::PostMessage(MainWindow(), UM_INPUTDLG, 0, 0);
                }
                // The wait comes before PostQuit so that the dialog has up to 10 seconds to close
                // while the shell still runs.
                closed = evInputDlgClosed.WaitMs(10000);
                PostQuit();
              }),
              0);
    DEBUG01 = 0;
    EXPECT_TRUE(closed) << c.entry;
    EXPECT_EQ(KeptText(), c.entry);
  }
}
