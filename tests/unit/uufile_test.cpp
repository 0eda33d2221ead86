/*
 * Checks uufile against real files in a temporary folder whose root also serves as the base for
 * the relative names passed in. A test writes known bytes, makes a call, and compares the result
 * code, the count from Bytes() and the buffer. Calls that take a file name must leave the handle
 * closed, while Read, Write, WriteLine, WriteCrLf and ReadLine work on a file the test has opened
 * through Handle(). Buffers are often filled with 'x' beforehand, so that a byte left alone can be
 * told from one that was zeroed.
 */
#include "engine/uufile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A file that opens but whose reads fail.
const char kUnreadable[] = "/proc/self/mem";

class File : public ::testing::Test {
 protected:
  File() : cwd_(tmp_.root()) {}

  // The order matters: tmp_ is initialised first, so its root is there for cwd_, and cwd_ is
  // destroyed first, while the folder still exists.
  TempFolder tmp_;
  CurrentDirectoryGuard cwd_;
};

std::string Bytes(const uububffer& b) {
  return b.Data() ? std::string(reinterpret_cast<const char*>(b.Data()), b.Size()) : "";
}

TEST_F(File, ReadAllAddsZeroedExtraBytes) {
  struct Case {
    std::string content;
    int32_t extra;
  };
  // "abc\r\n" with 2 extra bytes must turn the 50-byte buffer into one of 7 bytes, while f.Bytes()
  // reports only the 5 that were read.
  for (const Case& c : {Case{"", 1}, Case{"", 0}, Case{"abc", 0}, Case{"abc\r\n", 2}}) {
    SCOPED_TRACE(c.content + "/" + std::to_string(c.extra));
    WriteBytes(tmp_.root() / "data/Text.TXT", c.content);
    uufile f;
    uububffer b;
    ASSERT_EQ(b.create(50), 0);
    std::memset(b.Data(), 'x', 50);
    // The file was written as data/Text.TXT, so the call has to accept a backslash as separator
    // and ignore case in both the folder and the file name.
    EXPECT_EQ(f.ReadAll("DATA\\text.txt", b, c.extra), 0);
    EXPECT_EQ(Bytes(b), c.content + std::string(static_cast<size_t>(c.extra), '\0'));
    EXPECT_EQ(f.Bytes(), c.content.size());
    EXPECT_FALSE(f.Handle().IsOpen());
  }

  uufile f;
  uububffer b;
  ASSERT_EQ(b.create(2), 0);
  // Only the first byte is set here; the zero expected behind it is what create() left there.
  b.Data()[0] = 'k';
  EXPECT_EQ(f.ReadAll("missing.txt", b, 1), -1);
  EXPECT_EQ(Bytes(b), "k\0"s) << "unchanged after -1";
}

TEST_F(File, ReadPartsFillsOneBufferFromUpToThreeFiles) {
  WriteBytes(tmp_.root() / "a60", std::string(60, 'a'));
  WriteBytes(tmp_.root() / "b70", std::string(70, 'b'));
  WriteBytes(tmp_.root() / "c5", "ccccc");
  WriteBytes(tmp_.root() / "empty", "");
  struct Case {
    int32_t size;
    const char* name1;
    const char* name2;
    const char* name3;
    int result;
    std::string text;  // the rest of the buffer is zeroes
  };
  const std::string a60(60, 'a'), b70(70, 'b');
  // A null or empty name ends the list, so the "c5" behind it is not read; an empty file is merely
  // zero bytes long and the next name still counts. A full buffer alone is no cut: 60 bytes take
  // "a60" and then "empty" with result 0, but "a60" and then "c5" give kPartCut because bytes are
  // lost.
  const Case cases[] = {
      {200, "a60", "b70", "c5", 0, a60 + b70 + "ccccc"},
      {200, "a60", nullptr, "c5", 0, a60},
      {200, "a60", "", "c5", 0, a60},
      {200, "empty", "c5", "empty", 0, "ccccc"},
      // Too long: cut at the end of the buffer, and a third name is not even looked at.
      {100, "a60", "b70", "missing", uufile::kPartCut, a60 + b70.substr(0, 40)},
      {60, "a60", "c5", nullptr, uufile::kPartCut, a60},
      {60, "a60", "empty", nullptr, 0, a60},
      {0, "c5", nullptr, nullptr, uufile::kPartCut, ""},
      // Each failure names its file and keeps what was read before.
      {200, "missing", "b70", nullptr, uufile::PartNotOpened(0), ""},
      {200, "a60", "missing", "c5", uufile::PartNotOpened(1), a60},
      {200, "a60", "c5", "missing", uufile::PartNotOpened(2), a60 + "ccccc"},
      {200, kUnreadable, "c5", nullptr, uufile::PartReadFailed(0), ""},
      {200, "a60", kUnreadable, nullptr, uufile::PartReadFailed(1), a60},
      {200, "c5", "a60", kUnreadable, uufile::PartReadFailed(2), "ccccc" + a60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name1) + " " + (c.name2 ? c.name2 : "-") + " " +
                 (c.name3 ? c.name3 : "-") + " in " + std::to_string(c.size));
    uufile f;
    uububffer b;
    ASSERT_EQ(b.create(c.size), 0);
    // A buffer of size 0 may have no memory, and memset must not be given a null pointer.
    if (c.size) std::memset(b.Data(), 'x', static_cast<size_t>(c.size));
    EXPECT_EQ(f.ReadParts(b, c.name1, c.name2, c.name3), c.result);
    EXPECT_EQ(b.Size(), c.size) << "never resized";
    // The count is the sum over the files read, also after a failure: "a60" and "c5" followed by a
    // missing file give 65.
    EXPECT_EQ(f.Bytes(), c.text.size());
    EXPECT_EQ(Bytes(b), c.text + std::string(c.size - c.text.size(), '\0'));
    EXPECT_FALSE(f.Handle().IsOpen());
  }
  // The results stay apart from each other and from the other failures.
  const std::vector<int> codes = {0,
                                  uufile::kPartCut,
                                  uufile::PartNotOpened(0),
                                  uufile::PartNotOpened(1),
                                  uufile::PartNotOpened(2),
                                  uufile::PartReadFailed(0),
                                  uufile::PartReadFailed(1),
                                  uufile::PartReadFailed(2)};
  for (size_t i = 0; i < codes.size(); ++i) {
    for (size_t j = i + 1; j < codes.size(); ++j) EXPECT_NE(codes[i], codes[j]);
  }
  EXPECT_EQ(uufile::PartNotOpened(0), -1) << "name i missing: -1 - i";
}

TEST_F(File, FixedReadsMayBeShortAndFixedWritesReplace) {
  uufile f;
  // As large as the read asks: the kernel refuses a read whose buffer would run past the end
  // of the address space, which a small buffer near a randomly placed stack's top may.
  std::vector<char> memory(3000000, 'x');
  WriteBytes(tmp_.root() / "small.bmp", "BM123");
  EXPECT_EQ(f.ReadFixed("small.bmp", memory.data(), 3000000), 0) << "a shorter file is no failure";
  // The result 0 does not tell a full read from a short one; only Bytes() does.
  EXPECT_EQ(f.Bytes(), 5u);
  EXPECT_EQ(std::string(memory.data(), 7), "BM123xx") << "the rest is left as it was";
  EXPECT_EQ(f.ReadFixed("small.bmp", memory.data(), 2), 0);
  EXPECT_EQ(f.Bytes(), 2u);
  // A file that cannot be opened gives -1, one that opens but cannot be read gives -2.
  EXPECT_EQ(f.ReadFixed("missing.bmp", memory.data(), 2), -1);
  EXPECT_EQ(f.ReadFixed(kUnreadable, memory.data(), 2), -2);
  EXPECT_FALSE(f.Handle().IsOpen());

  // The old content is longer than the new, so a write that did not truncate would leave "newuch
  // longer old file".
  WriteBytes(tmp_.root() / "out.dat", "a much longer old file");
  EXPECT_EQ(f.WriteFixed("OUT.DAT", "new", 3), 0);
  EXPECT_EQ(ReadBytes(tmp_.root() / "out.dat"), "new");
  EXPECT_EQ(f.WriteFixed("nofolder\\out.dat", "new", 3), -1);
  EXPECT_FALSE(f.Handle().IsOpen());
}

TEST_F(File, LinesAreWrittenWithCrLf) {
  uufile f;
  char byte;
  EXPECT_EQ(f.Write("x", 1), -1) << "no file held";
  EXPECT_EQ(f.WriteCrLf(), -1);
  EXPECT_EQ(f.Read(&byte, 1), -1);

  ASSERT_TRUE(f.Handle().Open("lines.txt", pf::File::Mode::kWrite));
  uustring text("AB", 0), empty(8);
  // The result counts the text without its line end: 2 for "AB" although 4 bytes are written, and
  // 0 for the empty string although 2 are.
  EXPECT_EQ(f.WriteLine(text), 2);
  EXPECT_EQ(f.WriteLine(empty), 0);
  EXPECT_EQ(f.Write("xyz", 2), 2);
  EXPECT_EQ(f.WriteCrLf(), 2);
  f.Handle().Close();
  EXPECT_EQ(ReadBytes(tmp_.root() / "lines.txt"), "AB\r\n\r\nxy\r\n");

  ASSERT_TRUE(f.Handle().Open("lines.txt", pf::File::Mode::kRead));
  char all[16];
  EXPECT_EQ(f.Read(all, 16), 10) << "short at the end of the file";
  EXPECT_EQ(f.Read(all, 16), 0);
}

TEST_F(File, ReadLineTakesCrLfLinesAndLosesNoByte) {
  // result is the length of the text, consumed the number of file bytes used up, line end
  // included: "EFG\r\n" gives 3 and 5. The consumed values of a case add up to the length of its
  // file, which shows that no byte is lost.
  struct Line {
    int32_t result;
    std::string text;
    int32_t consumed;
  };
  struct Case {
    std::string name;
    std::string bytes;
    int32_t room;  // bytes the string can hold
    std::vector<Line> lines;
  };
  // 511 bytes of text put the CR at offset 511 and the LF at offset 512, so a reader that takes
  // 512 bytes at a time sees them in different chunks.
  const std::string x511(511, 'x'), y1000(1000, 'y');
  // Once the string is full, a CR LF right behind it still belongs to that line, so no empty line
  // follows: "ABCD\r\n" with room 4 consumes 6. A CR or LF that is not part of such a pair stays
  // in the file and starts the next piece.
  const Case cases[] = {
      {"crlf then no line end", "AB\r\nC", 255, {{2, "AB", 4}, {1, "C", 1}}},
      {"lone LF is text", "A\nB\r\n", 255, {{3, "A\nB", 5}}},
      {"lone CR is text", "A\rB\r\n\r", 255, {{3, "A\rB", 5}, {1, "\r", 1}}},
      {"empty lines", "\r\n\r\n", 255, {{0, "", 2}, {0, "", 2}}},
      {"empty file", "", 255, {}},
      {"long line in pieces", "ABCDEFG\r\nH", 4, {{4, "ABCD", 4}, {3, "EFG", 5}, {1, "H", 1}}},
      {"line fills the string", "ABCD\r\nE", 4, {{4, "ABCD", 6}, {1, "E", 1}}},
      {"CR after a full string", "ABCD\rE", 4, {{4, "ABCD", 4}, {2, "\rE", 2}}},
      {"LF after a full string", "ABCD\nE", 4, {{4, "ABCD", 4}, {2, "\nE", 2}}},
      {"CR fills the string", "ABC\r\nX", 4, {{3, "ABC", 5}, {1, "X", 1}}},
      {"CR LF across read chunks",
       x511 + "\r\n" + y1000 + "\r\nz",
       2000,
       {{511, x511, 513}, {1000, y1000, 1002}, {1, "z", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(tmp_.root() / "lines.txt", c.bytes);
    uufile f;
    ASSERT_TRUE(f.Handle().Open("lines.txt", pf::File::Mode::kRead));
    // The capacity is the argument plus 4: room 4 passes 1 and gets 5 bytes, four for text and one
    // for the closing zero.
    uustring s(c.room - 3);  // capacity room + 1
    for (const Line& want : c.lines) {
      // A value ReadLine does not return, so a call that fails to set consumed is noticed.
      int32_t consumed = -5;
      EXPECT_EQ(f.ReadLine(s, &consumed), want.result);
      EXPECT_EQ(std::string(s.Data()), want.text);
      EXPECT_EQ(consumed, want.consumed);
    }
    int32_t consumed = -5;
    // The end of the file needs a result of its own, since 0 already means an empty line.
    EXPECT_EQ(f.ReadLine(s, &consumed), -1);
    EXPECT_EQ(consumed, 0);
    EXPECT_EQ(f.ReadLine(s, nullptr), -1);
  }

  // The file stands right after the line, for the callers that mix lines and raw reads.
  WriteBytes(tmp_.root() / "lines.txt", "AB\r\nCD");
  uufile f;
  ASSERT_TRUE(f.Handle().Open("lines.txt", pf::File::Mode::kRead));
  uustring s(16);
  EXPECT_EQ(f.ReadLine(s, nullptr), 2);
  char two[2];
  // If ReadLine reads ahead, it has to move the file position back, or these two bytes would be
  // gone.
  ASSERT_EQ(f.Read(two, 2), 2);
  EXPECT_EQ(std::string(two, 2), "CD");
}

}  // namespace
