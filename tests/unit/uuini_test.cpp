/*
 * Exercises the settings code end to end through a real file: a test writes an ini file into a
 * temporary current directory, calls the reader or the writer, and compares the globals, the
 * file's bytes or the script variables. ReadIniSettings carries the file into process-wide
 * globals, WriteIniAlbum carries three of them back, and SetIniToScript hands others to the
 * script. Because those globals outlive a test, the fixture resets them by reading once more after
 * the file is gone.
 */
#include "engine/uuini.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "script/myparameter.h"
#include "tests/unit/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The names are double-byte text whose second byte may be a plain letter: p is 0x70, the second
// half of the first character. Not being a hex digit, it also ends the \xa4 escape.
const char kFirstName[] = "\xa4p\xac\xfc";  // 小美
const char kFamilyName[] = "\xb3\xaf";      // 陳
const char kKinsoku[] = "\xb8T\xabh";       // 禁則
const char kReported[] = "corvane.ini cannot be written";

// Settings read from a corvane.ini in a fresh current directory; the globals go back to their
// defaults afterwards.
class Settings : public ::testing::Test {
 protected:
  // cwd_ is built from tmp_, so tmp_ must stay declared first; in reverse order, cwd_ is destroyed
  // while the folder still stands.
  Settings() : cwd_(tmp_.root()) {}
  ~Settings() override {
    // The file has to go before the read, or its values would stay in the globals for the next
    // test. Both members are still alive here, so the read looks in the temporary folder.
    fs::remove(file_);
    ReadIniSettings();
  }

  void WriteSettings(const std::string& lines) {
    WriteBytes(file_, "[Quillmere for windows98]\r\n" + lines);
  }

  TempFolder tmp_;
  CurrentDirectoryGuard cwd_;
  fs::path file_ = tmp_.root() / "corvane.ini";
};

// Steps one character past each hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(Settings, EveryKeyIsReadAndDefaultsWithoutTheFile) {
  struct Row {
    std::string line;
    int32_t* number;
    uustring* text;
    int32_t want_number;
    std::string want_text;
  };
  // A row fills either number or text and leaves the other pointer null. The values show the
  // parsing rules: a flag turns any nonzero number into 1 (2 and -1 both do), digits stop at the
  // first other character (12abc gives 12, yes gives 0), too large a number stops at INT32_MAX,
  // and key case, outer blanks and quotes don't count.
  const std::vector<Row> rows = {
      {"INSTALLMODE=1", &INSTALLMODE, nullptr, 1, ""},
      {"PATHLIBREAD = D:\\data ", nullptr, &PATHLIBREAD, 0, "D:\\data"},
      {"PATHVOICE=V", nullptr, &PATHVOICE, 0, "V"},
      {"PATHTEXT=E:", nullptr, &PATHTEXT, 0, "E:"},
      {"EVENTBMP=2", &EVENTBMP, nullptr, 1, ""},
      {"text=1", &TEXT, nullptr, 1, ""},
      {"ALBUM1=-5", &ALBUM1, nullptr, -5, ""},
      {"ALBUM2=+7", &ALBUM2, nullptr, 7, ""},
      {"ALBUM3=12abc", &ALBUM3, nullptr, 12, ""},
      {"KANJIPANEL=1", &KANJIPANEL, nullptr, 1, ""},
      {"DEBUG01=-1", &DEBUG01, nullptr, 1, ""},
      {"FONTNAME=\"MS Gothic\"", nullptr, &FONTNAME, 0, "MS Gothic"},
      {std::string("KINSOKU=") + kKinsoku, nullptr, &KINSOKU, 0, kKinsoku},
      {"KEEPNAME=yes", &KEEPNAME, nullptr, 0, ""},
      {std::string("FIRSTNAME=") + kFirstName, nullptr, &FIRSTNAME, 0, kFirstName},
      {std::string("FAMILYNAME=") + kFamilyName, nullptr, &FAMILYNAME, 0, kFamilyName},
      {"SOUNDRINGBUFBLOCK01=28", &SOUNDRINGBUFBLOCK01, nullptr, 28, ""},
      {"SOUNDRINGBUFBLOCK02=0012", &SOUNDRINGBUFBLOCK02, nullptr, 12, ""},
      {"SOUNDRINGBUFBLOCK03=-3", &SOUNDRINGBUFBLOCK03, nullptr, -3, ""},
      {"SOUNDRINGBUFBLOCK04=99999999999", &SOUNDRINGBUFBLOCK04, nullptr, INT32_MAX, ""},
  };
  std::string lines;
  for (const Row& r : rows) lines += r.line + "\r\n";
  WriteSettings(lines);
  ReadIniSettings();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    // The side a row doesn't use compares 0 with 0 or "" with "", so one loop serves both kinds.
    EXPECT_EQ(r.number ? *r.number : 0, r.want_number);
    EXPECT_EQ(r.text ? std::string(r.text->Data()) : "", r.want_text);
  }
  EXPECT_EQ(PATHLIBREAD_SET, 1);
  EXPECT_EQ(PATHVOICE_SET, 1) << "one character counts as set";

  // Every key overwrites its global, so without the file everything is 0 or empty.
  fs::remove(file_);
  ReadIniSettings();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(r.number ? *r.number : 0, 0);
    EXPECT_EQ(r.text ? std::string(r.text->Data()) : "", "");
  }
  EXPECT_EQ(PATHLIBREAD_SET, 0);
  EXPECT_EQ(PATHVOICE_SET, 0);
}

TEST_F(Settings, ValuesAreCutToTheirRoom) {
  WriteSettings("FONTNAME=" + std::string(300, 'f') + "\r\nALBUM1=00000000000000000000042\r\n");
  ReadIniSettings();
  EXPECT_EQ(std::string(FONTNAME.Data()), std::string(259, 'f'));
  // The 42 stands beyond the nineteenth character, so only zeros are parsed.
  EXPECT_EQ(ALBUM1, 0) << "a number is read from its first 19 characters";
}

TEST_F(Settings, TheFileIsReadOnceUntilItIsWritten) {
  WriteSettings("ALBUM1=1\r\nALBUM2=2\r\n");
  uuini ini;
  EXPECT_EQ(ini.ReadInt("ALBUM1"), 1);
  // Changed on disk after the first key: the later keys come from the same reading.
  WriteSettings("ALBUM1=5\r\nALBUM2=6\r\n");
  EXPECT_EQ(ini.ReadInt("ALBUM2"), 2);
  const char* const keys[1] = {"ALBUM3"};
  const char* const texts[1] = {"7"};
  // The write must start from the file as it is now, not from the earlier reading: ALBUM2 then
  // reads 6, where a write of the remembered lines would have brought back 2.
  ASSERT_EQ(ini.WriteStrings(keys, texts, 1), 1);
  EXPECT_EQ(ini.ReadInt("ALBUM2"), 6);
  EXPECT_EQ(ini.ReadInt("ALBUM3"), 7);
}

TEST_F(Settings, AlbumWriteBackChangesOnlyTheAlbumWords) {
  WriteBytes(file_,
             "; settings\r\n[Quillmere for windows98]\r\nINSTALLMODE=0\r\n  album2 = 1  \r\n"
             "FONTNAME=MingLiU\r\n\r\n[other]\r\nALBUM1=9\r\n");
  ALBUM1 = -3;
  ALBUM2 = 7;
  ALBUM3 = INT32_MIN;
  WriteIniAlbum();
  // A key already in the section keeps its spelling and indent and loses its trailing blanks;
  // absent keys go after the section's last filled line, ahead of the blank one. ALBUM1=9 belongs
  // to another section and stays.
  EXPECT_EQ(ReadBytes(file_),
            "; settings\r\n[Quillmere for windows98]\r\nINSTALLMODE=0\r\n  album2 = 7\r\n"
            "FONTNAME=MingLiU\r\nALBUM1=-3\r\nALBUM3=-2147483648\r\n\r\n[other]\r\nALBUM1=9\r\n");
  ReadIniSettings();
  EXPECT_EQ(ALBUM1, -3);
  EXPECT_EQ(ALBUM2, 7);
  EXPECT_EQ(ALBUM3, INT32_MIN);

  fs::remove(file_);
  // With no file to edit, the section header is created along with the keys.
  WriteIniAlbum();
  EXPECT_EQ(ReadBytes(file_),
            "[Quillmere for windows98]\r\nALBUM1=-3\r\nALBUM2=7\r\nALBUM3=-2147483648\r\n");
}

TEST_F(Settings, AFailedWriteBackKeepsTheWordsAndIsReportedOnce) {
  const std::string old = "[Quillmere for windows98]\r\nALBUM1=1\r\n";
  WriteBytes(file_, old);
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(file_, read_only);
  ALBUM1 = 5;
  ALBUM2 = 6;
  testing::internal::CaptureStderr();
  WriteIniAlbum();
  // Fails just as the first call did; the capture spans both, so a second report would make the
  // count 2.
  WriteIniAlbum();
  EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), kReported), 1u);
  EXPECT_EQ(ReadBytes(file_), old) << "the old file is intact";
  EXPECT_EQ(ALBUM1, 5);
  EXPECT_EQ(ALBUM2, 6);

  // Writable again: the words kept in memory reach the file.
  fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add);
  testing::internal::CaptureStderr();
  WriteIniAlbum();
  EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), kReported), 0u);
  // ALBUM3 was not set in this test, so it goes out as 0.
  EXPECT_EQ(ReadBytes(file_), "[Quillmere for windows98]\r\nALBUM1=5\r\nALBUM2=6\r\nALBUM3=0\r\n");

  // A new failure after a success is news again.
  fs::permissions(file_, read_only);
  testing::internal::CaptureStderr();
  WriteIniAlbum();
  EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), kReported), 1u);
}

TEST_F(Settings, FlagsAndNamesReachTheScriptVariables) {
  WriteSettings(std::string("KANJIPANEL=3\r\nDEBUG01=0\r\nKEEPNAME=1\r\nFIRSTNAME=") + kFirstName +
                "\r\nFAMILYNAME=" + kFamilyName + "\r\n");
  ReadIniSettings();
  g_myparameter.LoadBuiltins();
  ASSERT_EQ(g_myparameter.Find("corvane.ini"), 1);
  // 77 marks all five slots, so that a slot SetIniToScript leaves alone can be told from one it
  // sets to 0.
  for (int32_t i = 0; i < 5; ++i) g_myparameter.SetInt(77, i);

  SetIniToScript();
  ASSERT_EQ(g_myparameter.Find("corvane.ini"), 1);
  // Slots 1 to 3 take the flags, with KANJIPANEL=3 already reduced to 1 and DEBUG01 giving the 0;
  // the outer two keep their mark.
  const int32_t want[5] = {77, 1, 0, 1, 77};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(g_myparameter.GetInt(i), want[i]) << i;
  const std::pair<const char*, const char*> texts[] = {
      {"firstname", kFirstName}, {"family", kFamilyName}, {"user", kFamilyName}};
  for (const auto& [name, text] : texts) {
    ASSERT_EQ(g_myparameter.Find(name), 1) << name;
    EXPECT_STREQ(g_myparameter.GetString(0), text) << name;
  }
}

}  // namespace
