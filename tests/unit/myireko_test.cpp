/*
 * Checks how script blocks are formed from indentation alone, first on the tables and then in
 * running scripts. Loading a text records the lines at which the indentation changes, and the
 * searches for a block's start and end work on that record. Blocks that were entered are kept on a
 * stack, each with its indentation, a value and the call depth, and are closed when a line
 * indented less is reached. Both live in the global g_myireko and the stack survives a load, so a
 * test must leave it empty for the next script.
 */
#include "script/myireko.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/myerror.h"
#include "script/myscript.h"
#include "script_fixture.h"

namespace {

using Blocks = LoadedScript;

// Runs the script from its first line through the dispatcher, as the run loop does (at most
// limit lines).
void RunScript(int limit = 10000) {
  g_mytext01.Jump(0);
  // The limit ends a script that loops forever. Reaching it is not reported here, so such a script
  // shows up only through wrong values or blocks left open.
  for (int n = 0; n < limit; ++n) {
    const int code = g_myscript.ExecLine();
    if (code == 2 || code == 101) break;
    // After code 4 the line is not advanced, so the next pass runs whatever line is current by
    // then. Otherwise NextLine moves on, and its 0 means that the text has ended.
    if (code != 4 && g_myscript.NextLine() == 0) break;
  }
}

}  // namespace

TEST_F(Blocks, IndentChangesAndBlockEdges) {
  Load({
      "a",      // 0
      "",       // 1: no bytes, no change
      "  b",    // 2
      "\t\tc",  // 3
      "\x81\x40"
      "d",      // 4: a full-width space counts its two bytes
      "   ",    // 5: blanks only: indented by its length
      "    e",  // 6
      "f",      // 7
  });
  EXPECT_EQ(g_myireko.ChangeCount(), 4);
  const struct {
    int32_t line, indent, end, start;
  } cases[] = {
      {0, 0, 7, -1}, {1, 0, 7, -1}, {2, 2, 7, -1}, {3, 2, 7, 2},
      {5, 3, 7, 2},  {6, 4, 7, 5},  {7, 0, -1, 2}, {8, 0, -1, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g_myireko.IndentAt(c.line), c.indent) << c.line;
    EXPECT_EQ(g_myireko.FindBlockEnd(c.line), c.end) << c.line;
    EXPECT_EQ(g_myireko.FindBlockStart(c.line), c.start) << c.line;
  }

  std::vector<std::string> many;
  for (int k = 0; k < 1202; ++k) many.push_back(k % 2 ? " x" : "x");
  Load(many);
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::InputError(1200); }}));
  EXPECT_EQ(g_myireko.ChangeCount(), 1200);
  EXPECT_EQ(g_myireko.IndentAt(1201), 0) << "later lines have no recorded change";
}

TEST_F(Blocks, OpenBlocksCloseByIndentAndCallDepth) {
  Load({"if", "    a", "        b", "    c", "d"});
  myireko& ir = g_myireko;
  EXPECT_EQ(ir.PopTo(4, 0), 0) << "no open block";
  EXPECT_EQ(ir.IsBelowTop(4), 0);
  // Push takes the line, whose indentation the block gets, then the value PopTo will return and
  // the call depth; it returns the new number of blocks. Here the blocks stand at indentations 4
  // and 8.
  EXPECT_EQ(ir.Push(1, 1, 0), 1);
  EXPECT_EQ(ir.Push(2, 7, 0), 2);
  EXPECT_EQ(ir.IsBelowTop(2), 0);
  EXPECT_EQ(ir.IsBelowTop(3), 1);
  EXPECT_EQ(ir.PopTo(3, 0), 7);
  EXPECT_EQ(ir.PopTo(3, 0), 0);
  EXPECT_EQ(ir.BlockCount(), 1);
  // A block of a called routine closes unasked, without its value, once its caller's line is
  // reached; the caller's own blocks are left to the caller.
  ir.Push(2, 1, 1);
  EXPECT_EQ(ir.PopTo(2, 1), 0);
  EXPECT_EQ(ir.BlockCount(), 2);
  EXPECT_EQ(ir.PopTo(3, 0), 0);
  EXPECT_EQ(ir.BlockCount(), 1);
  EXPECT_EQ(ir.PopTo(4, 1), 0) << "a routine leaves its caller's blocks alone";
  EXPECT_EQ(ir.BlockCount(), 1);

  // Blocks outlive a load and close at the first line of the new text indented less.
  Load({"    x", "y"});
  EXPECT_EQ(ir.BlockCount(), 1);
  EXPECT_EQ(ir.PopTo(0, 0), 0);
  EXPECT_EQ(ir.PopTo(1, 0), 1);
  EXPECT_EQ(ir.BlockCount(), 0);

  for (int32_t k = 1; k <= 32; ++k) EXPECT_EQ(ir.Push(0, 1, 0), k);
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>());
  // The 33rd block is reported and not stored, so the count stays at 32.
  EXPECT_EQ(ir.Push(0, 1, 0), 32);
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::InputOverLimit(32); }}));
  EXPECT_EQ(ir.PopTo(1, 0), 1);
  EXPECT_EQ(ir.BlockCount(), 0);
}

TEST_F(Blocks, ScriptsFlowThroughIfElseLoopAndLabels) {
  using Lines = std::vector<std::string>;
  const Lines if_else = {"if x == 1", "    r = r*10+1", "else", "    r = r*10+2", "r = r*10+3"};
  const Lines nested = {"if x == 1",      "    r = r*10+1", "    if y == 1",  "        r = r*10+2",
                        "    r = r*10+3", "else",           "    r = r*10+4", "r = r*10+5"};
  const Lines comment = {"if x == 1", "    r = r*10+1", "; at the left edge", "    r = r*10+2",
                         "r = r*10+3"};
  const Lines label = {"if x == 1", "    r = r*10+1", "#edge", "    r = r*10+2", "r = r*10+3"};
  // The jump passes over the if, so no block is opened for the body it lands in. Running on to the
  // left column must work all the same: 2, then 3.
  const Lines jump_in = {"jump inner", "if x == 1",      "    r = r*10+1",
                         "    #inner", "    r = r*10+2", "r = r*10+3"};
  // With x and y both 1 the routine adds 4 and 5 and returns from inside its own if, leaving that
  // block open. Back in the caller 1 is added, the else is skipped and 3 follows: 4513.
  const Lines call = {"if x == 1",      "    call sub",  "    r = r*10+1",     "else",
                      "    r = r*10+2", "r = r*10+3",    "jump end",           "#sub",
                      "    r = r*10+4", "    if y == 1", "        r = r*10+5", "        return",
                      "    return",     "#end"};
  const Lines word = {"if x", "    r = r*10+1", "else", "    r = r*10+2", "r = r*10+3"};
  const Lines if_true = {"if true", "    r = r*10+1", "else", "    r = r*10+2"};
  const Lines if_false = {"if false", "    r = r*10+1", "else", "    r = r*10+2"};
  const Lines loop = {"    n = n + 1", "    r = r*10 + n", "loop n < 3", "r = r*10+9"};
  // Each counter is set one level outside the body it counts for, because a loop goes back to the
  // first line of the deeper run and must not reset it. The passes add 1, 1, 2 and 2, then 9.
  const Lines loops = {"if x == 1",
                       "    i = 0",
                       "        i = i + 1",
                       "        j = 0",
                       "            j = j + 1",
                       "            r = r*10 + i",
                       "        loop j < 2",
                       "    loop i < 2",
                       "r = r*10+9"};
  const struct {
    const char* name;
    const Lines& lines;
    int32_t x, y, r;
  } cases[] = {
      {"if taken", if_else, 1, 0, 13},
      {"if not taken", if_else, 0, 0, 23},
      {"nested, inner not taken", nested, 1, 0, 135},
      {"nested, inner taken", nested, 1, 1, 1235},
      {"nested, outer not taken", nested, 0, 1, 45},
      // Comments and labels count for indentation: a skip resumes at one in the left column.
      {"comment ends the skip", comment, 0, 0, 23},
      {"comment inside a taken body", comment, 1, 0, 123},
      {"label ends the skip", label, 0, 0, 23},
      {"jump into a body", jump_in, 1, 0, 23},
      {"call in a taken body, return from a nested block", call, 1, 1, 4513},
      {"call in a taken body", call, 1, 0, 413},
      {"call not made", call, 0, 1, 23},
      // A word is no condition: the body runs and no block opens, so the else body runs too.
      {"if with a word", word, 0, 0, 123},
      {"if true", if_true, 0, 0, 1},
      {"if false", if_false, 0, 0, 2},
      {"loop of three passes", loop, 0, 0, 1239},
      {"nested loops in a taken if", loops, 1, 0, 11229},
      {"nested loops in an if not taken", loops, 0, 0, 9},
  };
  for (const auto& c : cases) {
    // These lines come before every case, so no variable keeps a value from the case before.
    Lines lines = {".x = " + std::to_string(c.x),
                   ".y = " + std::to_string(c.y),
                   ".r = 0",
                   ".n = 0",
                   ".i = 0",
                   ".j = 0"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    Load(lines);
    RunScript();
    EXPECT_EQ(Int("r"), c.r) << c.name;
    // Blocks and calls left open would carry over into the next case through the globals, so both
    // must be empty after each run.
    EXPECT_EQ(g_myireko.BlockCount(), 0) << c.name;
    EXPECT_EQ(g_LineNumberStack.Depth(), 0) << c.name;
    EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>()) << c.name;
  }
}

TEST_F(Blocks, ThirtyThreeNestedTakenIfsReportTheLastAndRunOn) {
  std::vector<std::string> lines = {".r = 0"};
  // Each if is indented four more than the last, so all 33 are open at once when the innermost
  // body runs, one more than the stack takes.
  for (int k = 0; k < 33; ++k) lines.push_back(std::string(4 * k, ' ') + "if 1 == 1");
  lines.push_back(std::string(4 * 33, ' ') + "r = 7");
  lines.push_back("r = r + 1");
  Load(lines);
  RunScript();
  // The body of the if that could not be stored still runs and sets 7. The last line, in the left
  // column, closes the 32 stored blocks and adds 1.
  EXPECT_EQ(Int("r"), 8);
  EXPECT_EQ(g_myireko.BlockCount(), 0);
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::InputOverLimit(32); }}));
}
