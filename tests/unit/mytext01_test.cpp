/*
 * Checks how g_mytext01 loads script files, splits them into lines, tokenizes a line when it is
 * fetched, and moves its program counter through jumps, calls and returns. A typical case writes
 * bytes with Write, loads them by relative name, and reads the outcome back as plain strings
 * through Lines or Tokens. The text object, g_LineNumberStack and TEXT are globals, so the fixture
 * prepares them before a test body and clears or restores them after it. Order matters inside a
 * test: Tokens moves the program counter, and a fetched line may afterwards read shorter than it
 * was loaded.
 */
#include "script/mytext01.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mypath.h"
#include "engine/uuini.h"
#include "script/linenumberstack.h"
#include "script/myparameter.h"
#include "temp_folder.h"

namespace {

// A file that opens but whose reads fail.
const char kUnreadable[] = "/proc/self/mem";

class ScriptText : public ::testing::Test {
 protected:
  // saved_text_ takes the old TEXT in the initializer list, before the body overwrites it. Init is
  // checked with EXPECT because the ASSERT macros return from the function, which a constructor
  // does not allow.
  ScriptText() : cwd_(tmp_.root()), saved_text_(TEXT) {
    TEXT = 0;
    EXPECT_EQ(g_mytext01.Init(), 0);
  }
  // Tests may end with calls still waiting on the shared stack, so it is cleared here; otherwise
  // the next test would start at a depth above zero.
  ~ScriptText() override {
    g_mytext01.Release();
    g_LineNumberStack.Clear();
    TEXT = saved_text_;
  }

  void Write(const char* name, const std::string& bytes) { WriteBytes(tmp_.root() / name, bytes); }

  // The tokens of line i as text(kind), fetched through the program counter.
  static std::string Tokens(int32_t i) {
    // The counter stays on line i afterwards, so a test that needs another position must jump
    // again. "no line" means the fetch failed, while an empty result means the line was fetched
    // but has no tokens.
    g_mytext01.Jump(i);
    if (!g_mytext01.FetchLine()) return "no line";
    std::string all;
    for (int32_t k = 0; k < g_mytext01.GetTokenCount(); ++k) {
      all += (k ? "|" : "") + std::string(g_mytext01.GetToken(k)->Data()) + "(" +
             std::to_string(g_mytext01.GetTokenKind(k)) + ")";
    }
    return all;
  }

  // Reads by index and leaves the program counter where it is, so it can be used between a call
  // and its return.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < g_mytext01.GetLineCount(); ++i) {
      lines.emplace_back(g_mytext01.GetLine(i)->Data());
    }
    return lines;
  }

  // Declaration order matters: cwd_ is built from tmp_.root(), and on destruction the directory
  // guard goes first, while the folder still exists.
  TempFolder tmp_;
  CurrentDirectoryGuard cwd_;
  int32_t saved_text_;
};

}  // namespace

TEST_F(ScriptText, LoadedFilesBecomeNumberedLines) {
  const struct {
    std::string file1, file2, file3;
    // A CR ends a line and takes a following LF with it; a lone LF stays inside the line. Byte
    // 0x1A ends the text. A line end at the very end adds no empty line, so "one\rtwo\r" gives two
    // lines, not three.
    std::vector<std::string> lines;
  } cases[] = {
      {"x = 1\r\n\r\nend", "", "", {"x = 1", "", "end"}},
      {"a\nb", "", "", {"a\nb"}},
      {"a\x1az\r\nc", "", "", {"a"}},
      {"one\rtwo\r", "", "", {"one", "two"}},
      {"", "", "", {}},
      // Merged files are one text: a file without a final line end runs into the next.
      {"a\r\nb", "c\r\n", "d", {"a", "bc", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file1 + "+" + c.file2 + "+" + c.file3);
    Write("p1.txt", c.file1);
    Write("p2.txt", c.file2);
    Write("p3.txt", c.file3);
    ASSERT_EQ(g_mytext01.Load("p1.txt", "p2.txt", "p3.txt"), 0);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(g_mytext01.GetProgramCounter(), 0);
    EXPECT_EQ(g_mytext01.FetchLine(), c.lines.empty() ? 0 : 1);
  }
  Write("samp1.txt", "wait 10");
  ASSERT_EQ(g_mytext01.Load(g_mypath.Script("samp1")), 0);
  EXPECT_STREQ(g_mytext01.ScriptName(), "samp1.txt");
  // Room for five characters and the terminator, so "samp1.txt" is cut to "samp1".
  char name[6];
  g_mytext01.CopyScriptName(name, sizeof name);
  EXPECT_STREQ(name, "samp1") << "cut to the room given";
}

TEST_F(ScriptText, LineFeedsWithoutCarriageReturnAreNamedOnStandardError) {
  // One note naming the files for a script that holds a bare LF; the script loads as before.
  const struct {
    std::string file1, file2;
    bool noted;
  } cases[] = {
      {"text.open\nprint \"hi\"\nend\n", "", true},
      {"x = 1\r\ny = 2\nend\r\n", "", true},
      {"\nend", "", true},
      {"x = 1\r\nend\r\n", "", false},
      {"one\rtwo\r", "", false},
      // Merged files are one text: a CR at the end of one ends the line of the next one's LF.
      {"x = 1\r", "\nend\r\n", false},
      {"x = 1\r\n", "\nend", true},
      // Nothing after the end-of-text mark is read.
      {"end\r\n\x1a\n\n", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.file1 + "+" + c.file2));
    Write("p1.txt", c.file1);
    Write("p2.txt", c.file2);
    testing::internal::CaptureStderr();
    ASSERT_EQ(g_mytext01.Load("p1.txt", "p2.txt"), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (c.noted) {
      // Equality, not a search, proves that there is one note however many bare LFs occur: the
      // first case has three. The second file is named even when it is empty.
      EXPECT_EQ(errors,
                "vell02: p1.txt, p2.txt: a line ends in LF without CR; the game reads the script "
                "as one long line (save it with CR LF line ends)\n");
    } else {
      EXPECT_EQ(errors, "");
    }
  }
  Write("p1.txt", "text.open\nend\n");
  ASSERT_EQ(g_mytext01.Load("p1.txt"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"text.open\nend\n"}) << "still one line";
}

TEST_F(ScriptText, TextThatFillsTheWholeBuffer) {
  // Lines of 100 bytes with CR LF, then a last line without a line end up to the last byte.
  std::string text;
  while (text.size() + 102 <= mytext01::kTextBytes) text += "wait " + std::string(95, '1') + "\r\n";
  // The opening say, blank and quote take 5 bytes and the closing quote 1, hence the 6. This needs
  // at least 6 bytes left over after the 102-byte lines, or the subtraction wraps.
  const std::string last =
      "say \"" + std::string(mytext01::kTextBytes - text.size() - 6, 'z') + "\"";
  text += last;
  ASSERT_EQ(text.size(), static_cast<size_t>(mytext01::kTextBytes));
  // The last line is shorter than 102 bytes, so the division drops it and yields the number of
  // full lines, which is also the zero-based index of the last one.
  const auto last_line = static_cast<int32_t>(text.size() / 102);

  const struct {
    // The split at 60000 falls inside a line: 588 lines take 59976 bytes, leaving 24 bytes of the
    // next line in the first file. The merge must join the halves without a gap. substr throws if
    // the text is shorter than 60000.
    std::string file1, file2;
  } fits[] = {{text, ""}, {text.substr(0, 60000), text.substr(60000)}};
  for (const auto& c : fits) {
    Write("a.txt", c.file1);
    Write("b.txt", c.file2);
    ASSERT_EQ(g_mytext01.Load("a.txt", "b.txt"), 0);
    ASSERT_EQ(g_mytext01.GetLineCount(), last_line + 1);
    // Compared before Tokens fetches this line, because fetching can change how the line reads.
    EXPECT_EQ(Lines().back(), last);
    EXPECT_EQ(Tokens(last_line), "say(1)|" + last.substr(5, last.size() - 6) + "(2)");
    EXPECT_EQ(Tokens(0), "wait(1)|" + std::string(95, '1') + "(1)");
  }

  testing::internal::CaptureStderr();
  const struct {
    // One byte too many is enough, be it a letter or a CR in the second file. In the last case an
    // empty first file does not help, as the final line end counts towards the limit too.
    std::string file1, file2;
  } too_big[] = {{text + "x", ""}, {text, "\r"}, {"", text + "\r\n"}};
  for (const auto& c : too_big) {
    Write("a.txt", c.file1);
    Write("b.txt", c.file2);
    EXPECT_EQ(g_mytext01.Load("a.txt", "b.txt"), 1);
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("(mytext01)a.txt,b.txt"), std::string::npos) << errors;
  EXPECT_EQ(g_mytext01.GetLineCount(), last_line + 1) << "the last good script stays";
}

TEST_F(ScriptText, FailedLoadLeavesTheRunningScript) {
  Write("first.txt", "wait 10\r\nprint \"hi\", x\r\nf(1) a\r\nend");
  Write("other.txt", "other 1\r\n");
  // Fits alone with 10 bytes to spare, but not together with first.txt, which is longer than that.
  Write("big.txt", std::string(mytext01::kTextBytes - 10, 'b'));
  ASSERT_EQ(g_mytext01.Load("first.txt"), 0);
  const std::string tokens1 = Tokens(1);
  EXPECT_EQ(tokens1, "print(1)|hi(2)|x(1)");
  EXPECT_EQ(Tokens(2), "f(1)|(1)(1)|a(1)");
  EXPECT_EQ(Tokens(3), "end(1)");
  g_mytext01.Jump(1);
  g_mytext01.Call(3);
  const std::vector<std::string> lines = Lines();
  const int32_t fill = g_mytext01.GetTokenRecordFill();

  const struct {
    const char* name1;
    const char* name2;
    const char* name3;
    std::string report;  // part of the error text
  } cases[] = {
      {"missing.txt", nullptr, nullptr, "missing.txt"},
      {"other.txt", "missing.txt", nullptr, "missing.txt"},
      {"other.txt", "other.txt", "missing.txt", "missing.txt"},
      {kUnreadable, nullptr, nullptr, kUnreadable},
      {"other.txt", kUnreadable, nullptr, kUnreadable},
      {"big.txt", "first.txt", nullptr, "(mytext01)big.txt,first.txt"},
      {"big.txt", "big.txt", "other.txt", "(mytext01)big.txt,big.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name1) + " " + (c.name2 ? c.name2 : "-"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(g_mytext01.Load(c.name1, c.name2, c.name3), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(c.report), std::string::npos) << errors;
    EXPECT_STREQ(g_mytext01.ScriptName(), "first.txt");
    EXPECT_EQ(g_mytext01.GetProgramCounter(), 3);
    EXPECT_EQ(g_LineNumberStack.Depth(), 1);
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(g_mytext01.GetTokenRecordFill(), fill);
    ASSERT_EQ(g_mytext01.FetchLine(), 1);
    EXPECT_EQ(g_mytext01.IsCommand("end"), 1);
    EXPECT_EQ(g_mytext01.Return(), 0);
    EXPECT_EQ(Tokens(1), tokens1);
    EXPECT_EQ(Tokens(2), "f(1)|(1)(1)|a(1)");
    // Return and Tokens above used up the waiting call and moved the counter; this rebuilds the
    // state the next case expects.
    g_mytext01.Jump(1);
    g_mytext01.Call(3);
  }

  ASSERT_EQ(g_mytext01.Load("other.txt"), 0);
  EXPECT_STREQ(g_mytext01.ScriptName(), "other.txt");
  // A successful load drops the call that was still waiting, since its line number belonged to the
  // replaced text.
  EXPECT_EQ(g_LineNumberStack.Depth(), 0);
  EXPECT_EQ(g_mytext01.GetTokenRecordFill(), 0);
  EXPECT_EQ(g_mytext01.GetTokenCount(), 0) << "no token views the replaced text";
  EXPECT_EQ(Tokens(0), "other(1)|1(1)");
}

TEST_F(ScriptText, EveryLineIsTokenizedOncePerLoad) {
  // Far more token records than lines: the records grow, every line stays executable.
  std::string text = ".decl = 1\r\n .x = 5\r\nwait(10)\r\n";
  for (int i = 0; i < 5000; ++i) text += "wait " + std::to_string(i) + "\r\n";
  Write("long.txt", text);
  testing::internal::CaptureStderr();
  ASSERT_EQ(g_mytext01.Load("long.txt"), 0);
  const int32_t count = g_mytext01.GetLineCount();
  ASSERT_EQ(count, 5003);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    g_mytext01.Jump(0);
    int32_t fetched = 0;
    do {
      fetched += g_mytext01.FetchLine();
    } while (g_mytext01.NextLine());
    EXPECT_EQ(fetched, count);
    EXPECT_EQ(g_mytext01.GetTokenRecordFill(), 1 + 2 + 2 * 5000);
    EXPECT_EQ(Tokens(0), "") << "a declaration at the line start does nothing";
    EXPECT_EQ(Tokens(1), ".x = 5(3)");
    EXPECT_EQ(Tokens(2), "wait(1)|(10)(1)");
    EXPECT_EQ(Tokens(count - 1), "wait(1)|4999(1)");
    // Works on the line fetched last, here the one Tokens just read.
    EXPECT_EQ(g_mytext01.GetNumber(1), 4999);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // Beyond the line records the lines are counted and reported, but never fetched.
  text.clear();
  for (int i = 0; i < 6300; ++i) text += "x\r";
  Write("long.txt", text);
  testing::internal::CaptureStderr();
  ASSERT_EQ(g_mytext01.Load("long.txt"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("(mytext01) (6300)"), std::string::npos);
  EXPECT_EQ(g_mytext01.GetLineCount(), 6300);
  // The last index that has a record still runs; the next one is a counted line but cannot be
  // fetched.
  EXPECT_EQ(Tokens(mytext01::kLineRecords - 1), "x(1)");
  EXPECT_EQ(Tokens(mytext01::kLineRecords), "no line");
}

TEST_F(ScriptText, CallsAndReturnsNestAndGrowTheStack) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line" + std::to_string(i) + "\r\n";
  Write("calls.txt", text);
  ASSERT_EQ(g_mytext01.Load("calls.txt"), 0);

  EXPECT_EQ(g_mytext01.Return(), 1) << "no call is waiting";
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 0);
  g_mytext01.Jump(4);
  g_mytext01.Call(7);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 7);
  EXPECT_EQ(g_LineNumberStack.Depth(), 1) << "the first call after an empty return uses cell 0";
  EXPECT_EQ(g_mytext01.Return(), 0);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 5) << "the line after the call runs next";

  // 65 nested calls from lines 0..9 in turn: the 65th adds a cell.
  for (int32_t k = 0; k < 65; ++k) {
    g_mytext01.Jump(k % 10);
    g_mytext01.Call((k * 3) % 10);
  }
  EXPECT_EQ(g_LineNumberStack.Depth(), 65);
  EXPECT_EQ(g_LineNumberStack.CellCount(), 65);
  for (int32_t k = 64; k >= 0; --k) {
    ASSERT_EQ(g_mytext01.Return(), 0) << k;
    EXPECT_EQ(g_mytext01.GetProgramCounter(), std::min(k % 10 + 1, 10)) << k;
  }
  EXPECT_EQ(g_mytext01.Return(), 1);

  // Counters are cut to the text: the count itself means past the end.
  const struct {
    int32_t jump;
    int32_t pc;
  } cuts[] = {{15, 10}, {-3, 0}, {9, 9}, {10, 10}};
  for (const auto& c : cuts) {
    g_mytext01.Jump(c.jump);
    EXPECT_EQ(g_mytext01.GetProgramCounter(), c.pc) << c.jump;
  }
  g_mytext01.Jump(2);
  // Call targets are cut like jump targets: 15 becomes 10, where there is nothing to fetch.
  g_mytext01.Call(10 + 5);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 10);
  EXPECT_EQ(g_mytext01.FetchLine(), 0);
  g_mytext01.Jump(8);
  EXPECT_EQ(g_mytext01.NextLine(), 1);
  EXPECT_EQ(g_mytext01.NextLine(), 0);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 10);
  EXPECT_EQ(g_mytext01.NextLine(), 0);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 10);
}

TEST_F(ScriptText, ArgumentsByKind) {
  g_myparameter.LoadBuiltins();
  ASSERT_EQ(g_myparameter.Find("user"), 1);
  g_myparameter.SetString("Alice", 0);
  Write("args.txt", "say \"quoted\" user corvane.ini plain x = 1\r\nwait 10\r\n");
  ASSERT_EQ(g_mytext01.Load("args.txt"), 0);
  // Kind 1 is a word, including digits such as 10, kind 2 is quoted text without its quotes, and
  // kind 3 is an expression kept whole with its blanks.
  ASSERT_EQ(Tokens(0), "say(1)|quoted(2)|user(1)|corvane.ini(1)|plain(1)|x = 1(3)");

  const struct {
    int32_t n;
    std::string text;
    int32_t length;  // -7: left unchanged
  } cases[] = {
      {1, "quoted", 6},  // quoted text
      {2, "Alice", 5},   // a word naming a string variable
      {3, "", 0},        // a word naming a number variable
      {4, "plain", 5},   // a word naming nothing
      {5, "", -7},       // an expression
      {9, "", -7},       // no such token
      {-1, "", -7},
  };
  for (const auto& c : cases) {
    // The preset -7 separates two empty results: a number variable writes length 0, while an
    // expression or a missing token leaves the length alone.
    int32_t length = -7;
    EXPECT_EQ(g_mytext01.GetString(c.n, &length), c.text) << c.n;
    EXPECT_EQ(length, c.length) << c.n;
  }
  EXPECT_EQ(g_mytext01.GetString(1), std::string("quoted"));
  EXPECT_STREQ(g_mytext01.GetToken(9)->Data(), "");
  EXPECT_EQ(g_mytext01.GetTokenKind(9), 0);
  EXPECT_EQ(g_mytext01.GetNumber(9), 0);
  // -1 stands for no line, as 0 is a valid line index.
  EXPECT_EQ(g_mytext01.GetLabelLine(9), -1);
  EXPECT_EQ(g_mytext01.IsCommand("say"), 1);
  EXPECT_EQ(g_mytext01.IsCommand("sa"), 0);
  EXPECT_EQ(g_mytext01.IsCommandPrefix("sa"), 1);
  EXPECT_EQ(g_mytext01.IsCommandPrefix("sayx"), 0);
  EXPECT_EQ(g_mytext01.IsToken(4, "plain"), 1);
  // A missing token matches nothing, not even the empty text that GetToken(9) shows.
  EXPECT_EQ(g_mytext01.IsToken(9, ""), 0);
  // Once tokenized, this line reads only up to its first token. The expression line at the end of
  // the test stays whole, leading blanks included.
  EXPECT_STREQ(g_mytext01.GetCurrentLine()->Data(), "say");

  EXPECT_EQ(Tokens(1), "wait(1)|10(1)");
  EXPECT_EQ(g_mytext01.GetNumber(1), 10);
  Write("expr.txt", "  x = 1 ; set\r\n");
  ASSERT_EQ(g_mytext01.Load("expr.txt"), 0);
  ASSERT_EQ(Tokens(0), "x = 1 ; set(3)");
  EXPECT_STREQ(g_mytext01.GetCurrentLine()->Data(), "  x = 1 ; set");
}

TEST_F(ScriptText, NoScriptBeforeTheFirstLoad) {
  EXPECT_EQ(g_mytext01.FetchLine(), 0);
  EXPECT_EQ(g_mytext01.GetLineCount(), 0);
  EXPECT_STREQ(g_mytext01.ScriptName(), "");
  EXPECT_STREQ(g_mytext01.GetCurrentLine()->Data(), "");
  EXPECT_EQ(g_mytext01.NextLine(), 0);
  // Set after the fixture chose 0; the destructor puts back the value from before the test.
  TEXT = 1;  // archives are not read yet: such a load fails and is reported
  testing::internal::CaptureStderr();
  EXPECT_EQ(g_mytext01.Load(g_mypath.Script("samp1")), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("samp1.txt"), std::string::npos);
  // With no earlier script to keep, a failed load leaves the text empty.
  EXPECT_EQ(g_mytext01.GetLineCount(), 0);
}
