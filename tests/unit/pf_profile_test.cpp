/*
 * Checks the reader and writer of INI-style settings files against literal file contents. Each
 * test gets a temporary folder of its own, writes the file as raw bytes, calls the profile
 * functions by path, and compares the returned text or the whole file byte for byte. The main
 * tables run with both CRLF and LF line ends. The failure tests also list the folder, and they
 * undo each obstacle before the next step, because later steps write to the same place.
 */
#include "platform/pf_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/pf_file.h"
#include "tests/unit/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const char kSection[] = "Quillmere for windows98";

// Lets the tables be written with plain \n. The text must not hold CRLF already, or each \r would
// be doubled.
std::string WithLineEnds(std::string text, const std::string& eol) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += eol;
    } else {
      out += c;
    }
  }
  return out;
}

class Profile : public ::testing::Test {
 protected:
  // size is the room the reader is told about; it must be at least 1 and at most the 300 bytes of
  // buf.
  std::string Get(const char* section, const char* key, const char* def, uint32_t size,
                  uint32_t* count = nullptr) {
    char buf[300];
    // With the filler in place a missing terminator shows: buf[n] would still be '#'.
    std::memset(buf, '#', sizeof buf);
    uint32_t n = pf::GetProfileString(section, key, def, buf, size, file_.string());
    if (count) *count = n;
    EXPECT_EQ(buf[n], '\0');
    return std::string(buf, n);
  }

  // Must stay above file_, whose initialiser uses it; members are initialised in the order they
  // are declared.
  TempFolder tmp_;
  fs::path file_ = tmp_.root() / "corvane.ini";
};

TEST_F(Profile, ReaderRules) {
  // The second [QUILLMERE ...] heading differs only in case, so it names the same section, and
  // keys under it must not be found. The indented heading with inner blanks still opens \"other\",
  // and the last line has no end on purpose.
  const std::string text =
      "; KEY=before any section\n"
      "ORPHAN=outside\n"
      "[Quillmere for windows98]\n"
      "INSTALLMODE=1\n"
      "  PathLibRead  =  D:\\data  \n"
      "FONTNAME=\"MS Gothic\"\n"
      "SINGLE='x y'\n"
      "HALF=\"abc\n"
      "MIXED=\"abc'\n"
      "QUOTE=\"\n"
      "EMPTY=\n"
      ";DEBUG01=1\n"
      "  ; KINSOKU=x\n"
      "NOEQUALS\n"
      "DUP=first\n"
      "DUP=second\n"
      "TAB\t=\ttabbed\t\n"
      "[QUILLMERE FOR WINDOWS98]\n"
      "LATE=in a second copy\n"
      " [ other ] \n"
      "KEEPNAME=9\n"
      "LAST=no line end";
  struct Case {
    const char* section;
    const char* key;
    // Includes the terminator: \"MS Gothic\" has 9 characters and needs 10; with 9 it becomes \"MS
    // Gothi\", and with 4 \"MS \", whose trailing blank stays because trimming comes before the
    // cut.
    uint32_t size;
    // No value in the text is \"?\", so a missing key can be told from EMPTY, which is found and
    // yields an empty string. Quotes go only as a matching pair around the value, so HALF, MIXED
    // and the lone QUOTE keep theirs.
    const char* expected;  // with the default "?"
  } cases[] = {
      {kSection, "INSTALLMODE", 260, "1"},
      {"quillmere FOR Windows98", "installmode", 260, "1"},
      {kSection, "PATHLIBREAD", 260, "D:\\data"},
      {kSection, "FONTNAME", 260, "MS Gothic"},
      {kSection, "SINGLE", 260, "x y"},
      {kSection, "HALF", 260, "\"abc"},
      {kSection, "MIXED", 260, "\"abc'"},
      {kSection, "QUOTE", 260, "\""},
      {kSection, "EMPTY", 260, ""},
      {kSection, "DEBUG01", 260, "?"},
      {kSection, "KINSOKU", 260, "?"},
      {kSection, "NOEQUALS", 260, "?"},
      {kSection, "DUP", 260, "first"},
      {kSection, "TAB", 260, "tabbed"},
      {kSection, "KEEPNAME", 260, "?"},
      {kSection, "ORPHAN", 260, "?"},
      {kSection, "KEY", 260, "?"},
      {kSection, "LATE", 260, "?"},  // the first section of a name is the one read
      {"other", "keepname", 260, "9"},
      {"nosuch", "KEEPNAME", 260, "?"},
      {"OTHER", "LAST", 260, "no line end"},
      // Cut to the room given, after the quotes are gone.
      {kSection, "FONTNAME", 10, "MS Gothic"},
      {kSection, "FONTNAME", 9, "MS Gothi"},
      {kSection, "FONTNAME", 4, "MS "},
      {kSection, "FONTNAME", 1, ""},
      {kSection, "SINGLE", 2, "x"},
  };
  for (const std::string eol : {"\r\n", "\n"}) {
    WriteBytes(file_, WithLineEnds(text, eol));
    for (const auto& c : cases) {
      uint32_t count = 99;
      EXPECT_EQ(Get(c.section, c.key, "?", c.size, &count), c.expected)
          << c.section << " / " << c.key << " size " << c.size << (eol == "\n" ? " LF" : " CRLF");
      // The count is the length after cutting, without the terminator.
      EXPECT_EQ(count, std::strlen(c.expected));
    }
  }
}

TEST_F(Profile, MissingFileOrKeyGivesTheDefaultCut) {
  // The file does not exist yet, which counts as a missing key and not as an error.
  EXPECT_EQ(Get(kSection, "FONTNAME", "", 260), "");
  uint32_t count = 99;
  // The default is cut like a value: room for 4 leaves 3 characters and the terminator.
  EXPECT_EQ(Get(kSection, "FONTNAME", "default", 4, &count), "def");
  EXPECT_EQ(count, 3u);
  char buf[4] = "xyz";
  EXPECT_EQ(pf::GetProfileString(kSection, "K", "d", buf, 0, file_.string()), 0u);
  EXPECT_STREQ(buf, "xyz") << "no room: nothing written";
  // Now the file and section exist and only the key is missing.
  WriteBytes(file_, "[Quillmere for windows98]\r\nA=1\r\n");
  EXPECT_EQ(Get(kSection, "FONTNAME", "default", 260), "default");
  fs::create_directory(tmp_.root() / "folder.ini");
  EXPECT_EQ(pf::GetProfileString(kSection, "A", "d", buf, sizeof buf,
                                 (tmp_.root() / "folder.ini").string()),
            1u);
  EXPECT_STREQ(buf, "d") << "a folder is no settings file";
}

TEST_F(Profile, WriterChangesOnlyWhatItMust) {
  const std::string base =
      "; settings\n"
      "[Quillmere for windows98]\n"
      "INSTALLMODE = 1   \n"
      "  album1 =  3  \n"
      "FONTNAME=\"MS Gothic\"\n"
      "\n"
      "[other]\n"
      "ALBUM2=7\n";
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    // The whole file after the write, so a change to any other line shows: INSTALLMODE keeps its
    // trailing blanks, while the rewritten album1 line loses those after the old value.
    std::string expected;
  } cases[] = {
      // The key keeps its spelling and the blanks before the value.
      {kSection, "ALBUM1", "-5",
       "; settings\n[Quillmere for windows98]\nINSTALLMODE = 1   \n  album1 =  -5\n"
       "FONTNAME=\"MS Gothic\"\n\n[other]\nALBUM2=7\n"},
      // A new key goes after the section's last line, not into the next section.
      {"QUILLMERE FOR WINDOWS98", "ALBUM2", "12",
       "; settings\n[Quillmere for windows98]\nINSTALLMODE = 1   \n  album1 =  3  \n"
       "FONTNAME=\"MS Gothic\"\nALBUM2=12\n\n[other]\nALBUM2=7\n"},
      {kSection, "FontName", "",
       "; settings\n[Quillmere for windows98]\nINSTALLMODE = 1   \n  album1 =  3  \n"
       "FONTNAME=\n\n[other]\nALBUM2=7\n"},
      {"New", "K", "v", base + "[New]\nK=v\n"},
  };
  for (const std::string eol : {"\r\n", "\n"}) {
    for (const auto& c : cases) {
      WriteBytes(file_, WithLineEnds(base, eol));
      EXPECT_TRUE(pf::WriteProfileString(c.section, c.key, c.value, file_.string()));
      EXPECT_EQ(ReadBytes(file_), WithLineEnds(c.expected, eol))
          << c.key << (eol == "\n" ? " LF" : " CRLF");
      // The empty FontName must read back as empty and not as \"?\": writing an empty value keeps
      // the key.
      EXPECT_EQ(Get(c.section, c.key, "?", 260), c.value);
    }
  }
}

TEST_F(Profile, WriterOnOddFiles) {
  struct Case {
    // Without a file, or with one that has no line end to copy, new lines get CRLF; \"X=1\\n\"
    // makes them LF. Replacing the value in a last line without an end adds none, but adding a key
    // after such a line first has to finish it.
    std::optional<std::string> before;  // none: no file
    const char* key;
    std::string value;
    std::string after;
  } cases[] = {
      {std::nullopt, "ALBUM1", "5", "[Quillmere for windows98]\r\nALBUM1=5\r\n"},
      {"", "ALBUM1", "5", "[Quillmere for windows98]\r\nALBUM1=5\r\n"},
      {"X=1", "K", "v", "X=1\r\n[Quillmere for windows98]\r\nK=v\r\n"},
      {"X=1\n", "K", "v", "X=1\n[Quillmere for windows98]\nK=v\n"},
      {"[Quillmere for windows98]\nA=1", "B", "2", "[Quillmere for windows98]\nA=1\nB=2\n"},
      {"[Quillmere for windows98]\nA=1", "A", "3", "[Quillmere for windows98]\nA=3"},
      {"[Quillmere for windows98]\r\nA=1\r", "A", "3", "[Quillmere for windows98]\r\nA=3\r"},
      // Each line keeps its own end; new lines take the first one's.
      {"[Quillmere for windows98]\nA=1\r\n", "B", "2", "[Quillmere for windows98]\nA=1\r\nB=2\n"},
      {"[Quillmere for windows98]\r\nA=1\n\n", "B", "2",
       "[Quillmere for windows98]\r\nA=1\nB=2\r\n\n"},
      // Bytes above 0x7f and NULs are just bytes.
      {"\xa4\xa4=\x00\xff\r\n[Quillmere for windows98]\r\n"s, "FIRSTNAME", "\xa4\xfd\xa4\xe5",
       "\xa4\xa4=\x00\xff\r\n[Quillmere for windows98]\r\nFIRSTNAME=\xa4\xfd\xa4\xe5\r\n"s},
  };
  for (const auto& c : cases) {
    // Without this the no-file case, or one after it, could start from what the previous case
    // left.
    fs::remove(file_);
    if (c.before) WriteBytes(file_, *c.before);
    EXPECT_TRUE(pf::WriteProfileString(kSection, c.key, c.value, file_.string()));
    EXPECT_EQ(ReadBytes(file_), c.after) << (c.before ? *c.before : "no file");
  }
}

TEST_F(Profile, WriterRefusesLineEndsInNamesAndValues) {
  WriteBytes(file_, "[S]\r\nA=1\r\n");
  struct Case {
    const char *section, *key, *value;
  } cases[] = {{"S", "A", "1\r\nB=2"}, {"S", "A", "1\r"}, {"S", "A\n", "1"},
               {"S]\nX", "A", "1"},    {"S", "A=B", "1"}, {"S", "", "1"}};
  // Written as given, these would read back as something else: \"1\\r\\nB=2\" would add a key B,
  // and the key \"A=B\" would come back as A with the value \"B=1\". Each must be refused as a
  // whole.
  for (const auto& c : cases) {
    EXPECT_FALSE(pf::WriteProfileString(c.section, c.key, c.value, file_.string()))
        << c.key << c.value;
  }
  // Refusal comes before any change, so the file is still as it was after the whole table.
  EXPECT_EQ(ReadBytes(file_), "[S]\r\nA=1\r\n");
}

bool CanCreateIn(const fs::path& folder) {
  fs::path probe = folder / "probe";
  // Trying it is the sure way to know, since a privileged user may write despite the permission
  // bits. The stream is a temporary and closes at the end of this statement, before the file is
  // removed.
  bool made = static_cast<bool>(std::ofstream(probe));
  fs::remove(probe);
  return made;
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // Directory iteration has no defined order, so the names are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Profile, FailedRewriteLeavesTheOldFile) {
  const std::string old = "[Quillmere for windows98]\r\nALBUM1=3\r\n";
  using Names = std::vector<std::string>;

  // A read-only file stays read-only, as on Windows, even for a privileged user.
  WriteBytes(file_, old);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(pf::WriteProfileString(kSection, "ALBUM1", "4", file_.string()));
  EXPECT_EQ(ReadBytes(file_), old);
  // The listing shows that a refused write leaves no temporary file either.
  EXPECT_EQ(Listing(tmp_.root()), Names{"corvane.ini"});
  // Gives the write permission back; the next step expects its rewrite to succeed.
  fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add);

  // A folder holding the temporary file's name is left alone and stops nothing.
  fs::create_directory(tmp_.root() / "corvane.ini.tmp");
  fs::create_directory(tmp_.root() / "corvane.ini.tmp/x");
  EXPECT_TRUE(pf::WriteProfileString(kSection, "ALBUM1", "4", file_.string()));
  EXPECT_EQ(ReadBytes(file_), "[Quillmere for windows98]\r\nALBUM1=4\r\n");
  EXPECT_EQ(Listing(tmp_.root()), (Names{"corvane.ini", "corvane.ini.tmp"}));
  // The later listings expect corvane.ini alone, and the last step creates a plain file under this
  // name.
  fs::remove_all(tmp_.root() / "corvane.ini.tmp");
  // The step above changed the value to 4; the failure checks below compare with the old text
  // again.
  WriteBytes(file_, old);

  // A read-only folder (a privileged user can write there anyway).
  fs::permissions(tmp_.root(), fs::perms::owner_read | fs::perms::owner_exec);
  if (!CanCreateIn(tmp_.root())) {
    EXPECT_FALSE(pf::WriteProfileString(kSection, "ALBUM1", "4", file_.string()));
    EXPECT_EQ(ReadBytes(file_), old);
    EXPECT_EQ(Listing(tmp_.root()), Names{"corvane.ini"});
  }
  // The steps below create files here, so the folder must be writable again.
  fs::permissions(tmp_.root(), fs::perms::owner_all);

  // A write that fails partway.
  for (int64_t budget : {0, 10}) {
    pf::SetWriteFailAfter(budget);
    EXPECT_FALSE(pf::WriteProfileString(kSection, "ALBUM1", "4", file_.string()));
    // Back to -1 at once, because the last step needs its write to go through.
    pf::SetWriteFailAfter(-1);
    EXPECT_EQ(ReadBytes(file_), old);
    EXPECT_EQ(Listing(tmp_.root()), Names{"corvane.ini"});
  }

  // A temporary file left by an interrupted rewrite goes with the next one.
  WriteBytes(tmp_.root() / "corvane.ini.tmp", "stale");
  ASSERT_TRUE(pf::WriteProfileString(kSection, "ALBUM1", "4", file_.string()));
  EXPECT_EQ(Listing(tmp_.root()), Names{"corvane.ini"}) << "no temporary file left behind";
}

TEST_F(Profile, RewriteKeepsPermissionsAndLinks) {
  fs::path real = tmp_.root() / "real.ini";
  WriteBytes(real, "[Quillmere for windows98]\nALBUM1=3\n");
  // Neither writable by the group nor readable by others, a set that a newly created file would
  // not normally have, so permissions that were not carried over show.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The relative target is resolved from the folder of the link, not from the current one.
  fs::create_symlink("real.ini", file_);
  ASSERT_TRUE(pf::WriteProfileString(kSection, "ALBUM1", "9", file_.string()));
  // Replacing the file at the given path would turn the link into a plain file and leave real.ini
  // at 3; the rewrite has to follow the link first.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(ReadBytes(real), "[Quillmere for windows98]\nALBUM1=9\n");
  EXPECT_EQ(fs::status(real).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Profile, NamesAreWindowsStyle) {
  WriteBytes(tmp_.root() / "CORVANE.INI", "[Quillmere for windows98]\r\nA=1\r\n");
  // Differs from the file on disk in its separator and in case, so a plain open of this name on a
  // case-sensitive system would not find it.
  std::string name = tmp_.root().string() + "\\corvane.ini";
  char buf[8];
  EXPECT_EQ(pf::GetProfileString(kSection, "A", "", buf, sizeof buf, name), 1u);
  EXPECT_TRUE(pf::WriteProfileString(kSection, "A", "2", name));
  EXPECT_EQ(ReadBytes(tmp_.root() / "CORVANE.INI"), "[Quillmere for windows98]\r\nA=2\r\n");
  // A lower-case file here would mean that the writer made a second file instead of finding the
  // existing one.
  EXPECT_FALSE(fs::exists(tmp_.root() / "corvane.ini"));
}

}  // namespace
