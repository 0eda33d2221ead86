/*
 * Checks the store of script variables through declarations, lookups, reads, writes and dumps.
 * Text reaches the store as a loaded script, as split lines or as a dump file in the temporary
 * folder. Find, and the helpers built on it, select a variable, and the calls that take an index
 * but no name then work on that selection, so the order of calls matters. Error boxes collect in
 * recorder_, and taking them empties it, so a check sees the reports made since the last one.
 */
#include "script/myparameter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/scriptvars.h"
#include "engine/uububffer.h"
#include "engine/uufile.h"
#include "engine/uustrlist.h"
#include "script_fixture.h"

namespace {

const char kBig5Name[] = "\xa4\xfd\xa4p\xa9\xfa";  // 王小明

// gtest builds a new fixture object for each test, so Init runs before each test body and the
// tests can count from the built-ins alone.
class Variables : public LoadedScript {
 protected:
  // EXPECT and not ASSERT: a fatal assertion returns from its function, which gtest does not allow
  // in a constructor.
  Variables() { EXPECT_EQ(g_myparameter.Init(), 0); }

  // Loads text as the script; its declarations are made.
  void Load(const std::string& text) {
    // This Load hides the base class's one, which takes a list of lines; here the text must bring
    // its own line ends.
    WriteBytes(tmp_.root() / "v.txt", text);
    ASSERT_EQ(g_mytext01.Load("v.txt"), 0);
  }
  // Declares from text split into lines; the result of declaring.
  int Declare(const std::string& text) {
    // One byte longer than the text; the copy below leaves that last byte as create made it.
    buffer_.create(static_cast<int32_t>(text.size()) + 1);
    std::memcpy(buffer_.Data(), text.data(), text.size());
    lines_.SplitLines(buffer_);
    return g_myparameter.DeclareFromText(lines_);
  }
  // Find must come first, since GetString reads whatever is selected. The result is a copy, so it
  // stays as it was when the variable is written again.
  static std::string Str(const char* name, int32_t i = 0) {
    EXPECT_EQ(g_myparameter.Find(name), 1) << name;
    return g_myparameter.GetString(i);
  }
  // A failed ASSERT leaves just this helper: the test body goes on, without the write.
  static void SetStr(const char* name, const std::string& text, int32_t i = 0) {
    ASSERT_EQ(g_myparameter.Find(name), 1) << name;
    g_myparameter.SetString(text.c_str(), i);
  }
  // On a string variable this sets the capacity of the element, not its text; the capacity tests
  // rely on that.
  static void SetInt(const char* name, int32_t v, int32_t i = 0) {
    ASSERT_EQ(g_myparameter.Find(name), 1) << name;
    g_myparameter.SetInt(v, i);
  }

  std::string Path(const char* name) const { return (tmp_.root() / name).string(); }
  std::string WriteDump() {
    uufile file;
    EXPECT_TRUE(file.Handle().Open(Path("dump.bin"), pf::File::Mode::kWrite));
    EXPECT_EQ(g_myparameter.WriteDump(file), 0);
    // Closed before the file is read back, so that the whole dump is in it.
    file.Handle().Close();
    return ReadBytes("dump.bin");
  }
  // plain tells how the lines are stored: 1 for readable text, 0 for lines whose bytes are
  // complemented, as WriteDump makes them.
  void LoadDump(const std::string& bytes, int plain) {
    WriteBytes(tmp_.root() / "load.bin", bytes);
    uufile file;
    ASSERT_TRUE(file.Handle().Open(Path("load.bin"), pf::File::Mode::kRead));
    g_myparameter.LoadDump(file, plain);
  }
  // The complemented lines of a dump, as text.
  std::vector<std::string> DumpLines(const std::string& bytes) {
    WriteBytes(tmp_.root() / "lines.bin", bytes);
    uufile file;
    EXPECT_TRUE(file.Handle().Open(Path("lines.bin"), pf::File::Mode::kRead));
    std::vector<std::string> lines;
    // The loop ends at a negative result; a result of 0 still adds its line.
    std::string line;
    while (myparameter::ReadComplementedLine(file, line) >= 0) lines.push_back(line);
    return lines;
  }
  std::string ReadBytes(const char* name) const {
    // Binary mode keeps CR and LF as they are in the file, which the count of line ends in a dump
    // depends on.
    std::ifstream in(tmp_.root() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  uububffer buffer_;
  uustrlist lines_;
};

TEST_F(Variables, BuiltinsHaveTheirKindsSizesAndInitialValues) {
  // The later tests build on this number: a script with one declaration gives 95, and 106 more
  // variables fill the table of 200.
  EXPECT_EQ(g_myparameter.GetVariableCount(), 94);
  const struct {
    const char* name;
    int is_string;
    int32_t count;  // array elements; 0 for a plain variable
    int32_t value;  // element 0, or the string's capacity
  } cases[] = {
      {"select.number", 0, 0, 0},
      {"schedule.table", 0, 8, 0},
      {"schedule.date", 1, 0, 256},
      {"keyin.word", 1, 0, 256},
      {"item.table", 0, 1003, 0},
      {"month", 0, 0, 4},
      {"day", 0, 0, 1},
      {"param", 0, 30, 0},
      {"eventflag", 0, 41, 0},
      {"monster.day", 0, 22, 0},
      {"corvane.ini", 0, 5, 0},
      {"room.Kaiga", 0, 0, 0},
      {"s8", 1, 0, 256},
      {"str1", 1, 0, 256},
      {"c14", 0, 0, 0},
      {"d8", 0, 0, 0},
      {"eiga.playguide.title", 1, 0, 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(g_myparameter.Find(c.name), 1);
    EXPECT_EQ(g_myparameter.IsString(), c.is_string);
    // One column serves both kinds: a string row compares its capacity, a number row its first
    // element.
    EXPECT_EQ(c.is_string ? g_myparameter.GetSize(0) : g_myparameter.GetInt(0), c.value);
    if (c.is_string) {
      EXPECT_STREQ(g_myparameter.GetString(0), "");
    }
    // The last element reads as 0 without a report, and the index after it is refused. For
    // schedule.table with 8 elements, index 7 is quiet, while the write and the read at index 8
    // each report "box:(myparameter)8", hence the same text twice.
    if (c.count > 0) {
      EXPECT_EQ(g_myparameter.GetInt(c.count - 1), 0);
      EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>{});
      g_myparameter.SetInt(5, c.count);
      EXPECT_EQ(g_myparameter.GetInt(c.count), 0);
      const std::string out = "box:(myparameter)" + std::to_string(c.count);
      EXPECT_EQ(recorder_.TakeHeads(), (std::vector<std::string>{out, out}));
    }
  }
  // The numbered names lie one past the last of their families, such as "s9" after "s8"; the empty
  // name must not match anything either.
  for (const char* missing : {"s9", "c15", "d9", "str9", ""}) {
    EXPECT_EQ(g_myparameter.Find(missing), 0) << missing;
  }
}

TEST_F(Variables, LoadsRedeclareAndParainitResetsTheBuiltins) {
  // Changed before both loads to show that a load leaves the built-ins' values alone: month is
  // still 7 after them, while aa goes from 9 back to its declared 3.
  SetInt("month", 7);
  Load(".aa = 3\r\nwait 1\r\n");
  EXPECT_EQ(g_myparameter.GetVariableCount(), 95);
  SetInt("aa", 9);
  Load(".aa = 3\r\nwait 1\r\n");
  EXPECT_EQ(g_myparameter.GetVariableCount(), 95);
  EXPECT_EQ(Int("aa"), 3);
  EXPECT_EQ(Int("month"), 7);

  // Unlike a load, this drops the script's declarations and also puts the built-ins back to their
  // first values, so month is 4 again.
  g_myparameter.LoadBuiltins();
  EXPECT_EQ(g_myparameter.GetVariableCount(), 94);
  EXPECT_EQ(g_myparameter.Find("aa"), 0);
  EXPECT_EQ(Int("month"), 4);
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{});
}

TEST_F(Variables, DeclarationsOfEveryKind) {
  // A value that is absent or no number becomes 0, as for .ff, .ii and the second element of
  // .jj[2] = 4. The "&" after "y" carries the list of .ee on to the next line.
  Load(
      ".aa = 3\r\n.ab=3\r\n.hh = -5\r\n.ff\r\n.ii = abc\r\n  .kk = +7\r\n"
      ".bb = \"hello\"\r\n.title = \"[A]\"\r\n.cc[3] = 1, 2, 3\r\n.gg[2]\r\n.jj[2] = 4\r\n"
      ".dd[2] = \"ab\", \"cde\"\r\n.ee[3] = \"x\", \"y\"&\r\n\"z\"\r\n.nn[ 2 ]=-1,+2\r\n"
      " . not = 1\r\n.x\r\nwait 1\r\n");
  const struct {
    const char* name;
    int32_t i;
    int32_t value;  // GetInt: a string array element's capacity
    const char* text;
  } cases[] = {
      {"aa", 0, 3, ""},  {"ab", 0, 3, ""},   {"hh", 0, -5, ""},     {"ff", 0, 0, ""},
      {"ii", 0, 0, ""},  {"kk", 0, 7, ""},   {"bb", 0, 0, "hello"}, {"title", 0, 0, "[A]"},
      {"cc", 0, 1, ""},  {"cc", 2, 3, ""},   {"gg", 1, 0, ""},      {"jj", 0, 4, ""},
      {"jj", 1, 0, ""},  {"dd", 0, 2, "ab"}, {"dd", 1, 3, "cde"},   {"ee", 1, 1, "y"},
      {"ee", 2, 1, "z"}, {"nn", 0, -1, ""},  {"nn", 1, 2, ""},
  };
  // Each row is read both ways whatever its kind: a number must give an empty text, and a string
  // gives its capacity as the number, such as 3 for "cde".
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "[" + std::to_string(c.i) + "]");
    EXPECT_EQ(Int(c.name, c.i), c.value);
    EXPECT_EQ(Str(c.name, c.i), c.text);
  }
  // The loop ended with nn selected; this lookup selects bb again, so that GetSize below measures
  // "hello".
  EXPECT_EQ(Str("bb"), "hello");
  EXPECT_EQ(g_myparameter.GetSize(0), 5);
  // ".x" is too short to declare; " . not" has a blank name; "z" continued "ee".
  EXPECT_EQ(g_myparameter.GetVariableCount(), 94 + 15);
  // The 15 are the fourteen names in the table above and the blank one.
  EXPECT_EQ(g_myparameter.Find("x"), 0);
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{});
}

TEST_F(Variables, RedefinitionsAndLimitsAreReported) {
  const std::string redefined = "box:\xc5\xdc\xbc\xc6\xad\xab\xbd\xc6\xa9w\xb8q";  // 變數重複定義
  const std::string bad_count = "box:\xae\xe6\xa4l\xbc\xc6\xa6\xb3\xbb~";  // 格子數有誤
  // One more than fits: 94 built-ins and 106 declarations make 200, so the 107th is refused and
  // the result is 1.
  std::string many;
  for (int i = 0; i < 107; ++i)
    many += ".v" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
  const struct {
    std::string script;
    int result;
    int32_t count;
    std::vector<std::string> reports;
  } cases[] = {
      // Names declared twice are compared byte for byte; lookups still find the first.
      {".month = 5\r\n", 0, 95, {redefined + "month"}},
      {".Month = 5\r\n", 0, 95, {}},
      {".aa = 1\r\n.AA = 2\r\n.aA = 3\r\n", 0, 97, {}},
      {".aa = 1\r\n.AA = 2\r\n.AA = 3\r\n.aa = 4\r\n", 0, 98, {redefined + "AA", redefined + "aa"}},
      {".aa = 1\r\n.bb[3 = 1\r\n.cc = 2\r\n", -2, 95, {bad_count}},
      {".aa[2] = 1, 2, 3\r\n", 0, 95, {"box:(myparameter)2"}},
      // The built-ins leave 253 int cells.
      {".ok[253]\r\n.more[1]\r\n.after = 1\r\n", -2, 95, {"num:(myparameter) (1500)"}},
      {many, 1, 200, {"num:(myparameter) (200)"}},
  };
  // Declare replaces the declarations of the row before, so each count is 94 plus what its own row
  // made. A name declared twice still takes a place: aa, AA, AA, aa give 98. A bad count or too
  // few cells stop the run with -2, and the declarations after that line are not made; a surplus
  // value is just reported and the result stays 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 40));
    EXPECT_EQ(Declare(c.script), c.result);
    EXPECT_EQ(g_myparameter.GetVariableCount(), c.count);
    EXPECT_EQ(recorder_.TakeHeads(), c.reports);
  }
  // Literals beyond what any script text holds: the one that no longer fits stays empty.
  EXPECT_EQ(Declare(".a = \"" + std::string(70000, 'x') + "\"\r\n.b = \"" +
                    std::string(60000, 'y') + "\"\r\n"),
            0);
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>{"num:(myparameter) (120001)"});
  // The first literal is kept whole; the second is refused as a whole, not cut to the room that is
  // left.
  EXPECT_EQ(Str("a").size(), 70000u);
  EXPECT_EQ(Str("b"), "");
  // Str has just selected b, so this is b's capacity: the variable exists, but has no room for
  // text.
  EXPECT_EQ(g_myparameter.GetSize(0), 0);
  // A lookup finds the first of the same name: the built-in before the declaration.
  Declare(".Month = 5\r\n.aa = 1\r\n.AA = 2\r\n");
  EXPECT_EQ(Int("MONTH"), 4);
  EXPECT_EQ(Int("AA"), 1);
}

TEST_F(Variables, LookupsIgnoreTheCaseOfLettersOnly) {
  // The second byte of a two-byte character is no letter: these names differ.
  Declare(".Xy.Z = 1\r\n.\xa4\x41 = 2\r\n.\xa4\x61 = 3\r\n");
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{});
  // The bytes 0x41 and 0x61 are "A" and "a" when taken alone. A comparison that folded them inside
  // a two-byte character would treat the last two names as one and give 2 for both.
  const struct {
    const char* name;
    int32_t value;
  } cases[] = {{"MONTH", 4}, {"Day", 1}, {"xY.z", 1}, {"\xa4\x41", 2}, {"\xa4\x61", 3}};
  for (const auto& c : cases) EXPECT_EQ(Int(c.name), c.value) << c.name;
  // A failed lookup selects nothing.
  EXPECT_EQ(g_myparameter.Find("nosuch"), 0);
  // If the old selection had stayed, this 9 would land in the name looked up last in the loop, and
  // the final Int below would not give 3.
  g_myparameter.SetInt(9, 0);
  EXPECT_EQ(g_myparameter.GetInt(0), 0);
  EXPECT_EQ(Int("\xa4\x61"), 3);

  // A full table finds every name; the built-ins afresh forget the declarations.
  std::string full;
  // 106 declarations and the 94 built-ins fill the table to its last place, with no refusal.
  for (int i = 0; i < 106; ++i)
    full += ".v" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
  EXPECT_EQ(Declare(full), 0);
  // Declared with a small "v" and looked up with a capital one, so the search that ignores case is
  // tried on every declared entry of a full table.
  for (int i = 0; i < 106; ++i) EXPECT_EQ(Int(("V" + std::to_string(i)).c_str()), i) << i;
  EXPECT_EQ(g_myparameter.Find("v106"), 0);
  EXPECT_EQ(g_myparameter.LoadBuiltins(), 0);
  EXPECT_EQ(g_myparameter.Find("v1"), 0);
  EXPECT_EQ(Int("Month"), 4);
}

// ParseTarget is called on the class and works on bare bytes, so this test needs no store and no
// fixture.
TEST(VariableTargets, NameIndexAndValuesAreFoundOneWay) {
  // Positions count from the start of the text, not from "from", and -1 means no bracket. name_end
  // is one past the name's last byte: in ".v[2] = 1, 2" read from 1, the name is byte 1, so
  // name_end is 2, the "[" is at 2 and the "]" at 4.
  const struct {
    std::string text;
    int32_t from;
    int32_t name_end, open, close;
  } cases[] = {
      {"x = 1", 0, 1, -1, -1},       {"abc=2", 0, 3, -1, -1},
      {"\tx\t= 1", 1, 2, -1, -1},    {".v[2] = 1, 2", 1, 2, 2, 4},
      {"a [ 2 ]=\"t\"", 0, 2, 2, 6}, {"a[2 = 1", 0, 1, 1, -1},
      {"s = \"[x]\"", 0, 1, -1, -1},  // a bracket after the "=" is text
      {"\xa4]x[1] = 1", 0, 3, 3, 5},  // "]" as a second byte belongs to its character
      {"a[\xa4]] = 1", 0, 1, 1, 4},  {"", 0, 0, -1, -1},
  };
  for (const auto& c : cases) {
    const auto t =
        myparameter::ParseTarget(c.text.data(), c.from, static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(t.name_end, c.name_end) << c.text;
    EXPECT_EQ(t.open, c.open) << c.text;
    EXPECT_EQ(t.close, c.close) << c.text;
  }
}

TEST_F(Variables, StringsAreCutToTheirCapacityAndAlwaysEnd) {
  // A built-in string filled to its 256 bytes ends inside its own buffer.
  SetStr("s2", "b");
  // s2 was set first, so bytes of s1 that ran over into it would show below; then s2 is filled and
  // s1 read again, for the other direction.
  SetStr("s1", std::string(300, 'a'));
  EXPECT_EQ(Str("s1"), std::string(256, 'a'));
  EXPECT_EQ(Str("s2"), "b");
  SetStr("s2", std::string(256, 'c'));
  EXPECT_EQ(Str("s1"), std::string(256, 'a'));

  Load(".bb = \"hello\"\r\n.dd[2] = \"ab\", \"cde\"\r\nwait 1\r\n");
  // SetString keeps the capacity that the declaration gave: "hello" made it 5, so the sixth byte
  // is cut.
  SetStr("bb", "xyzxyz");
  EXPECT_EQ(Str("bb"), "xyzxy");
  // AssignString, in contrast, gives a declared string the capacity of its new text. It shrinks to
  // 2 here, which cuts the next "xyz" to "xy", and grows again with the longer text below.
  g_myparameter.AssignString("bb = \"ab\"");
  EXPECT_EQ(g_myparameter.GetSize(0), 2);
  SetStr("bb", "xyz");
  EXPECT_EQ(Str("bb"), "xy");
  g_myparameter.AssignString("  BB=\"longer than before\"");
  EXPECT_EQ(Str("bb"), "longer than before");
  // No name is given: bb is still selected from the line before.
  g_myparameter.SetString("", 0);
  EXPECT_EQ(Str("bb"), "");

  // Elements have capacities of their own: 2 for "ab" and 3 for "cde", so "wxyz" is cut to "wxy".
  SetStr("dd", "k", 0);
  EXPECT_EQ(Str("dd", 0), "k");
  SetStr("dd", "wxyz", 1);
  EXPECT_EQ(Str("dd", 1), "wxy");
  // A capacity set as a number never passes the element's buffer.
  SetInt("dd", 100, 1);
  EXPECT_EQ(Int("dd", 1), 3);
  // Lowering the capacity also shortens the text already held: "wxy" now reads as "w".
  SetInt("dd", 1, 1);
  EXPECT_EQ(Str("dd", 1), "w");
  // A longer text gives this element new room, and element 0 must keep its "k".
  g_myparameter.AssignString("dd[1] = \"12345\"");
  EXPECT_EQ(Str("dd", 1), "12345");
  EXPECT_EQ(Str("dd", 0), "k");
  g_myparameter.ClearString(1);
  EXPECT_EQ(Str("dd", 1), "");

  // A built-in keeps its capacity when assigned.
  g_myparameter.AssignString("user = \"Bob\"");
  EXPECT_EQ(Str("user"), "Bob");
  EXPECT_EQ(g_myparameter.GetSize(0), 256);
  // Statements that assign nothing.
  for (const char* s : {"user \"Ann\"", "= \"Ann\"", "user = Ann", "nosuch = \"Ann\""}) {
    // In turn the statements lack the "=", the name, the quotes and a variable of that name. None
    // of them may change user or raise a box.
    g_myparameter.AssignString(s);
    EXPECT_EQ(Str("user"), "Bob") << s;
  }
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{});
}

TEST_F(Variables, AStringForAMissingElementLeavesTheArrayAsItWas) {
  // The quoted "x" is meant for index 1 of an array with one element. It is reported, and ee must
  // stay a number array that holds 5.
  Load(".cc[3] = 1, 2, 3\r\n.ee[1] = 5, \"x\"\r\nwait 1\r\n");
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>{"box:(myparameter)1"});
  g_myparameter.AssignString("cc[3] = \"x\"");
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>{"box:(myparameter)3"});
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Int("cc", i), i + 1) << i;
  // The loop left cc selected: the refused string must not have changed the array's kind, or its
  // numbers could no longer be read as such.
  EXPECT_EQ(g_myparameter.IsString(), 0);
  EXPECT_EQ(Int("ee"), 5);
  EXPECT_EQ(g_myparameter.IsString(), 0);
}

TEST_F(Variables, NothingWritesIntoTheScriptText) {
  const char* lines[] = {".name = \"Alice\"", "name = \"Alice\"", ".title = \"x\"",
                         "title = \"a[1]\""};
  Load(std::string(lines[0]) + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n");
  SetStr("name", "Bob");
  EXPECT_EQ(Str("name"), "Bob");
  g_myparameter.AssignString(g_mytext01.GetLine(1)->Data());
  EXPECT_EQ(Str("name"), "Alice");
  // The same script line is assigned a second time. If the store had kept a pointer into the line,
  // "Bob" would have overwritten it and this assignment would bring back "Bob".
  SetStr("name", "Bob");
  g_myparameter.AssignString(g_mytext01.GetLine(1)->Data());
  EXPECT_EQ(Str("name"), "Alice");
  // A bracket inside the quoted text is text.
  g_myparameter.AssignString(g_mytext01.GetLine(3)->Data());
  EXPECT_EQ(Str("title"), "a[1]");
  SetStr("title", "zzzz");
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(g_mytext01.GetLine(i)->Data(), lines[i]);
}

TEST_F(Variables, DumpOfTheBuiltinsAlone) {
  SetInt("schedule.table", 6, 7);
  SetStr("s1", "abc");
  const std::vector<std::string> lines = DumpLines(WriteDump());
  // One header line and one line for each of the 94 built-ins, so the first variable is at index
  // 1.
  ASSERT_EQ(lines.size(), 95u);
  EXPECT_EQ(lines[0], "ParamMax=94");
  EXPECT_EQ(lines[1], ".select.number = 0");
  // Index 7 is the last of the eight elements, so the 6 comes at the end of the list.
  EXPECT_EQ(lines[3], ".schedule.table[8] = 0, 0, 0, 0, 0, 0, 0, 6");
  EXPECT_EQ(lines[4], ".schedule.date = \"\"");
  EXPECT_EQ(lines[33], ".month = 4");
  EXPECT_EQ(lines[57], ".s1 = \"abc\"");
  EXPECT_EQ(lines[94], ".d8 = 0");
}

TEST_F(Variables, DumpsReadBackEveryKindWhole) {
  const std::string script =
      ".aa = 3\r\n.bb = \"hello world\"\r\n.cc[3] = 1, 2, 3\r\n.dd[2] = \"ab\", \"cdefgh\"\r\n";
  Load(script + "wait 1\r\n");
  // Written as a difference because 2147483648 does not fit an int, so the smallest value has no
  // literal of its own.
  SetInt("aa", -2147483647 - 1);
  SetStr("bb", "\xa4\xfd\xa4p\xa9\xfa!");
  SetInt("cc", 2147483647, 2);
  // 0xf2 complements to 0x0d (CR) and 0xf5 to 0x0a (LF). Written without an escape, they would put
  // line ends inside the string.
  SetStr("dd", "\xf2\xf5\xf2", 1);
  // Over 4096 bytes in one line.
  for (int32_t i = 0; i < 1003; ++i) SetInt("item.table", -1000000000 - i, i);
  SetInt("month", 11);
  SetStr("firstname", kBig5Name);
  // Bytes that complement to CR, LF and the escape, a quote and a bracket.
  SetStr("family",
         "a\xf2\xf5"
         "b\r\n\x01\xff\"q[1]\"");
  // A string at its full capacity in which each byte complements to CR, so all 256 need the
  // escape.
  SetStr("keyin.word", std::string(256, '\xf2'));
  const std::string dump = WriteDump();

  // Only the line ends are CR or LF.
  size_t line_ends = 0;
  // Each CR must have its LF right after it, and the extra step skips that LF. A CR or LF on its
  // own fails the comparison.
  for (size_t i = 0; i < dump.size(); ++i) {
    if (dump[i] == '\r' || dump[i] == '\n') {
      ASSERT_EQ(dump.compare(i, 2, "\r\n"), 0) << i;
      ++line_ends;
      ++i;
    }
  }
  // The header, then 94 built-ins and the script's 4 variables.
  EXPECT_EQ(line_ends, 1u + 98u);

  // Resets the values and declares the script's variables afresh, so that what is read below comes
  // from the dump.
  g_myparameter.LoadBuiltins();
  Load(script);
  LoadDump(dump, 0);
  EXPECT_EQ(recorder_.Take(), std::vector<std::string>{});
  EXPECT_EQ(Int("aa"), -2147483647 - 1);
  EXPECT_EQ(Str("bb"), "\xa4\xfd\xa4p\xa9\xfa!");
  EXPECT_EQ(Int("cc", 2), 2147483647);
  EXPECT_EQ(Str("dd", 1), "\xf2\xf5\xf2");
  EXPECT_EQ(Int("item.table", 1002), -1000001002);
  EXPECT_EQ(Str("family"),
            "a\xf2\xf5"
            "b\r\n\x01\xff\"q[1]\"");
  EXPECT_EQ(Str("keyin.word"), std::string(256, '\xf2'));
  // Writing the restored store again must give the same bytes, which also covers variables not
  // read above, such as month and firstname.
  EXPECT_EQ(WriteDump(), dump);
}

TEST_F(Variables, ReadingPlainAndOddDumpLines) {
  Load(".cc[2] = 1, 2\r\nwait 1\r\n");
  SetInt("gold", 77);
  SetInt("item.count", 5);
  std::string table = ".item.table[1003] =";
  // The values rise by 1000, so the last of them, at index 1002, is 1002000; a long line that was
  // cut short would miss it.
  for (int i = 0; i < 1003; ++i) table += (i ? ", " : " ") + std::to_string(i * 1000);
  LoadDump(
      "ParamMax=3\r\n  .month = 9\r\n.param[30] = , 9\r\n.corvane.ini[5] = 1, 2, 3, 4, 5, 6\r\n"
      ".nosuch = 5\r\n.s1 = \"a\"b\"\r\n.s2 = \"open\r\n.item.count\r\n.c1 = 12abc\r\n"
      ".cc[5] = 7 8\r\nx\r\n.\r\n" +
          table + "\r\n.day = 3",
      1);
  // The one report is for the sixth value of corvane.ini[5], at index 5. The line .cc[5] = 7 8
  // raises none: its values fit the two declared elements, whatever count the line gives.
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>{"box:(myparameter)5"});
  // An empty item still takes its place, so ", 9" puts 9 at index 1. A line without "=" leaves
  // item.count at 5, and gold, absent from the dump, keeps 77. The header says 3, yet lines beyond
  // the third are read, down to .day, which has no line end.
  const struct {
    const char* name;
    int32_t i;
    int32_t value;
  } ints[] = {{"month", 0, 9},
              {"param", 0, 0},
              {"param", 1, 9},
              {"corvane.ini", 4, 5},
              {"gold", 0, 77},
              {"item.count", 0, 5},
              {"c1", 0, 12},
              {"cc", 0, 7},
              {"cc", 1, 8},
              {"item.table", 0, 0},
              {"item.table", 1002, 1002000},
              {"day", 0, 3}};
  for (const auto& c : ints) EXPECT_EQ(Int(c.name, c.i), c.value) << c.name << "[" << c.i << "]";
  // The string ends at the last quote of the line, not at the first one after the opening; without
  // a closing quote it runs to the line's end.
  EXPECT_EQ(Str("s1"), "a\"b");
  EXPECT_EQ(Str("s2"), "open");

  // However many quoted items pass an array's count, a line reports them once.
  Load(".dd[2] = \"a\", \"b\"\r\nwait 1\r\n");
  std::string texts = ".dd[2] =";
  for (int i = 0; i < 500; ++i) texts += " \"t" + std::to_string(i) + "\",";
  LoadDump(texts + "\r\n" + texts + "\r\n", 1);
  EXPECT_EQ(recorder_.TakeHeads(),
            (std::vector<std::string>{"box:(myparameter)2", "box:(myparameter)2"}));
  EXPECT_EQ(Str("dd", 1), "t");  // cut to the element's capacity

  // A complemented line written without escapes reads as it always did.
  std::string old = ".month = 10";
  // The complement is worked out as an int, and the cast cuts it back to one byte: "." is 0x2e and
  // becomes 0xd1.
  for (char& c : old) c = static_cast<char>(~c);
  LoadDump(old + "\r\n", 0);
  EXPECT_EQ(Int("month"), 10);
}

TEST_F(Variables, DatesAndLookupsThatMayFail) {
  // The expected texts are split after \xeb because a hex escape takes in every hex digit that
  // follows it; "\xeb" directly before "1" would be read as one longer escape.
  uustring out;
  // 4月1日(星期三), and the week starts again past its end
  EXPECT_STREQ(myparameter::FormatDate(out, 4, 1, 3),
               "4\xa4\xeb"
               "1\xa4\xe9(\xacP\xb4\xc1\xa4T)");
  EXPECT_EQ(out.Capacity(), 132);
  EXPECT_STREQ(myparameter::FormatDate(out, 12, 31, 7),
               "12\xa4\xeb"
               "31\xa4\xe9(\xacP\xb4\xc1\xa4\xe9)");
  g_myparameter.SetDateText("schedule.date", 5, 6, 6);
  EXPECT_EQ(Str("schedule.date"),
            "5\xa4\xeb"
            "6\xa4\xe9(\xacP\xb4\xc1\xa4\xbb)");
  // Neither a number variable nor an unknown name takes a date text: month keeps its 4 and no box
  // is expected.
  g_myparameter.SetDateText("month", 5, 6, 6);
  g_myparameter.SetDateText("nosuch", 5, 6, 6);
  EXPECT_EQ(Int("month"), 4);
  EXPECT_EQ(g_myparameter.GetIntIfExists("day", 0), 1);
  EXPECT_EQ(g_myparameter.GetIntIfExists("nosuch", 0), 0);
  SetInt("param", 8, 3);
  EXPECT_EQ(g_myparameter.GetIntIfExists("PARAM", 3), 8);
}

// The floors below the script reach the store through the engine's place for named variables:
// it is registered before main, and without it reads give 0 and writes go nowhere.
TEST_F(Variables, TheEngineReachesTheStoreThroughItsPlaceForVariables) {
  // Kept as a reference because the test takes this object out of its place further down and must
  // put the same one back.
  scriptvars& vars = ScriptVars();
  vars.SetInt("PARAM", 8, 3);
  vars.SetInt("nosuch", 5, 0);
  vars.SetString("keyin.word", "abc");
  vars.SetDateText("schedule.date", 5, 6, 1);
  EXPECT_EQ(g_myparameter.GetIntIfExists("param", 3), 8);
  EXPECT_EQ(Str("keyin.word"), "abc");
  EXPECT_EQ(vars.GetInt("param", 3), 8);
  EXPECT_EQ(vars.GetInt("nosuch", 0), 0);
  // The write through vars to an unknown name must not have created it.
  EXPECT_EQ(g_myparameter.Slot("nosuch"), -1);
  EXPECT_TRUE(vars.Exists("Param"));
  // param has 30 elements, so 29 is the last valid index.
  EXPECT_TRUE(vars.HasElement("param", 29));
  EXPECT_FALSE(vars.HasElement("param", 30));
  EXPECT_FALSE(vars.Exists("nosuch"));
  EXPECT_STRNE(Str("schedule.date").c_str(), "");

  // With nothing registered, ScriptVars still returns an object that can be called; its reads give
  // 0 and its writes are dropped.
  RegisterScriptVars(nullptr);
  ScriptVars().SetInt("param", 9, 3);
  EXPECT_EQ(ScriptVars().GetInt("param", 3), 0);
  EXPECT_FALSE(ScriptVars().Exists("param"));
  // The registration is shared by the whole program, so later tests need it back. The 8 read
  // afterwards shows that the 9 written in between did not reach the store.
  RegisterScriptVars(&vars);
  EXPECT_EQ(ScriptVars().GetInt("param", 3), 8);
}

}  // namespace
