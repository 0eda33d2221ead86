/*
 * Writes small WAVE files built in memory to a temporary folder, plays them through the reader,
 * and checks the samples, result codes and silence state that come back. Playback follows one
 * order throughout: options, OpenForPlay, ReadHeader, Rewind, then repeated Fill calls, with the
 * reader queried after a fill. Blocks are pre-set to a marker before a fill, so samples written as
 * zero can be told from samples left untouched. Expected values depend on the five-sample data not
 * dividing the eight-sample block evenly.
 */
#include "engine/vvwavreader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/temp_folder.h"
#include "tests/wave_file.h"

namespace {

using testwav::Chunk;
using testwav::Layout;
using testwav::Samples;
using testwav::WaveFile;

// What a Fill leaves alone keeps this value.
constexpr int16_t M = 0x7777;
// Fill takes its length in bytes, so a whole block is passed as kBlock * 2 = 16.
constexpr size_t kBlock = 8;  // samples per test block

// Keeps the commas of a sample list inside parentheses; a bare braced vector would be split into
// several arguments by the EXPECT_EQ macro.
std::vector<int16_t> Row(std::initializer_list<int16_t> v) {
  return v;
}

// Ten bytes of data. A loop starts its second block at sample 4, because the first block used 5 +
// 3 samples.
const std::string kFive = Samples({1, 2, 3, 4, 5});

struct Played {
  // Stays -1 when the file does not open, which sets that apart from the ReadHeader results 0, 1
  // and 2.
  int header = -1;
  vvwavformat format;
  std::vector<std::vector<int16_t>> blocks;
  // One entry per block, taken right after its fill. The block holding the last samples still
  // gives 0; the first block wholly past the end gives 1.
  std::vector<int> silent;
};

// Opens the file as a channel does and fills blocks of kBlock samples, each pre-set to M.
Played Play(const std::filesystem::path& path, int loop, int blocks) {
  vvwavreader reader;
  Played p;
  reader.SetLoop(loop);
  if (reader.OpenForPlay(path.string().c_str()) != 0) return p;
  p.header = reader.ReadHeader(&p.format);
  // A refused header returns with no blocks, so the failing cases expect empty lists.
  if (p.header != 0) return p;
  reader.Rewind();
  for (int b = 0; b < blocks; ++b) {
    std::vector<int16_t> block(kBlock, M);
    reader.Fill(reinterpret_cast<uint8_t*>(block.data()), kBlock * 2, false);
    p.blocks.push_back(block);
    p.silent.push_back(reader.IsSilent());
  }
  return p;
}

}  // namespace

TEST(WaveReader, FilesMadeInCode) {
  // A one-shot sound's last block: five samples, then zeros up to the block's end.
  const std::vector<int16_t> data = {1, 2, 3, 4, 5, 0, 0, 0};
  const std::vector<int16_t> zero(kBlock, 0);
  // Expected once enough silent blocks have been written: Fill then leaves the buffer as it was.
  const std::vector<int16_t> kept(kBlock, M);
  Layout fmt18;
  fmt18.fmt_size = 18;
  Layout list;
  list.before_data = Chunk("LIST", "INFOabcd");
  Layout odd;
  // Skipped by its size alone: the next chunk follows without a pad byte.
  odd.before_data = Chunk("junk", "abc");
  Layout longer;
  // The chunk claims 10000 bytes while ten follow; playback has to end, or loop, at the real end
  // of the file.
  longer.data_size = 10000;
  Layout no_data;
  // An empty LIST chunk puts "data" at byte 12 + 24 + 8 = 44, so cutting the file to 44 bytes
  // leaves whole chunks but no data chunk.
  no_data.before_data = Chunk("LIST", "");
  Layout short_fmt;
  // Drops the last two of the sixteen bytes, the bits per sample.
  short_fmt.fmt_size = 14;
  Layout past_end;
  // Claims a 255-byte body, though only the 18 bytes of the data chunk follow. The explicit length
  // 8 keeps the zero bytes, at which a plain C string would end.
  past_end.before_data = std::string("LIST\xff\x00\x00\x00", 8);
  Layout riff;
  riff.riff = "RIFX";
  Layout stereo;
  stereo.channels = 2;
  Layout fast;
  fast.rate = 44100;
  const struct {
    const char* what;
    std::string file;
    int loop;
    // 0 is a header that was read, 1 a file too short for the 12-byte RIFF header, 2 the other
    // refusals in the table.
    int header;
    std::vector<std::vector<int16_t>> blocks;
    std::vector<int> silent;
  } cases[] = {
      {"one-shot shorter than a block",
       WaveFile(kFive),
       0,
       0,
       {data, zero, zero, zero, kept},
       {0, 1, 1, 1, 1}},
      {"18-byte format chunk", WaveFile(kFive, fmt18), 0, 0, {data, zero}, {0, 1}},
      {"LIST chunk before the data", WaveFile(kFive, list), 0, 0, {data, zero}, {0, 1}},
      {"odd chunk, no pad byte", WaveFile(kFive, odd), 0, 0, {data, zero}, {0, 1}},
      {"loop shorter than a block",
       WaveFile(kFive),
       1,
       0,
       {Row({1, 2, 3, 4, 5, 1, 2, 3}), Row({4, 5, 1, 2, 3, 4, 5, 1}),
        Row({2, 3, 4, 5, 1, 2, 3, 4})},
       {0, 0, 0}},
      {"one-shot of exactly one block",
       WaveFile(Samples({1, 2, 3, 4, 5, 6, 7, 8})),
       0,
       0,
       {Row({1, 2, 3, 4, 5, 6, 7, 8}), zero},
       {0, 1}},
      {"empty looping data ends at once", WaveFile(""), 1, 0, {zero, zero}, {1, 1}},
      {"empty one-shot data", WaveFile(""), 0, 0, {zero, zero}, {1, 1}},
      {"data chunk longer than the file: cut", WaveFile(kFive, longer), 0, 0, {data, zero}, {0, 1}},
      {"looping data longer than the file",
       WaveFile(kFive, longer),
       1,
       0,
       {Row({1, 2, 3, 4, 5, 1, 2, 3})},
       {0}},
      {"no data chunk", WaveFile(kFive, no_data).substr(0, 44), 0, 2, {}, {}},
      {"format chunk under 16 bytes", WaveFile(kFive, short_fmt), 0, 2, {}, {}},
      {"chunk running past the end", WaveFile(kFive, past_end), 0, 2, {}, {}},
      {"not RIFF", WaveFile(kFive, riff), 0, 2, {}, {}},
      {"shorter than a header", WaveFile(kFive).substr(0, 30), 0, 2, {}, {}},
      {"shorter than the RIFF header", WaveFile(kFive).substr(0, 10), 0, 1, {}, {}},
      {"stereo: read, refused by the channel", WaveFile(kFive, stereo), 0, 0, {}, {}},
      {"44100 Hz: read, refused by the channel", WaveFile(kFive, fast), 0, 0, {}, {}},
  };
  TempFolder tmp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = tmp.root() / "t.wav";
    WriteBytes(path, c.file);
    // The expected list sets how many fills are made; a case with none checks the header alone.
    const Played p = Play(path, c.loop, static_cast<int>(c.blocks.size()));
    EXPECT_EQ(p.header, c.header);
    EXPECT_EQ(p.blocks, c.blocks);
    EXPECT_EQ(p.silent, c.silent);
  }
}

TEST(WaveReader, HeaderReportsTheFormat) {
  TempFolder tmp;
  Layout stereo;
  stereo.channels = 2;
  stereo.rate = 44100;
  WriteBytes(tmp.root() / "t.wav", WaveFile(kFive, stereo));
  const Played p = Play(tmp.root() / "t.wav", 0, 0);
  ASSERT_EQ(p.header, 0);
  // Channels, rate, bytes per sample frame (2 * 16 / 8 = 4), bits per sample.
  EXPECT_EQ(p.format, (vvwavformat{2, 44100, 4, 16}));
}

TEST(WaveReader, MissingFileDoesNotOpen) {
  vvwavreader reader;
  EXPECT_EQ(reader.OpenForPlay("no\\such.wav"), 1);
}

TEST(WaveReader, StopRequestGivesZerosFromTheNextBlock) {
  TempFolder tmp;
  WriteBytes(tmp.root() / "t.wav", WaveFile(kFive));
  vvwavreader reader;
  reader.SetLoop(1);
  ASSERT_EQ(reader.OpenForPlay((tmp.root() / "t.wav").string().c_str()), 0);
  // The format may be null when only the result matters.
  ASSERT_EQ(reader.ReadHeader(nullptr), 0);
  reader.Rewind();
  std::vector<int16_t> block(kBlock, M);
  reader.Fill(reinterpret_cast<uint8_t*>(block.data()), kBlock * 2, false);
  EXPECT_EQ(block, Row({1, 2, 3, 4, 5, 1, 2, 3}));
  EXPECT_EQ(reader.IsSilent(), 0);
  // Without the stop, the loop would go on with 4, 5, 1, 2.
  reader.RequestStop();
  block.assign(kBlock, M);
  reader.Fill(reinterpret_cast<uint8_t*>(block.data()), kBlock * 2, false);
  EXPECT_EQ(block, std::vector<int16_t>(kBlock, 0));
  EXPECT_EQ(reader.IsSilent(), 1);
}

// The two parts of a block that wraps round the buffer's end count as one silent block.
TEST(WaveReader, SilentBlocksCountWholeBlocks) {
  TempFolder tmp;
  WriteBytes(tmp.root() / "t.wav", WaveFile(kFive));
  vvwavreader reader;
  // A limit of 1 gives two zeroed blocks after the sound's end before Fill leaves the buffer
  // alone.
  reader.SetSilentBlockLimit(1);
  ASSERT_EQ(reader.OpenForPlay((tmp.root() / "t.wav").string().c_str()), 0);
  ASSERT_EQ(reader.ReadHeader(nullptr), 0);
  reader.Rewind();
  std::vector<int16_t> block(kBlock, M);
  // Taken once and used after each assign, so the block must keep its size; growing it could move
  // the storage.
  auto* bytes = reinterpret_cast<uint8_t*>(block.data());
  reader.Fill(bytes, kBlock * 2, false);  // the data, then the end
  for (int i = 0; i < 2; ++i) {
    block.assign(kBlock, M);
    reader.Fill(bytes, 8, false);
    // The true flag marks the second part of the same block. If both halves counted, the limit
    // would be used up in the first pass and the second would still show M.
    reader.Fill(bytes + 8, 8, true);
    EXPECT_EQ(block, std::vector<int16_t>(kBlock, 0)) << i;
  }
  block.assign(kBlock, M);
  reader.Fill(bytes, 8, false);
  reader.Fill(bytes + 8, 8, true);
  EXPECT_EQ(std::vector<int16_t>(block.begin(), block.begin() + 4), std::vector<int16_t>(4, M))
      << "after as many whole blocks as with one part, the block is left alone";
}

// A file cut short while it plays: the rest of the block is silence and the sound ends, so no
// old sound stays in the buffer.
TEST(WaveReader, FailedReadZeroFillsAndEnds) {
  TempFolder tmp;
  const auto path = tmp.root() / "t.wav";
  WriteBytes(path, WaveFile(testwav::Level(9, 20)));
  vvwavreader reader;
  ASSERT_EQ(reader.OpenForPlay(path.string().c_str()), 0);
  ASSERT_EQ(reader.ReadHeader(nullptr), 0);
  reader.Rewind();
  // Leaves the 44 header bytes and three of the twenty samples, after the header has already been
  // read. The short read discards even those three: the whole block is expected to be zero.
  std::filesystem::resize_file(path, 44 + 2 * 3);
  std::vector<int16_t> block(kBlock, M);
  reader.Fill(reinterpret_cast<uint8_t*>(block.data()), kBlock * 2, false);
  EXPECT_EQ(block, std::vector<int16_t>(kBlock, 0));
  block.assign(kBlock, M);
  reader.Fill(reinterpret_cast<uint8_t*>(block.data()), kBlock * 2, false);
  EXPECT_EQ(block, std::vector<int16_t>(kBlock, 0));
  EXPECT_EQ(reader.IsSilent(), 1);
}

// The reader holds silence, and the sound output may rest, only once the sound has ended and
// its silence has filled the ring: never while a looping sound plays, nor through zeros inside
// a sound, which more sound follows.
TEST(WaveReader, HoldsSilenceOnlyOnceTheEndsSilenceFillsTheRing) {
  TempFolder tmp;
  const struct {
    const char* what;
    std::string samples;
    int loop;
    int stop_after;     // fills; 0: none
    // With a limit of 2, the third silent block is the first to hold. Played once, fill 1 has the
    // data and fills 2 to 4 are silent, so the first 1 is at fill 4; stopped after fill 2, it is
    // at fill 5.
    const char* holds;  // after each fill
  } cases[] = {
      {"played once", kFive, 0, 0, "000111"},
      {"zeros inside", testwav::Level(0, 4 * kBlock) + testwav::Level(4, kBlock), 0, 0,
       "0000000111"},
      {"looping", kFive, 1, 0, "000000"},
      {"looping, stopped", kFive, 1, 2, "0000111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(tmp.root() / "t.wav", WaveFile(c.samples));
    vvwavreader reader;
    reader.SetSilentBlockLimit(2);
    reader.SetLoop(c.loop);
    ASSERT_EQ(reader.OpenForPlay((tmp.root() / "t.wav").string().c_str()), 0);
    ASSERT_EQ(reader.ReadHeader(nullptr), 0);
    reader.Rewind();
    std::string holds;
    // Counts from 1, so a stop_after of 0 never matches.
    for (size_t f = 1; f <= std::strlen(c.holds); ++f) {
      std::vector<int16_t> block(kBlock, M);
      reader.Fill(reinterpret_cast<uint8_t*>(block.data()), kBlock * 2, false);
      holds += reader.HoldsSilence() ? '1' : '0';
      // Comes after the fill and its check, so the stop first shows in the next block.
      if (static_cast<int>(f) == c.stop_after) reader.RequestStop();
    }
    EXPECT_EQ(holds, c.holds);
  }
}
