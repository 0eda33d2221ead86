/*
 * Checks loading from archives, each a pair of an .idx index and an .lb5 data file, and the
 * decoder for the compressed pictures stored in them. Fitting makes pixels that a chosen block
 * coding can hold, Compress turns them into an entry, and the decoded bytes are compared with the
 * plain image. The archive tests write such pairs into a temporary folder and load entries by name
 * through the global g_uufilelib, whose cached index outlives a test and therefore has to be
 * displaced between tests. The last test opens the same picture from an archive and from a loose
 * file and expects equal pixels.
 */
#include "engine/uufilelib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/uubmp02.h"
#include "engine/uubmp02pls.h"
#include "engine/uuini.h"
#include "engine/uulibfile.h"
#include "tests/archive_file.h"
#include "tests/unit/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using testlib::Compress;
using testlib::Pixels;

namespace {

// The two prefixes tell which part asked for a larger buffer: the library for entries copied as
// bytes, the decoder for pictures. The tests append the new size and the bracket, as in "112)", so
// the number is checked too.
const std::string kLibEnlarge = "(uufilelib) バッファの拡張を要求されました size= (";
const std::string kDecoderEnlarge = "(uubmp02pls) バッファの拡張を要求されました size= (";

// A negative n means the whole buffer; any other n is not checked against the size, so it must not
// exceed it.
std::string Bytes(const uububffer& b, int32_t n = -1) {
  if (!b.Data()) return "";
  return std::string(reinterpret_cast<const char*>(b.Data()), n < 0 ? b.Size() : n);
}

// What the error boxes shown by fn wrote to standard error.
std::string Boxes(const std::function<void()>& fn) {
  // GoogleTest allows one capture of standard error at a time, so fn must not call Boxes itself.
  testing::internal::CaptureStderr();
  fn();
  return testing::internal::GetCapturedStderr();
}

// Pixels that block by block fit the coding type_of(block) gives, from a fixed seed.
Pixels Fitting(int32_t w, int32_t h, const std::function<uint8_t(int32_t)>& type_of) {
  // The seed depends on the size alone, so equal arguments give equal pixels on each run.
  std::mt19937 rng(static_cast<uint32_t>(w * 131 + h));
  const auto rnd = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  Pixels p{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
  // Rounded up, so a partial block at the right edge counts: width 10 gives 2.
  const int32_t across = (w + 7) / 8;
  for (int32_t by = 0; by < h; by += 8) {
    for (int32_t bx = 0; bx < w; bx += 8) {
      // Blocks are numbered row by row from 0. In a 10x10 picture they are 8x8, 2x8, 8x2 and 2x2
      // pixels, numbered 0 to 3.
      const uint8_t type = type_of(by / 8 * across + bx / 8);
      // The value range of each byte that the coding can carry.
      int range[3] = {1, 1, 1};
      bool grey = false;
      switch (type) {
        case 1:
          // For types 1 to 3 the ranges multiply to 256, as many combinations as one byte per
          // pixel can tell apart; the types differ in which colour byte gets the narrow range of
          // 4.
          range[0] = 8, range[1] = 8, range[2] = 4;
          break;
        case 2:
          range[0] = 4, range[1] = 8, range[2] = 8;
          break;
        case 3:
          range[0] = 8, range[1] = 4, range[2] = 8;
          break;
        case 4:
          // Sixteen levels need 4 bits per pixel, which is why 5 pixels of this type take 3 bytes.
          range[0] = 16, grey = true;
          break;
        case 5:
          range[0] = 256, grey = true;
          break;
        case 6:
          range[0] = range[1] = range[2] = 32;
          break;
        case 7:
          range[0] = range[1] = range[2] = 256;
          break;
        default:
          break;
      }
      int base[3];
      // The base is at most 256 minus the range, so base plus offset stays within a byte: with
      // range 8 the largest value is 248 + 7 = 255. The fitted pixels therefore never wrap around.
      for (int c = 0; c < 3; ++c) base[c] = rnd(257 - range[c]);
      for (int32_t y = by; y < std::min(by + 8, h); ++y) {
        for (int32_t x = bx; x < std::min(bx + 8, w); ++x) {
          // Rows follow each other without padding here, unlike in the image built by BmpImage.
          uint8_t* q = &p.bytes[(size_t(y) * w + x) * 3];
          for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(base[c] + rnd(range[c]));
          // The other two bytes were drawn from bases of their own and are overwritten, since a
          // grey coding has one value per pixel.
          if (grey) q[1] = q[2] = q[0];
        }
      }
    }
  }
  return p;
}

uububffer& Source(const std::string& entry) {
  // One static buffer serves all calls, so the returned reference shows the latest entry only. The
  // buffer is 16 bytes longer than the entry, so Decode has to go by the length it is given and
  // not by the buffer's size.
  static uububffer source;
  source.create(static_cast<int32_t>(entry.size()) + 16);
  std::memcpy(source.Data(), entry.data(), entry.size());
  return source;
}

TEST(CompressedPicture, RoundTripsThroughEveryCoding) {
  struct Case {
    const char* name;
    int32_t w, h;
    std::function<uint8_t(int32_t)> type_of;
  };
  // 72x8 is one row of nine blocks, so block 8 is the one that gets type 9. Width 5 makes rows of
  // 15 bytes padded to 16, and 5 pixels of type 4 end in the middle of a byte.
  const Case cases[] = {
      {"each coding 0-7 and a type 9", 72, 8, [](int32_t b) { return uint8_t(b == 8 ? 9 : b); }},
      {"10x10: 8x8, 2x8, 8x2, 2x2 blocks", 10, 10, [](int32_t b) { return uint8_t(7 - b); }},
      {"5x2: row padding", 5, 2, [](int32_t) { return uint8_t(6); }},
      {"17x9, codings in turn", 17, 9, [](int32_t b) { return uint8_t(b % 8); }},
      {"type 4 with 5 pixels", 5, 1, [](int32_t) { return uint8_t(4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pixels and entry must use the same type_of, because a block whose values spread wider than
    // its coding allows could not come back unchanged.
    const Pixels p = Fitting(c.w, c.h, c.type_of);
    const std::string entry = Compress(p, c.type_of, 0);
    const std::string image = testlib::BmpImage(p);
    uubmp02pls decoder;
    uububffer target;
    // The default decoded size, which is never smaller than the picture; filler shows the
    // row padding is left alone.
    const int32_t size = (c.w + 3) / 4 * 4 * c.h * 3 + 54;
    ASSERT_GE(size, static_cast<int32_t>(image.size()));
    ASSERT_EQ(target.create(size), 0);
    std::memset(target.Data(), 0xEE, size_t(size));
    ASSERT_EQ(decoder.Decode(Source(entry), static_cast<int32_t>(entry.size()), target, 0), 0);
    const size_t stride = (size_t(c.w) * 3 + 3) / 4 * 4;
    EXPECT_EQ(Bytes(target, 54), image.substr(0, 54));
    for (int32_t y = 0; y < c.h; ++y) {
      const std::string row = Bytes(target).substr(54 + y * stride, stride);
      // Pixels and padding are compared apart, because the decoder writes the pixels but must
      // leave the filler in the padding.
      EXPECT_EQ(row.substr(0, c.w * 3), image.substr(54 + y * stride, c.w * 3)) << "row " << y;
      EXPECT_EQ(row.substr(c.w * 3), std::string(stride - c.w * 3, '\xEE')) << "row " << y;
    }
  }
}

TEST(CompressedPicture, DataSizesAndWrapAround) {
  // Type 4 with 5 pixels takes 3 data bytes; one byte fewer is refused.
  const Pixels grey = Fitting(5, 1, [](int32_t) { return uint8_t(4); });
  const std::string four = Compress(grey, [](int32_t) { return uint8_t(4); });
  EXPECT_EQ(four.size(), 70u + 4 + 3);
  uububffer out;
  {
    uubmp02pls d;
    // The missing byte is still there in the source buffer; only the length passed in makes the
    // entry too short.
    EXPECT_EQ(d.Decode(Source(four), int32_t(four.size()) - 1, out, 0), uubmp02pls::kMalformed);
  }
  // Only type-0 blocks: no pixel data at all.
  Pixels flat{20, 12, std::vector<uint8_t>(20 * 12 * 3, 0x42)};
  const std::string zero = Compress(flat, [](int32_t) { return uint8_t(0); });
  // 20x12 pixels make 3 x 2 blocks, and each block has 4 bytes in the tables.
  EXPECT_EQ(zero.size(), 70u + 4 * 6);
  {
    uubmp02pls d;
    ASSERT_EQ(d.Decode(Source(zero), int32_t(zero.size()), out, 0), 0);
    // The first byte of the last pixel: row 11 of 60 bytes each, column 19 * 3 = 57.
    EXPECT_EQ(out.Data()[54 + 11 * 60 + 57], 0x42);
  }
  // Type 1, base (250, 10, 0), e = 0xFF: 250 + 7 wraps to 1.
  std::string one = Compress(Pixels{1, 1, {0, 0, 0}}, [](int32_t) { return uint8_t(1); });
  // With a single block its three base values lie at 71 to 73 and its pixel data starts at 74. The
  // s suffix keeps the zero byte, at which a plain C string would end.
  one.replace(71, 3, "\xFA\x0A\x00"s);
  one[74] = '\xFF';
  {
    uubmp02pls d;
    ASSERT_EQ(d.Decode(Source(one), int32_t(one.size()), out, 0), 0);
    // 0xFF splits into offsets 7, 7 and 3, so the bytes become 250 + 7 = 257, which wraps to 1,
    // then 10 + 7 = 17 and 0 + 3 = 3.
    EXPECT_EQ(Bytes(out).substr(54, 3), "\x01\x11\x03"s);
  }
}

TEST(CompressedPicture, DefaultDecodedSizeAndTheEnlargementBox) {
  // Decoded size 0 with width 5 and height 2: 8 x 2 x 3 + 54 = 102, larger than the 86 bytes
  // of the picture; the target grows to it plus the reserve after the box.
  const auto six = [](int32_t) { return uint8_t(6); };
  const std::string entry = Compress(Fitting(5, 2, six), six);
  uububffer target;
  ASSERT_EQ(target.create(40), 0);
  uubmp02pls d;
  const std::string err =
      Boxes([&] { EXPECT_EQ(d.Decode(Source(entry), int32_t(entry.size()), target, 10), 0); });
  // 102 bytes of decoded size plus the reserve of 10.
  EXPECT_NE(err.find(kDecoderEnlarge + "112)"), std::string::npos) << err;
  EXPECT_EQ(target.Size(), 112);
  // A target large enough is used as it is, without a box.
  uubmp02pls again;
  EXPECT_EQ(
      Boxes([&] { EXPECT_EQ(again.Decode(Source(entry), int32_t(entry.size()), target, 0), 0); }),
      "");
  // The target is not shrunk to the 102 bytes needed.
  EXPECT_EQ(target.Size(), 112);
}

// One archive folder per test: bin/ is the current directory, as in a game folder.
class Archive : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp_.root() / "bin");
    // The folder has to exist before it can become the current directory, which is why the guard
    // is an optional filled here and not a plain member.
    cwd_.emplace(tmp_.root() / "bin");
    Forget();
  }
  void TearDown() override {
    Forget();
    cwd_.reset();
  }
  // The index cache keeps one archive by its name, which other tests use in other folders.
  static void Forget() {
    uububffer b;
    // No such archive is ever written, so the load fails, but it still takes the place of the
    // archive whose index was cached.
    g_uufilelib.Load("forget\\none.bin", b, 0);
  }
  // The stem is relative to the folder's root, not to bin: "imgfrm" is loaded as
  // "..\\imgfrm\\...", "bin/ww" from the current directory.
  void Write(const std::string& stem, const testlib::Files& f) {
    WriteBytes(tmp_.root() / (stem + ".idx"), f.idx);
    WriteBytes(tmp_.root() / (stem + ".lb5"), f.lb5);
  }
  // The result of loading name; the bytes loaded in *out.
  static int Load(const char* name, std::string* out = nullptr, int32_t reserve = 0) {
    // The buffer starts empty and grows to the entry plus the reserve, so with reserve 0 *out is
    // exactly the entry.
    uububffer b;
    const int r = g_uufilelib.Load(name, b, reserve);
    if (out) *out = Bytes(b);
    return r;
  }

  TempFolder tmp_;
  std::optional<CurrentDirectoryGuard> cwd_;
};

TEST_F(Archive, NamesResolveToTheirIndexAndDataFiles) {
  // The same entry name has different contents in the three archives, so the bytes loaded show
  // which one was used. The part before the last backslash names the archive; a name without a
  // folder part goes to ww.
  Write("imgfrm", testlib::Pack({{"x.dat", "parent"}}));
  Write("bin/ww", testlib::Pack({{"x.dat", "ww here"}}));
  Write("bin/imgfrm", testlib::Pack({{"x.dat", "imgfrm here"}}));
  struct Case {
    const char* name;
    const char* expected;
  };
  for (const Case& c :
       {Case{"..\\imgfrm\\x.dat", "parent"}, Case{"x.dat", "ww here"}, Case{"\\x.dat", nullptr},
        Case{"imgfrm\\x.dat", "imgfrm here"}, Case{"..\\IMGFRM\\X.DAT", "parent"}}) {
    SCOPED_TRACE(c.name);
    std::string got;
    if (c.expected) {
      EXPECT_EQ(Load(c.name, &got), 0);
      EXPECT_EQ(got, c.expected);
    } else {
      // Its only backslash leads: the whole name is the entry of ww.
      EXPECT_EQ(Load(c.name), uufilelib::kNoEntry);
    }
  }
  // Here neither file of the archive exists. A data file without its index gives kNoEntry instead,
  // as the next test shows with "c".
  EXPECT_EQ(Load("..\\none\\x.dat"), uufilelib::kNoArchive);
  EXPECT_EQ(Load("..\\imgfrm\\y.dat"), uufilelib::kNoEntry);
}

TEST_F(Archive, TheIndexIsReadOnlyWhenAnotherArchiveIsUsed) {
  Write("a", testlib::Pack({{"one.dat", "11"}, {"two.dat", "22"}}));
  Write("b", testlib::Pack({{"one.dat", "b1"}}));
  std::string got;
  ASSERT_EQ(Load("..\\a\\one.dat", &got), 0);
  // Replaced on disk: the same archive keeps the index it read.
  WriteBytes(tmp_.root() / "a.idx", testlib::IndexFile({{2, 2, "one.dat"}}, 1));
  // Another spelling of the same archive name must not count as another archive, or the new index
  // would be read here.
  EXPECT_EQ(Load("..\\A\\two.dat", &got), 0);
  EXPECT_EQ(got, "22");
  // Another archive in between: read again.
  EXPECT_EQ(Load("..\\b\\one.dat", &got), 0);
  EXPECT_EQ(got, "b1");
  EXPECT_EQ(Load("..\\a\\one.dat", &got), 0);
  EXPECT_EQ(got, "22");
  EXPECT_EQ(Load("..\\a\\two.dat"), uufilelib::kNoEntry);

  // A missing index stays empty until another archive is used.
  WriteBytes(tmp_.root() / "c.lb5", "cc");
  EXPECT_EQ(Load("..\\c\\c.dat"), uufilelib::kNoEntry);
  WriteBytes(tmp_.root() / "c.idx", testlib::IndexFile({{0, 2, "c.dat"}}, 1));
  // The index is on disk by now, but the empty one from the failed read is still in use; loading
  // from "b" displaces it.
  EXPECT_EQ(Load("..\\c\\c.dat"), uufilelib::kNoEntry);
  EXPECT_EQ(Load("..\\b\\one.dat"), 0);
  EXPECT_EQ(Load("..\\c\\c.dat", &got), 0);
  EXPECT_EQ(got, "cc");
}

TEST_F(Archive, TheRequestedNameChoosesTheStoredForm) {
  const auto seven = [](int32_t) { return uint8_t(7); };
  const Pixels p = Fitting(3, 2, seven);
  // The decoded size is given outright: two rows of 9 bytes padded to 12, plus 54, make 78, the
  // size of the whole image.
  const std::string picture = Compress(p, seven, 54 + 2 * 12);
  // "\x9E\x9A" is "ae" with all bits inverted. It is stored under .txt and .dat, so the result
  // shows whether the extension made the loader invert it back.
  Write("lib", testlib::Pack({{"x.bmp", picture},
                              {"a.txt", "\x9E\x9A"},
                              {"r.dat", "\x9E\x9A"},
                              {"abcdefghijk.txt", testlib::Complement("fifteen")},
                              {"n.dat", "next"}}));
  struct Case {
    const char* name;
    std::string expected;
  };
  // Only the extension decides, and only when written wholly in lower or wholly in upper case:
  // "ABCDEFGHIJK.txt" is converted, "a.Txt" is not, though both are found.
  const Case cases[] = {
      {"..\\lib\\x.bmp", testlib::BmpImage(p)},
      {"..\\lib\\X.BMP", testlib::BmpImage(p)},
      // Found without regard to case, but loaded as stored.
      {"..\\lib\\x.Bmp", picture},
      {"..\\lib\\a.txt", "ae"},
      {"..\\lib\\A.TXT", "ae"},
      {"..\\lib\\a.Txt", "\x9E\x9A"},
      {"..\\lib\\r.dat", "\x9E\x9A"},
      {"..\\lib\\ABCDEFGHIJK.txt", "fifteen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string got;
    ASSERT_EQ(Load(c.name, &got), 0);
    EXPECT_EQ(got, c.expected);
  }
  // A target too small grows after the box, with room for the reserve.
  const std::string err = Boxes([] { EXPECT_EQ(Load("..\\lib\\r.dat", nullptr, 5), 0); });
  EXPECT_NE(err.find(kLibEnlarge + "7)"), std::string::npos) << err;
  // Both values belong to the latest load. BytesRead counts the 2 bytes of the entry, without the
  // reserve of 5.
  EXPECT_EQ(g_uufilelib.Grown(), 1);
  EXPECT_EQ(g_uufilelib.BytesRead(), 2);
}

TEST_F(Archive, LoadPartsFillsOneBuffer) {
  Write("exec", testlib::Pack({{"a.txt", testlib::Complement("first ")},
                               {"b.txt", testlib::Complement("second ")},
                               {"c.txt", testlib::Complement("third")},
                               {"big.txt", testlib::Complement(std::string(30, 'z'))}}));
  uububffer buffer;
  ASSERT_EQ(buffer.create(32), 0);
  const auto fill = [&buffer] { std::memset(buffer.Data(), 'x', 32); };
  uulibfile lib;
  fill();
  EXPECT_EQ(lib.LoadParts(buffer, "..\\exec\\a.txt", "..\\exec\\b.txt", "..\\exec\\c.txt"), 0);
  EXPECT_EQ(Bytes(buffer), "first second third"s + std::string(14, '\0'));
  // 6 + 7 + 5 bytes; the remaining 14 of the 32 are zeroed.
  EXPECT_EQ(lib.Bytes(), 18);

  struct Case {
    const char* names[3];
    int result;
    std::string kept;
  };
  // The result is -1 minus the index of the name that failed, whether the entry or the whole
  // archive is missing. An empty name ends the list, so the missing third entry in the last case
  // does no harm.
  const Case cases[] = {
      {{"..\\exec\\none.txt", "..\\exec\\a.txt", nullptr}, -1, ""},
      {{"..\\exec\\a.txt", "..\\none\\b.txt", nullptr}, -2, "first "},
      {{"..\\exec\\a.txt", "..\\exec\\b.txt", "..\\exec\\none.txt"}, -3, "first second "},
      {{"..\\exec\\a.txt", "", "..\\exec\\none.txt"}, 0, "first "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    fill();
    EXPECT_EQ(lib.LoadParts(buffer, c.names[0], c.names[1], c.names[2]), c.result);
    EXPECT_EQ(Bytes(buffer), c.kept + std::string(32 - c.kept.size(), '\0'));
  }
  // An entry larger than the room left: the box, then 10, and only the entries before it.
  fill();
  int result = 0;
  const std::string err = Boxes([&] {
    result = lib.LoadParts(buffer, "..\\exec\\a.txt", "..\\exec\\big.txt", "..\\exec\\c.txt");
  });
  // After "first " there are 26 bytes left for an entry of 30. Unlike uufile::ReadParts, which
  // cuts a file at the end of the buffer, LoadParts takes nothing of it and stops.
  EXPECT_EQ(result, 10);
  EXPECT_NE(err.find(kLibEnlarge + "30)"), std::string::npos) << err;
  EXPECT_EQ(Bytes(buffer), "first "s + std::string(26, '\0'));
  EXPECT_EQ(lib.Bytes(), 6);
}

// A compressed picture entry with its header fields and tables changed by fix.
std::string Broken(const std::function<void(std::string&)>& fix) {
  const auto one = [](int32_t) { return uint8_t(1); };
  // 9x3 pixels make two blocks, with their types at 70 and 71, the base values behind them and the
  // pixel data from 78 on. One byte for each of the 27 pixels makes 105 bytes in all.
  std::string e = Compress(Fitting(9, 3, one), one);
  fix(e);
  return e;
}

void Put32(std::string& s, size_t at, uint32_t v) {
  testbmp::Put32(s, at, v);
}

TEST_F(Archive, MalformedIndexesAndEntriesAreRefused) {
  const std::string good = Broken([](std::string&) {});
  struct Case {
    const char* name;
    std::string idx, lb5;
    int result;
  };
  const auto pair = [](std::vector<testlib::IndexEntry> entries, int32_t count) {
    return testlib::IndexFile(entries, count);
  };
  // Ten bytes follow the picture, so an entry at offset n with size 10 ends exactly at the end of
  // the file and one with size 11 runs past it.
  const std::string lb5 = good + "0123456789";
  // Broken starts from the same pixels each time and the fixes used here keep the length, so n
  // also holds for the changed entries.
  const int32_t n = static_cast<int32_t>(good.size());
  // The sizes sit on the limits: 76 ends inside the tables, which reach to 78. Rows of 27 bytes
  // are padded to 28, so the decoded size must be at least 54 + 3 * 28 = 138, and 137 is refused.
  // With type 7 the second block would need 9 bytes where 3 are left.
  const Case cases[] = {
      {"sound", pair({{0, n, "x.bmp"}}, 1), lb5, 0},
      {"negative size", pair({{0, -1, "x.bmp"}}, 1), lb5, 2},
      {"negative offset", pair({{-4, 8, "x.bmp"}}, 1), lb5, 2},
      {"past the end", pair({{n, 11, "x.bmp"}}, 1), lb5, 2},
      {"huge size", pair({{0, 0x7FFFFFFF, "x.bmp"}}, 1), lb5, 2},
      {"count 581", pair({{0, n, "x.bmp"}}, 581), lb5, 2},
      {"count 580 beyond the file", pair({{0, n, "x.bmp"}}, 580), lb5, 2},
      {"negative count", pair({{0, n, "x.bmp"}}, -1), lb5, 2},
      {"count beyond the file", pair({{0, n, "x.bmp"}}, 2), lb5, 2},
      {"count in a short file", "\x01\x00"s, lb5, 2},
      // Entries may share bytes; one that reaches past the data file spoils only itself.
      {"overlapping entries", pair({{0, n, "x.bmp"}, {n - 1, 5, "y.dat"}}, 2), lb5, 0},
      {"one inside another", pair({{n, 10, "y.dat"}, {0, n, "x.bmp"}, {3, 2, "z"}}, 3), lb5, 0},
      {"a shared tail", pair({{n - 4, 14, "y.dat"}, {0, n, "x.bmp"}}, 2), lb5, 0},
      {"another entry past the end", pair({{n, 11, "y.dat"}, {2, n, "z"}, {0, n, "x.bmp"}}, 3), lb5,
       0},
      {"the same bytes twice", pair({{n, 4, "y.dat"}, {0, n, "x.bmp"}, {0, n, "w.bmp"}}, 3), lb5,
       0},
      {"empty entries anywhere", pair({{0, n, "x.bmp"}, {5, 0, "e"}, {-9, -9, "f"}}, 3), lb5, 0},
      {"a name of 15 bytes before it", pair({{n, 1, "abcdefghijklmno"}, {0, n, "x.bmp"}}, 2), lb5,
       0},
      {"wrong magic", pair({{0, n, "x.bmp"}}, 1), Broken([](std::string& e) { e[0] = '\x89'; }), 2},
      {"width 0", pair({{0, n, "x.bmp"}}, 1), Broken([](std::string& e) { Put32(e, 4, 0); }), 2},
      {"height -3", pair({{0, n, "x.bmp"}}, 1),
       Broken([](std::string& e) { Put32(e, 8, uint32_t(-3)); }), 2},
      {"tables past the entry", pair({{0, 76, "x.bmp"}}, 1), lb5, 2},
      {"width beyond the tables", pair({{0, n, "x.bmp"}}, 1),
       Broken([](std::string& e) { Put32(e, 4, 0x7FFFFFFF); }), 2},
      {"block data past the entry", pair({{0, n - 1, "x.bmp"}}, 1), lb5, 2},
      {"more data by its type", pair({{0, n, "x.bmp"}}, 1),
       Broken([](std::string& e) { e[71] = 7; }), 2},
      {"a type-9 block", pair({{0, n, "x.bmp"}}, 1), Broken([](std::string& e) { e[71] = 9; }), 0},
      {"decoded size too small", pair({{0, n, "x.bmp"}}, 1),
       Broken([](std::string& e) { Put32(e, 12, 54 + 3 * 28 - 1); }), 2},
      {"decoded size negative", pair({{0, n, "x.bmp"}}, 1),
       Broken([](std::string& e) { Put32(e, 12, uint32_t(-5)); }), 2},
      {"decoded size just enough", pair({{0, n, "x.bmp"}}, 1),
       Broken([](std::string& e) { Put32(e, 12, 54 + 3 * 28); }), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(tmp_.root() / "lib.idx", c.idx);
    WriteBytes(tmp_.root() / "lib.lb5", c.lb5);
    // Each round rewrites the same archive name; without this the index cached in the first round
    // would answer for all the others.
    Forget();
    uububffer target;
    // Larger than the 138 or 162 bytes a sound entry decodes to, so the accepted cases show no box
    // either.
    ASSERT_EQ(target.create(200), 0);
    std::memset(target.Data(), 'x', 200);
    int result = -1;
    // Refused before any enlargement, and nothing written.
    EXPECT_EQ(Boxes([&] { result = g_uufilelib.Load("..\\lib\\X.bmp", target, 0); }), "");
    EXPECT_EQ(result, c.result);
    if (c.result != 0) {
      // The filler must be intact, so the checks have to come before the first write to the
      // target.
      EXPECT_EQ(Bytes(target), std::string(200, 'x'));
    }
  }
}

TEST_F(Archive, PicturesLoadFromArchivesAsFromFiles) {
  ASSERT_EQ(uubmp02_global_init(), 0);
  const auto by_block = [](int32_t b) { return uint8_t(b % 8); };
  // 33x17 pixels make 5 x 3 blocks, enough to use each of the codings 0 to 7, with partial blocks
  // at the right and bottom edges.
  const Pixels p = Fitting(33, 17, by_block);
  Write("imgfrm", testlib::Pack({{"pic.bmp", Compress(p, by_block)}}));
  WriteBytes(tmp_.root() / "loose.bmp", testlib::BmpImage(p));
  const auto pixels = [&p](const char* name) {
    uubmp02 bmp;
    std::vector<uint32_t> seen;
    EXPECT_EQ(bmp.Open(name), 0);
    // The outer parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(bmp.Size(), (uupoint{p.w, p.h}));
    for (int32_t y = 0; y < p.h; ++y)
      for (int32_t x = 0; x < p.w; ++x) seen.push_back(bmp.GetPoint(x, y));
    bmp.Close();
    return seen;
  };
  // A global switch: it is 1 while names are looked up in archives and must be 0 again before the
  // loose file is opened and other tests run.
  EVENTBMP = 1;
  const std::vector<uint32_t> packed = pixels("..\\imgfrm\\pic.bmp");
  uubmp02 none;
  // Open returns 1 for a missing entry, and the box gives the name as it was asked for.
  const std::string err = Boxes([&] { EXPECT_EQ(none.Open("..\\imgfrm\\none.bmp"), 1); });
  EXPECT_NE(err.find("ファイルが見つからない..\\imgfrm\\none.bmp"), std::string::npos) << err;
  EVENTBMP = 0;
  EXPECT_EQ(packed, pixels("..\\loose.bmp"));
  uubmp02_global_release();
}

}  // namespace
