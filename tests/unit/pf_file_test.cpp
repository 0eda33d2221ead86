/*
 * Runs Windows-style names through path lookup, reading, writing, settings lookup and folder
 * search, against files made on disk for the test. A fresh folder tree is built for each test,
 * with bin as the current directory, so a name such as ..\imgfrm starts from there. Tests write
 * their input with plain helpers, act through the pf calls, then compare the returned values or
 * look at the folder again without pf. The expectations tell apart names that differ only in case,
 * so they need a file system that does too.
 */
#include "platform/pf_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <future>
#include <vector>

#include "platform/pf_profile.h"
#include "tests/unit/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A game folder with bin/ as the current directory.
class Files : public ::testing::Test {
 protected:
  // The comma expression creates bin before its path reaches the guard, because a folder must
  // exist before it can become the current directory. It creates game on the way.
  Files()
      : game_(tmp_.root() / "game"), cwd_((fs::create_directories(game_ / "bin"), game_ / "bin")) {}

  // Declaration order matters: game_ is built from tmp_, and cwd_ from game_. Destruction runs
  // backwards, so the directory guard goes before the temporary folder.
  TempFolder tmp_;
  fs::path game_;
  CurrentDirectoryGuard cwd_;
};

// Failures come back as marker texts, so a comparison with the expected content fails and prints
// the reason. An empty file gives an empty string, and a short read counts as a failure.
std::string ReadAllOf(std::string_view name) {
  pf::File f;
  if (!f.Open(name, pf::File::Mode::kRead)) return "<cannot open>";
  std::string s(static_cast<size_t>(f.Size()), '\0');
  if (f.Read(s.data(), s.size()) != static_cast<int64_t>(s.size())) return "<read failed>";
  return s;
}

// The table is resolved from bin. For .\..\BIN\.\samp1.txt the first dot stays in bin, the two
// dots go up to game, BIN finds bin, the next dot changes nothing, and samp1.txt finds Samp1.TXT.
TEST_F(Files, WindowsNamesResolveInAnyCase) {
  WriteBytes(game_ / "bin/Samp1.TXT", "samp");
  WriteBytes(game_ / "IMGFRM/Frmbar1.bmp", "frm");
  WriteBytes(game_ / "exec/a.txt", "exec");
  WriteBytes(game_ / "data/x.bmp", "data");
  const std::string abs = tmp_.root().string();
  struct Case {
    std::string name;
    const char* expected;  // under the game folder
    const char* content;   // nullptr: absent
  } cases[] = {
      {"samp1.txt", "bin/Samp1.TXT", "samp"},
      {"SAMP1.txt", "bin/Samp1.TXT", "samp"},
      {"..\\imgfrm\\frmbar1.bmp", "IMGFRM/Frmbar1.bmp", "frm"},
      {"../ImgFrm/FRMBAR1.BMP", "IMGFRM/Frmbar1.bmp", "frm"},
      {".\\..\\BIN\\.\\samp1.txt", "bin/Samp1.TXT", "samp"},
      {"bin\\..\\samp1.txt", "bin/Samp1.TXT", "samp"},  // ".." folds away a folder that is absent
      {abs + "\\game\\bin\\samp1.txt", "bin/Samp1.TXT", "samp"},
      // A drive names the game folder; ".." stops at the drive's root.
      {"D:\\data\\x.bmp", "data/x.bmp", "data"},
      {"d:\\DATA\\X.BMP", "data/x.bmp", "data"},
      {"D:data\\x.bmp", "data/x.bmp", "data"},
      {"E:\\..\\exec\\a.txt", "exec/a.txt", "exec"},
      {"E:\\..\\..\\exec\\a.txt", "exec/a.txt", "exec"},
      // What is absent keeps the spelling given, behind the folders that exist.
      {"..\\imgfrm\\None.bmp", "IMGFRM/None.bmp", nullptr},
      {"..\\nofolder\\Sub\\x.bmp", "nofolder/Sub/x.bmp", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pf::HostPath(c.name), (game_ / c.expected).string());
    EXPECT_EQ(pf::FileExists(c.name), c.content != nullptr);
    EXPECT_EQ(pf::CanOpenForReading(c.name), c.content != nullptr);
    if (c.content) {
      EXPECT_EQ(ReadAllOf(c.name), c.content);
    }
  }
  EXPECT_EQ(pf::CurrentDirectory(), (game_ / "bin").string());
  EXPECT_FALSE(pf::FileExists("..\\imgfrm")) << "a folder is not a file";
  EXPECT_FALSE(pf::CanOpenForReading("..\\imgfrm"));
  EXPECT_FALSE(pf::CanOpenForReading(""));
}

// For aBC.TXT no spelling is exact, so byte order decides: capital B (0x42) sorts before small b
// (0x62), which puts ABC.txt ahead of Abc.txt and abc.txt. In the same way dir finds DIR before
// Dir.
TEST_F(Files, ExactNameWinsThenTheFirstInByteOrder) {
  for (const char* n : {"abc.txt", "ABC.txt", "Abc.txt"}) WriteBytes(game_ / "bin" / n, n);
  WriteBytes(game_ / "Dir/f.txt", "Dir");
  WriteBytes(game_ / "DIR/f.txt", "DIR");
  struct Case {
    const char* name;
    const char* content;
  } cases[] = {
      {"abc.txt", "abc.txt"},
      {"Abc.txt", "Abc.txt"},
      {"aBC.TXT", "ABC.txt"},
      {"..\\Dir\\f.txt", "Dir"},
      {"..\\dir\\F.TXT", "DIR"},
      {"..\\Dir\\F.TXT", "Dir"},  // an exact folder wins even when the file's case differs
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAllOf(c.name), c.content) << c.name;
}

TEST_F(Files, WritingUsesTheFileInAnotherCaseOrCreatesTheNameGiven) {
  WriteBytes(game_ / "bin/Save1.TXT", "old contents");
  pf::File f;
  // The new text is 3 bytes against the old 12, so old bytes left behind would show in the
  // comparison after Close.
  ASSERT_TRUE(f.Open("save1.txt", pf::File::Mode::kWrite));
  EXPECT_EQ(f.Write("new", 3), 3);
  f.Close();
  EXPECT_EQ(ReadBytes(game_ / "bin/Save1.TXT"), "new") << "created always: truncated";
  EXPECT_FALSE(fs::exists(game_ / "bin/save1.txt"));

  // Opening for writing creates a missing file but not a missing folder. Once data exists, DATA
  // finds it, while the new file keeps the spelling New.Bin.
  EXPECT_FALSE(f.Open("..\\DATA\\New.Bin", pf::File::Mode::kWrite)) << "no such folder yet";
  fs::create_directory(game_ / "data");
  ASSERT_TRUE(f.Open("..\\DATA\\New.Bin", pf::File::Mode::kWrite));
  EXPECT_TRUE(fs::exists(game_ / "data/New.Bin"));
}

TEST_F(Files, ReadsAtTheEndAreShortNotFailed) {
  WriteBytes(game_ / "bin/ten.bin", "0123456789");
  pf::File f;
  ASSERT_TRUE(f.Open("TEN.BIN", pf::File::Mode::kRead));
  EXPECT_EQ(f.Size(), 10);
  char buf[32] = {};
  EXPECT_EQ(f.Read(buf, 4), 4);
  EXPECT_EQ(f.Read(buf, sizeof buf), 6) << "the rest, with no failure";
  EXPECT_EQ(std::string(buf, 6), "456789");
  EXPECT_EQ(f.Read(buf, sizeof buf), 0) << "at the end";
  // Two of the ten bytes lie beyond offset 8, so the three-million-byte request below must return
  // 2.
  ASSERT_TRUE(f.Seek(8));
  // A buffer as large as the read: one that would run past the address space's end (a small
  // one near a randomly placed stack's top may) is refused by the kernel.
  std::vector<char> big(3000000);
  EXPECT_EQ(f.Read(big.data(), big.size()), 2);
  EXPECT_EQ(f.Write("x", 1), -1) << "opened for reading only";

  pf::File w;
  ASSERT_TRUE(w.Open("out.bin", pf::File::Mode::kWrite));
  EXPECT_EQ(w.Read(buf, 1), -1) << "a failed read is an error, not the end of the file";
  w.Close();
  EXPECT_EQ(w.Read(buf, 1), -1);
  EXPECT_FALSE(w.Seek(0));
  EXPECT_EQ(w.Size(), -1);
}

TEST_F(Files, ReadWriteKeepsTheFileAndWritesAnywhere) {
  WriteBytes(game_ / "bin/rw.bin", "abcdef");
  pf::File f;
  ASSERT_TRUE(f.Open("RW.bin", pf::File::Mode::kReadWrite));
  ASSERT_TRUE(f.Seek(2));
  EXPECT_EQ(f.Write("XY", 2), 2);
  // The file still has 6 bytes here, so this seek goes past its end. Writing Z at offset 8 makes
  // the size 9, and the skipped bytes 6 and 7 read back as zero.
  ASSERT_TRUE(f.Seek(8));
  EXPECT_EQ(f.Write("Z", 1), 1);
  EXPECT_EQ(f.Size(), 9);
  ASSERT_TRUE(f.Seek(0));
  char buf[9];
  EXPECT_EQ(f.Read(buf, 9), 9);
  // The explicit length is needed because the expected text holds zero bytes, at which a plain
  // literal would be cut off.
  EXPECT_EQ(std::string(buf, 9), std::string("abXYef\0\0Z", 9));

  // The move hands the open file over and leaves f closed but usable: it opens another file below,
  // which this mode creates empty.
  pf::File moved(std::move(f));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_EQ(moved.Size(), 9);

  ASSERT_TRUE(f.Open("fresh.bin", pf::File::Mode::kReadWrite));
  EXPECT_EQ(f.Size(), 0);
}

TEST_F(Files, ReadOnlyFilesAndFoldersCannotBeWritten) {
  WriteBytes(game_ / "bin/ro.txt", "keep");
  // The kernel lets root write whatever these bits say, so a refusal that comes from the kernel
  // needs an ordinary user.
  fs::permissions(game_ / "bin/ro.txt", fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(game_ / "bin/folder");
  pf::File f;
  EXPECT_FALSE(f.Open("ro.txt", pf::File::Mode::kWrite));
  EXPECT_FALSE(f.Open("ro.txt", pf::File::Mode::kReadWrite));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(ReadBytes(game_ / "bin/ro.txt"), "keep");
  EXPECT_TRUE(f.Open("ro.txt", pf::File::Mode::kRead));
  EXPECT_FALSE(f.Open("folder", pf::File::Mode::kRead));
  EXPECT_FALSE(f.Open("missing.txt", pf::File::Mode::kRead));
  EXPECT_FALSE(f.IsOpen()) << "a failed open leaves no file held";
}

// True when call returns within 20 s. A call still waiting on the pipe is then released by an
// opening of its other end, so that the test ends either way.
bool ReturnsSoon(const fs::path& pipe, const std::function<void()>& call) {
  // The call needs its own thread so that the wait can time out. A future from std::async also
  // blocks in its destructor, so leaving early would not escape a stuck call.
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
  // On Linux, opening a pipe for both reading and writing does not block, and it supplies
  // whichever end the stuck call is waiting for.
  std::fstream{pipe, std::ios::in | std::ios::out};
  // The call holds references to the caller's locals, so it must finish before this function
  // returns.
  done.wait();
  return false;
}

TEST_F(Files, SpecialFilesAreRefusedWithoutWaiting) {
  const fs::path pipe = game_ / "bin/corvane.ini";
  ASSERT_EQ(std::system(("mkfifo '" + pipe.string() + "'").c_str()), 0);
  for (const auto mode : {pf::File::Mode::kRead, pf::File::Mode::kReadWrite, pf::File::Mode::kWrite,
                          pf::File::Mode::kReplace}) {
    pf::File f;
    // Starts as true so that the check below passes only if Open ran and returned false.
    bool opened = true;
    EXPECT_TRUE(ReturnsSoon(pipe, [&] { opened = f.Open("CORVANE.INI", mode); }));
    EXPECT_FALSE(opened) << static_cast<int>(mode);
  }
  // A settings file that is a pipe reads as a missing one.
  char value[8] = "x";
  EXPECT_TRUE(ReturnsSoon(
      pipe, [&] { pf::GetProfileString("s", "k", "def", value, sizeof value, "corvane.ini"); }));
  EXPECT_STREQ(value, "def");
  pf::File device;
  EXPECT_FALSE(device.Open("/dev/null", pf::File::Mode::kRead));
  // The pipe must survive the writing and replacing modes too, not give way to an ordinary file.
  EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(Files, SearchMatchesTheLastComponentInAnyCase) {
  for (const char* n : {"zzzcor1.txt", "ZZZCOR7.TXT", "zzzcor19.txt", "zzzcorx.txt",
                        "zzzcor.txt.bak", "other.txt"}) {
    WriteBytes(game_ / "bin" / n, "12345");
  }
  // A folder whose name fits the pattern is listed beside the files.
  fs::create_directory(game_ / "bin/zzzcor5.txt");
  using Names = std::vector<std::string>;
  struct Case {
    std::string pattern;
    Names names;
  } cases[] = {
      {"zzzcor*.txt", {"ZZZCOR7.TXT", "zzzcor1.txt", "zzzcor19.txt", "zzzcor5.txt", "zzzcorx.txt"}},
      {"..\\BIN\\zzzcor?.txt", {"ZZZCOR7.TXT", "zzzcor1.txt", "zzzcor5.txt", "zzzcorx.txt"}},
      {"D:\\bin\\*.bak", {"zzzcor.txt.bak"}},
      {"D:*", {"bin"}},
      {"*r*1*", {"zzzcor1.txt", "zzzcor19.txt"}},
      {"OTHER.TXT", {"other.txt"}},
      {"*.none", {}},
      {"..\\nofolder\\*", {}},
  };
  // Order counts in this comparison. Names come in byte order: capital Z sorts before small z, and
  // zzzcor1.txt before zzzcor19.txt because a full stop sorts before 9.
  for (const auto& c : cases) {
    Names got;
    for (const auto& f : pf::FindFiles(c.pattern)) got.push_back(f.name);
    EXPECT_EQ(got, c.names) << c.pattern;
  }
}

TEST_F(Files, SearchReportsKindSizeAndLocalWriteDate) {
  WriteBytes(game_ / "bin/zzzcor3.txt", "12345");
  fs::create_directory(game_ / "bin/zzzcor4.txt");
  // Noon, so that the local date is the same in every time zone but the extreme ones.
  std::chrono::system_clock::time_point when =
      std::chrono::sys_days{std::chrono::year{2001} / 2 / 3} + std::chrono::hours{12};
  fs::last_write_time(game_ / "bin/zzzcor3.txt", fs::file_time_type::clock::from_sys(when));
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  // The result is copied because std::localtime returns shared storage that a later call may
  // overwrite.
  std::tm expected = *std::localtime(&t);

  auto found = pf::FindFiles("zzzcor*.txt");
  // Stops the test before the indexing below if an entry is missing. The file ending in 3 sorts
  // before the folder ending in 4, which fixes their positions.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_FALSE(found[0].is_folder);
  EXPECT_EQ(found[0].size, 5);
  // A std::tm counts years from 1900 and months from 0, while last_write holds the calendar
  // numbers, hence the two additions.
  EXPECT_EQ(found[0].last_write.year, expected.tm_year + 1900);
  EXPECT_EQ(found[0].last_write.month, expected.tm_mon + 1);
  EXPECT_EQ(found[0].last_write.day, expected.tm_mday);
  EXPECT_EQ(found[0].last_write.hour, expected.tm_hour);
  EXPECT_TRUE(found[1].is_folder);
}

}  // namespace
