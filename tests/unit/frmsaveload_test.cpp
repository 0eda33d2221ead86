/*
 * Writes the script variables and two names to numbered save files, reads them back, and damages
 * or blocks the files on the way. A read must take a whole file or leave the variables and names
 * alone, and a failed write must leave the old save as it was. The tests work on the globals
 * g_frmsaveload and g_myparameter, with files in the fixture's temporary folder and message boxes
 * collected by recorder_. Find selects the variable that the following SetInt changes, so the two
 * belong together. The last tests cover the date in a file's first two lines and the scan that
 * fills the slot records.
 */
#include "game/frmsaveload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/uufile.h"
#include "platform/pf_file.h"
#include "platform/pf_profile.h"
#include "script/myparameter.h"
#include "script/mytext01.h"
#include "script_fixture.h"

namespace {

namespace fs = std::filesystem;

// The script whose declarations take part in the round trip.
const std::vector<std::string> kScript = {".own = 5", ".grid[4] = 1, 2, 3, 4", ".note = \"abc\"",
                                          "#resume", "end"};

// Flips every bit, so applying it twice gives the text back. The byte 0xF2 becomes 0x0D and 0xF5
// becomes 0x0A, the same bytes as CR and LF. Callers add the real line ends outside the call,
// since those stay plain in the file.
std::string Complemented(const std::string& text) {
  std::string out;
  for (char c : text) out += static_cast<char>(~c);
  return out;
}

class SaveFiles : public LoadedScript {
 protected:
  // The two names are set here so that each test starts with known ones; the layout and round trip
  // tests expect exactly these.
  SaveFiles() {
    Load(kScript);
    g_frmsaveload.SetLoadScriptName("story", "chapter2");
  }
  // The write limit and the names outlive the fixture. They are put back here so that a test that
  // stops at a failed ASSERT doesn't hand them on to the next one.
  ~SaveFiles() override {
    pf::SetWriteFailAfter(-1);
    g_frmsaveload.SetLoadScriptName("", "");
  }

  // Gives all variables as one string of bytes, so two states can be compared at once. The dump
  // goes to a folder of its own and adds no file beside the saves.
  static std::string Dump() {
    TempFolder dir;
    const std::string path = (dir.root() / "dump.bin").string();
    uufile file;
    EXPECT_TRUE(file.Handle().Open(path, pf::File::Mode::kWrite));
    EXPECT_EQ(g_myparameter.WriteDump(file), 0);
    // Closed before the file is read back, so that nothing is still waiting to be written.
    file.Handle().Close();
    return ReadBytes(path);
  }
  // A file that can't be opened gives an empty string, not an error.
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string SaveBytes(int32_t slot) {
    return ReadBytes(tmp_.root() / frmsaveload::SlotFileName(slot));
  }
  // Goes past WriteSaveFile, so a test can put down bytes that the game would not write itself.
  void WriteSave(int32_t slot, const std::string& bytes) {
    WriteBytes(tmp_.root() / frmsaveload::SlotFileName(slot), bytes);
  }
  // Every variable away from its start: each integer element and each string element to its
  // full capacity of Big5 text holding the bytes 0xF2 and 0xF5 (complemented, CR and LF).
  static void Scramble() {
    for (int32_t slot = 0; slot < g_myparameter.GetVariableCount(); ++slot) {
      g_myparameter.Select(slot);
      // A variable that accepts even index 1048576 is treated as a single value. CountElements
      // stops only at the first refused index and is no use for such a variable.
      const bool array = !g_myparameter.HasElement(1 << 20);
      const int32_t n = array ? CountElements() : 1;
      for (int32_t i = 0; i < n; ++i) {
        if (g_myparameter.IsString()) {
          const int32_t room = g_myparameter.GetSize(i);
          std::string text;
          // 螢 (0xC3 0xF2) and 讀 (0xC5 0xF5), and an odd byte count to end on one byte.
          while (static_cast<int32_t>(text.size()) + 4 <= room) text += "\xc3\xf2\xc5\xf5";
          // A room of 9 gets two groups of four bytes and this x; a room of 8 is already full
          // after the two groups.
          if (static_cast<int32_t>(text.size()) < room) text += 'x';
          g_myparameter.SetString(text.c_str(), i);
        } else {
          // Element 2 of slot 3 gets 3009. Neighbouring elements differ, so values that change
          // places show in the dump.
          g_myparameter.SetInt(1000 * slot + i + 7, i);
        }
      }
    }
  }
  // Counts for the variable selected at the time, so Select or Find must come first.
  static int32_t CountElements() {
    int32_t n = 0;
    while (g_myparameter.HasElement(n)) ++n;
    return n;
  }
};

TEST_F(SaveFiles, RoundTripOfEveryVariableAndBothNames) {
  Scramble();
  ASSERT_EQ(g_myparameter.Find("item.table"), 1);
  const std::string saved = Dump();
  // One line (the item table) is longer than the line reader's pieces.
  size_t longest = 0;
  // Measures each line up to its CR LF and goes on two bytes after it. Text after the last CR LF
  // is not counted.
  for (size_t at = 0, end; (end = saved.find("\r\n", at)) != std::string::npos; at = end + 2) {
    longest = std::max(longest, end - at);
  }
  EXPECT_GT(longest, 4096u);
  ASSERT_EQ(g_frmsaveload.WriteSaveFile(7), 0);
  // A save leaves both names as they were.
  EXPECT_STREQ(g_frmsaveload.GetLoadScriptName(), "story");
  EXPECT_STREQ(g_frmsaveload.GetLabelName(), "chapter2");

  // Back to the starting values and other names. The ASSERT on the two dumps below makes sure that
  // the state really differs, or the read would prove nothing.
  g_myparameter.LoadBuiltins();
  Load(kScript);
  g_frmsaveload.SetLoadScriptName("other", "place");
  ASSERT_TRUE(Dump() != saved);
  ASSERT_EQ(g_frmsaveload.ReadSaveFile(7), 0);
  EXPECT_TRUE(Dump() == saved);
  EXPECT_STREQ(g_frmsaveload.GetLoadScriptName(), "story");
  EXPECT_STREQ(g_frmsaveload.GetLabelName(), "chapter2");
  EXPECT_EQ(g_frmsaveload.IsLoadFailed(), 0);
  EXPECT_TRUE(recorder_.Take().empty());
}

TEST_F(SaveFiles, LayoutOfTheFile) {
  ASSERT_EQ(g_myparameter.Find("month"), 1);
  g_myparameter.SetInt(11, 0);
  ASSERT_EQ(g_frmsaveload.WriteSaveFile(1), 0);
  const std::string bytes = SaveBytes(1);
  const std::string start = "11\r\n1\r\n" + Complemented("story") + "\r\n" +
                            Complemented("chapter2") + "\r\n" + Complemented("ParamMax=");
  // Only the beginning is compared, because the count after ParamMax= depends on how many
  // variables there are.
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  EXPECT_TRUE(fs::exists(tmp_.root() / "zzzcor01.txt"));
  EXPECT_FALSE(fs::exists(tmp_.root() / "zzzcor01.txt.tmp"));
}

// A name beginning with 0x8C is complemented to a line 3 beginning with "s": still read as
// complemented, since the dump head decides.
TEST_F(SaveFiles, NameBeginningWith0x8CReadsBack) {
  g_frmsaveload.SetLoadScriptName("\x8c\x61", "\x8c");
  ASSERT_EQ(g_frmsaveload.WriteSaveFile(2), 0);
  ASSERT_EQ(SaveBytes(2).substr(6, 1), "s");  // "4\r\n1\r\n" then line 3
  g_frmsaveload.SetLoadScriptName("x", "y");
  ASSERT_EQ(g_frmsaveload.ReadSaveFile(2), 0);
  EXPECT_STREQ(g_frmsaveload.GetLoadScriptName(), "\x8c\x61");
  EXPECT_STREQ(g_frmsaveload.GetLabelName(), "\x8c");
}

TEST_F(SaveFiles, PlainFileIsReadAsItStands) {
  // ParamMax=2 matches the two variable lines after it. Variables that the file doesn't name are
  // no error.
  WriteSave(3, "4\r\n2\r\nplain\r\nhere\r\nParamMax=2\r\n.own = 77\r\n.note = \"zz\"\r\n");
  ASSERT_EQ(g_frmsaveload.ReadSaveFile(3), 0);
  EXPECT_EQ(Int("own"), 77);
  EXPECT_STREQ(g_frmsaveload.GetLoadScriptName(), "plain");
  EXPECT_STREQ(g_frmsaveload.GetLabelName(), "here");
}

TEST_F(SaveFiles, DamagedFilesChangeNothing) {
  ASSERT_EQ(g_myparameter.Find("own"), 1);
  g_myparameter.SetInt(41, 0);
  ASSERT_EQ(g_frmsaveload.WriteSaveFile(4), 0);
  const std::string good = SaveBytes(4);
  // Everything before line5 is the date and both names, and line6 is the first variable line. The
  // cases swap one of these parts and keep the others intact, so that each file has one defect.
  const size_t line5 = good.find(Complemented("ParamMax="));
  const size_t line6 = good.find("\r\n", line5) + 2;
  const std::string head = good.substr(0, line5);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The save ends in CR LF, so a search from size - 3 skips that last pair and finds the one
  // before. The second case thus loses exactly one whole line, which the count must reveal.
  const std::vector<Case> cases = {
      {"cut mid-line", good.substr(0, good.size() - 5)},
      {"cut at a line end", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2)},
      {"cut before line 5", good.substr(0, line5)},
      {"no final CR LF", good.substr(0, good.size() - 2)},
      {"a wrong count", head + Complemented("ParamMax=999") + "\r\n" + good.substr(line6)},
      {"a count that is no number",
       head + Complemented("ParamMax=1x") + "\r\n" + good.substr(line6)},
      {"one line too many", good + Complemented(".own = 1") + "\r\n"},
      {"a path in line 3", "4\r\n1\r\n" + Complemented("..\\x") + "\r\n\r\n" + good.substr(line5)},
      {"a folder in line 3", "4\r\n1\r\n" + Complemented("a/b") + "\r\n\r\n" + good.substr(line5)},
      {"a folder behind a lead byte",
       "4\r\n1\r\n" + Complemented("a\xcd/b") + "\r\n\r\n" + good.substr(line5)},
      {"a drive in line 3", "4\r\n1\r\n" + Complemented("c:x") + "\r\n\r\n" + good.substr(line5)},
      {"a backslash in line 3",
       "4\r\n1\r\n" + Complemented("a\\b") + "\r\n\r\n" + good.substr(line5)},
      {"a backslash behind byte 0x80, no lead byte",
       "4\r\n1\r\n" + Complemented("a\x80\\b") + "\r\n\r\n" + good.substr(line5)},
      {"garbage", std::string("\x01\x02garbage\r\n\xff\xfe")},
      {"empty", ""},
      {"plain head but cut", "4\r\n1\r\na\r\nb\r\nParamMax=1\r\n"},
  };
  ASSERT_EQ(g_myparameter.Find("own"), 1);
  // The good save holds 41 and memory now holds 99. If any of a damaged file were taken over
  // before it is refused, own would no longer be 99.
  g_myparameter.SetInt(99, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSave(5, c.bytes);
    // Setting the names also clears the failed flag, so the 1 expected below comes from this
    // case's read.
    g_frmsaveload.SetLoadScriptName("kept", "label");
    g_frmsaveload.List().SetRowIndex(0);
    EXPECT_EQ(g_frmsaveload.ReadSaveFile(5), 1);
    EXPECT_EQ(Int("own"), 99);
    EXPECT_STREQ(g_frmsaveload.GetLoadScriptName(), "kept");
    EXPECT_STREQ(g_frmsaveload.GetLabelName(), "label");
    EXPECT_EQ(g_frmsaveload.IsLoadFailed(), 1);
    // Take empties the recorder, so each case counts its own box alone.
    const std::vector<std::string> boxes = recorder_.Take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("zzzcor05.txt"), std::string::npos);
  }
  // A Big5 name whose second byte is the backslash's is a bare name: 許.
  WriteSave(5, "4\r\n1\r\n" + Complemented("\xb3\\a") + "\r\n\r\n" + good.substr(line5));
  EXPECT_EQ(g_frmsaveload.ReadSaveFile(5), 0);
  // The last damaged case left the flag at 1; a good read has to clear it.
  EXPECT_EQ(g_frmsaveload.IsLoadFailed(), 0);
}

TEST_F(SaveFiles, MissingFileAndNoSlot) {
  EXPECT_EQ(g_frmsaveload.ReadSaveFile(9), 1);
  EXPECT_EQ(g_frmsaveload.IsLoadFailed(), 1);
  EXPECT_EQ(recorder_.TakeHeads().size(), 1u);
  g_frmsaveload.SetLoadScriptName("a", "b");
  EXPECT_EQ(g_frmsaveload.IsLoadFailed(), 0);
  // Outside 1 to 18 (the row after a cancel) nothing is written or read.
  for (int32_t slot : {0, -1, 19}) {
    EXPECT_EQ(g_frmsaveload.WriteSaveFile(slot), 1);
    EXPECT_EQ(g_frmsaveload.ReadSaveFile(slot), 1);
  }
  EXPECT_FALSE(fs::exists(tmp_.root() / "zzzcor00.txt"));
  // The names set above had cleared the flag, so the refused slots must have set it again.
  EXPECT_EQ(g_frmsaveload.IsLoadFailed(), 1);
}

TEST_F(SaveFiles, FailedWriteKeepsTheOldSave) {
  ASSERT_EQ(g_frmsaveload.WriteSaveFile(6), 0);
  const std::string old = SaveBytes(6);
  g_myparameter.Find("own");
  g_myparameter.SetInt(12345, 0);
  // The budgets make the write fail at different points, from the very start to well into the
  // variables. Each time the old save must survive, no temporary file may stay behind and one box
  // must name the save.
  for (int64_t budget : {0, 3, 40, 1000}) {
    SCOPED_TRACE(budget);
    pf::SetWriteFailAfter(budget);
    EXPECT_EQ(g_frmsaveload.WriteSaveFile(6), 1);
    pf::SetWriteFailAfter(-1);
    EXPECT_TRUE(SaveBytes(6) == old);
    EXPECT_FALSE(fs::exists(tmp_.root() / "zzzcor06.txt.tmp"));
    const std::vector<std::string> boxes = recorder_.Take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("zzzcor06.txt"), std::string::npos);
  }
  // A folder or a link holding the temporary file's name stops no save; the link is not
  // followed.
  const fs::path stale = tmp_.root() / "zzzcor06.txt.tmp";
  fs::create_directory(stale);
  EXPECT_EQ(g_frmsaveload.WriteSaveFile(6), 0);
  // The file now differs because own became 12345 before the loop, and none of the failed saves
  // had brought that value in.
  EXPECT_TRUE(SaveBytes(6) != old);
  EXPECT_TRUE(fs::is_directory(stale));
  for (const auto& e : fs::directory_iterator(tmp_.root())) {
    // rfind with position 0 returns 0 only for a name that begins with the prefix. No temporary
    // file under a longer name may be left over from the save that found a folder in its way.
    EXPECT_NE(e.path().filename().string().rfind("zzzcor06.txt.tmp.", 0), 0u) << e.path();
  }
  fs::remove(stale);
  WriteBytes(tmp_.root() / "elsewhere", "kept");
  fs::create_symlink(tmp_.root() / "elsewhere", stale);
  EXPECT_EQ(g_frmsaveload.WriteSaveFile(6), 0);
  EXPECT_EQ(ReadBytes(tmp_.root() / "elsewhere"), "kept");
  EXPECT_EQ(recorder_.Take().size(), 0u);
  // A stale temporary file from an interrupted save is replaced and gone after the next one.
  const std::string before = SaveBytes(6);
  g_myparameter.Find("own");
  g_myparameter.SetInt(54321, 0);
  WriteBytes(stale, "stale");
  EXPECT_EQ(g_frmsaveload.WriteSaveFile(6), 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(SaveBytes(6) != before);
}

// Whatever stands at the temporary file's name, a save or a settings write-back makes a new
// file there: a hard link or a symbolic link to another file must not carry the text into it.
TEST_F(SaveFiles, AStaleTemporaryNeverWritesIntoAnotherFile) {
  const fs::path other = tmp_.root() / "other.txt";
  const fs::path ini = tmp_.root() / "corvane.ini";
  // The make function puts something at the stale path; the two link kinds tie it to the other
  // file, while the regular file ignores that argument.
  struct Stale {
    const char* what;
    void (*make)(const fs::path& other, const fs::path& stale);
  };
  const Stale kinds[] = {
      {"hard link", [](const fs::path& o, const fs::path& s) { fs::create_hard_link(o, s); }},
      {"symbolic link", [](const fs::path& o, const fs::path& s) { fs::create_symlink(o, s); }},
      {"regular file", [](const fs::path&, const fs::path& s) { WriteBytes(s, "stale"); }},
  };
  int32_t own = 100;
  for (const Stale& kind : kinds) {
    SCOPED_TRACE(kind.what);
    WriteBytes(other, "kept");
    const fs::path save_tmp = tmp_.root() / "zzzcor06.txt.tmp";
    kind.make(other, save_tmp);
    g_myparameter.Find("own");
    // Each round saves a new number, 101, 102 and 103, so a save left from an earlier round can't
    // pass for this one.
    g_myparameter.SetInt(++own, 0);
    ASSERT_EQ(g_frmsaveload.WriteSaveFile(6), 0);
    EXPECT_TRUE(ReadBytes(other) == "kept") << "the other file was written";
    // symlink_status looks at the link itself. A plain exists would follow it and report a link
    // with no target as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(save_tmp)));
    g_myparameter.SetInt(0, 0);
    ASSERT_EQ(g_frmsaveload.ReadSaveFile(6), 0);
    EXPECT_EQ(Int("own"), own);

    const fs::path ini_tmp = tmp_.root() / "corvane.ini.tmp";
    WriteBytes(other, "kept");
    kind.make(other, ini_tmp);
    ASSERT_TRUE(pf::WriteProfileString("Quillmere for windows98", "ALBUM1", std::to_string(own),
                                       ini.string()));
    EXPECT_TRUE(ReadBytes(other) == "kept") << "the other file was written";
    EXPECT_FALSE(fs::exists(fs::symlink_status(ini_tmp)));
    // The whole text is compared, so from the second round on the key must be replaced and not
    // added again.
    EXPECT_EQ(ReadBytes(ini),
              "[Quillmere for windows98]\r\nALBUM1=" + std::to_string(own) + "\r\n");
    EXPECT_EQ(recorder_.Take().size(), 0u);
    fs::remove(other);
  }
}

TEST(SaveSlotDate, FirstTwoLines) {
  struct Case {
    std::string head;
    int32_t month, day;
  };
  // A first line without a line end gives 0/0, while the second line needs none. Digits count up
  // to the first other character, so 8abc is 8. A value outside 0 to 99 becomes 0 without touching
  // the other one: 100 and 5 give 0 and 5.
  const std::vector<Case> cases = {
      {"4\r\n12\r\nrest", 4, 12}, {"3\r\n", 0, 0},        {"3", 0, 0},
      {"3\r\n5", 3, 5},           {"100\r\n5\r\n", 0, 5}, {"-1\r\n7\r\n", 0, 7},
      {"99\r\n0\r\n", 99, 0},     {"x\r\ny\r\n", 0, 0},   {"", 0, 0},
      {" 7\r\n8abc\r\n", 7, 8},   {"\r\n\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    // No case expects -5, so an output that is left unset shows up.
    int32_t month = -5, day = -5;
    frmsaveload::ParseSlotDate(c.head, month, day);
    EXPECT_EQ(month, c.month) << c.head;
    EXPECT_EQ(day, c.day) << c.head;
  }
}

TEST_F(SaveFiles, ScanProbesTheSlotNamesOnly) {
  WriteSave(3, "5\r\n6\r\n");
  WriteSave(10, "7\r\n");  // one line: 0/0
  // These four names have the wrong number of digits, a number past 18 or no number, and must not
  // mark a slot as used.
  WriteBytes(tmp_.root() / "zzzcor7.txt", "1\r\n2\r\n");
  WriteBytes(tmp_.root() / "zzzcor007.txt", "1\r\n2\r\n");
  WriteBytes(tmp_.root() / "zzzcor19.txt", "1\r\n2\r\n");
  WriteBytes(tmp_.root() / "zzzcorx.txt", "1\r\n2\r\n");
  WriteBytes(tmp_.root() / "ZZZCOR12.TXT", "8\r\n9\r\n");  // the file rule's other letter case
  WriteSave(14, "1\r\n2\r\n");
  fs::permissions(tmp_.root() / "zzzcor14.txt", fs::perms::none);  // unreadable: still used
  // 400 days back is more than a year, so the year differs from today's and a date taken from the
  // clock would fail the checks.
  const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(tmp_.root() / "zzzcor03.txt", when);
  g_frmsaveload.ScanSaveFiles();
  std::vector<int32_t> used;
  for (int32_t i = 0; i < frmsaveload::kSlots; ++i) {
    // Slot counts from 0 and the file names from 1: Slot(2) belongs to zzzcor03.txt and Slot(11)
    // to number 12.
    if (g_frmsaveload.Slot(i).used) used.push_back(i + 1);
  }
  EXPECT_EQ(used, (std::vector<int32_t>{3, 10, 12, 14}));
  EXPECT_EQ(g_frmsaveload.Slot(2).game_month, 5);
  EXPECT_EQ(g_frmsaveload.Slot(2).game_day, 6);
  EXPECT_EQ(g_frmsaveload.Slot(9).game_month, 0);
  EXPECT_EQ(g_frmsaveload.Slot(11).game_day, 9);
  // The expected date is read from the file and not worked out from when, which leaves the change
  // to local time to the platform layer.
  pf::LocalTime written;
  ASSERT_TRUE(pf::FileLastWrite("zzzcor03.txt", written));
  EXPECT_EQ(g_frmsaveload.Slot(2).year, written.year);
  EXPECT_EQ(g_frmsaveload.Slot(2).month, written.month);
  EXPECT_EQ(g_frmsaveload.Slot(2).day, written.day);
  // Files gone: the next scan shows every slot empty.
  for (const auto& entry : fs::directory_iterator(tmp_.root())) {
    // Both letter cases are needed, or ZZZCOR12.TXT would stay and keep its slot used.
    if (entry.path().filename().string().rfind("zzz", 0) == 0 ||
        entry.path().filename().string().rfind("ZZZ", 0) == 0) {
      fs::remove(entry.path());
    }
  }
  // The records still hold the first scan's result here, so this one has to clear the four used
  // slots and not just add new ones.
  g_frmsaveload.ScanSaveFiles();
  for (int32_t i = 0; i < frmsaveload::kSlots; ++i) EXPECT_EQ(g_frmsaveload.Slot(i).used, 0);
}

}  // namespace
