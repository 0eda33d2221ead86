/*
 * Covers sound from the mixer up to the script words. Most playback tests call MixSound
 * themselves, which moves the playing buffers on. A channel plays a ring of blocks round and round
 * while its own thread refills the blocks behind the play position, so a check on a refill has to
 * wait for that thread. The script tests skip mixing and read the ring right after a line has run.
 * The last test opens an output on a dummy driver and watches its threads. Ring settings, script
 * state and the sound object are global, so tests put them back.
 */
#include "engine/vvsound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/uuini.h"
#include "platform/pf_sound.h"
#include "platform/pf_sync.h"
#include "script/myscript.h"
#include "script/mytext01.h"
#include "tests/unit/script_fixture.h"
#include "tests/unit/temp_folder.h"
#include "tests/wave_file.h"

namespace {

// Block sizes are in bytes, and a sample takes two.
constexpr size_t kBlockSamples = vvStreamBufferBlock::kBlockSize / 2;

void Channel(vvStreamBufferBlock& channel) {
  channel.ThreadLoop();
}

// The first sample of every block.
std::vector<int16_t> BlockHeads(vvStreamBufferBlock& channel) {
  std::vector<int16_t> heads;
  for (int32_t b = 0; b < channel.Blocks(); ++b) {
    heads.push_back(channel.Buffer()->SampleAt(b * kBlockSamples));
  }
  return heads;
}

// Runs the mixer by hand, as the device would.
std::vector<int16_t> Mix(size_t frames) {
  std::vector<int16_t> out(frames);
  pf::MixSound(out.data(), frames);
  return out;
}

// True once done() holds; the channel thread refills on its own time.
bool Eventually(const std::function<bool()>& done) {
  // Waits about five seconds at most, in steps of a millisecond. The last look after the loop
  // covers a refill that came during the final sleep.
  for (int i = 0; i < 5000; ++i) {
    if (done()) return true;
    pf::SleepMs(1);
  }
  return done();
}

// Samples that name their block in the file: every sample of file block j is j + 1.
std::string Numbered(int blocks) {
  std::string s;
  for (int j = 0; j < blocks; ++j) s += testwav::Level(static_cast<int16_t>(j + 1), kBlockSamples);
  return testwav::WaveFile(s);
}

class SoundChannelThreads : public ::testing::Test {
 protected:
  SoundChannelThreads() { EXPECT_EQ(channel_.Create(nullptr, Channel, 5, 0), 0); }
  ~SoundChannelThreads() override { channel_.Destroy(); }

  std::string File(const char* name, const std::string& bytes) {
    const auto path = tmp_.root() / name;
    WriteBytes(path, bytes);
    return path.string();
  }

  TempFolder tmp_;
  vvStreamBufferBlock channel_;
};

}  // namespace

TEST_F(SoundChannelThreads, RefillRunsTwoBlocksBehindPlayback) {
  // Play fills the first four blocks before it returns and leaves the fifth silent, so the ring
  // can be read here without waiting.
  ASSERT_EQ(channel_.Play(File("n.wav", Numbered(40)).c_str()), 0);
  EXPECT_EQ(BlockHeads(channel_), (std::vector<int16_t>{1, 2, 3, 4, 0}));
  // Into block 1: block 4 (1 - 2, round the ring) gets file block 5.
  Mix(kBlockSamples + 1);
  EXPECT_TRUE(Eventually([&] { return BlockHeads(channel_)[4] == 5; }));
  Mix(kBlockSamples);
  EXPECT_TRUE(Eventually([&] { return BlockHeads(channel_)[0] == 6; }));
  EXPECT_EQ(BlockHeads(channel_), (std::vector<int16_t>{6, 2, 3, 4, 5})) << "one block a boundary";
  // Two boundaries in one go, as for a thread woken late: both blocks behind are refilled.
  Mix(2 * kBlockSamples);
  EXPECT_TRUE(Eventually([&] { return BlockHeads(channel_)[2] == 8; }));
  EXPECT_EQ(BlockHeads(channel_), (std::vector<int16_t>{6, 7, 8, 4, 5}));
  // What is mixed is what the blocks hold, in order.
  const std::vector<int16_t> out = Mix(kBlockSamples);
  EXPECT_EQ(out.front(), 5);
  // The mix began one sample into block 4, after 4 blocks and 1 sample, so its last sample is the
  // first of block 0, which by now holds file block 6.
  EXPECT_EQ(out.back(), 6);
}

TEST_F(SoundChannelThreads, StopGivesSilenceAndTheBufferRunsOn) {
  channel_.Reader().SetLoop(1);
  ASSERT_EQ(channel_.Play(File("n.wav", Numbered(2)).c_str()), 0);
  EXPECT_EQ(Mix(4)[0], 1);
  EXPECT_EQ(channel_.Reader().IsSilent(), 0);
  // Stop blanks the ring at once but leaves the buffer running, so the boundaries crossed below
  // still make the thread ask the reader for blocks.
  EXPECT_EQ(channel_.Stop(), 0);
  EXPECT_EQ(BlockHeads(channel_), std::vector<int16_t>(5, 0));
  EXPECT_TRUE(channel_.Buffer()->IsPlaying());
  const std::vector<int16_t> out = Mix(2 * kBlockSamples);
  EXPECT_EQ(out, std::vector<int16_t>(out.size(), 0));
  EXPECT_TRUE(Eventually([&] { return channel_.Reader().IsSilent() == 1; }))
      << "the first silent block from the reader sets the flag";
  EXPECT_EQ(BlockHeads(channel_), std::vector<int16_t>(5, 0));
}

TEST_F(SoundChannelThreads, PlayReplacesWhatPlays) {
  channel_.Reader().SetLoop(1);
  ASSERT_EQ(channel_.Play(File("a.wav", testwav::WaveFile(testwav::Level(100, 50))).c_str()), 0);
  EXPECT_EQ(Mix(kBlockSamples + 10)[0], 100);
  // The loop setting has to change before Play, which already reads the first blocks. A loop left
  // on would put 200 at sample 50 too.
  channel_.Reader().SetLoop(0);
  ASSERT_EQ(channel_.Play(File("b.wav", testwav::WaveFile(testwav::Level(200, 50))).c_str()), 0);
  const std::vector<int16_t> out = Mix(100);
  EXPECT_EQ(out[0], 200) << "from the start of the new file";
  EXPECT_EQ(out[49], 200);
  EXPECT_EQ(out[50], 0) << "played once";
}

// A sound that ended leaves its buffer playing silence, which the mixer counts as nothing
// sounding once the silence fills the ring; a stopped one at once. The next play sounds at once.
TEST_F(SoundChannelThreads, ASoundThatEndedOrStoppedLeavesTheMixSilent) {
  const std::string file = File("n.wav", Numbered(2));
  int16_t none[1];
  channel_.Reader().SetLoop(0);
  ASSERT_EQ(channel_.Play(file.c_str()), 0);
  // Mixing zero frames moves nothing and just asks whether something still sounds.
  EXPECT_TRUE(pf::MixSound(none, 0));
  Mix(kBlockSamples / 2);
  EXPECT_TRUE(pf::MixSound(none, 0)) << "the ring still holds the sound";
  EXPECT_TRUE(Eventually([&] {
    Mix(kBlockSamples / 4);
    return !pf::MixSound(none, 0);
  }));
  EXPECT_TRUE(channel_.Buffer()->IsPlaying());
  channel_.Reader().SetLoop(1);
  ASSERT_EQ(channel_.Play(file.c_str()), 0);
  EXPECT_TRUE(pf::MixSound(none, 0));
  Mix(kBlockSamples / 2);
  EXPECT_EQ(channel_.Stop(), 0);
  EXPECT_FALSE(pf::MixSound(none, 0));
  EXPECT_TRUE(channel_.Buffer()->IsPlaying());
  Mix(3 * kBlockSamples);
  EXPECT_FALSE(pf::MixSound(none, 0)) << "the silence the reader gives keeps it so";
}

// Only channels, rate, block align and bits count: another format tag plays as PCM.
TEST_F(SoundChannelThreads, FormatTagIsNotChecked) {
  testwav::Layout tag;
  tag.tag = 3;
  ASSERT_EQ(channel_.Play(File("t.wav", testwav::WaveFile(testwav::Level(9, 50), tag)).c_str()), 0);
  EXPECT_EQ(Mix(1)[0], 9);
}

// Result 1 stands for a file that is missing or cannot be read as a wave file, 2 for one in
// another sample format. The message appears for a file that is there but is no readable wave
// file; a missing one stays quiet.
TEST_F(SoundChannelThreads, FilesThatDoNotPlay) {
  testwav::Layout stereo;
  stereo.channels = 2;
  testwav::Layout fast;
  fast.rate = 44100;
  testwav::Layout eight;
  eight.bits = 8;
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
    int result;
    bool box;
  } cases[] = {
      {"missing: silent", "", 1, false},
      {"stereo", testwav::WaveFile(testwav::Level(5, 10), stereo), 2, false},
      {"44100 Hz", testwav::WaveFile(testwav::Level(5, 10), fast), 2, false},
      {"8 bits", testwav::WaveFile(testwav::Level(5, 10), eight), 2, false},
      {"not a WAVE file", "RIFF....AVI LIST....", 1, true},
      {"truncated header", testwav::WaveFile(testwav::Level(5, 10)).substr(0, 40), 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path =
        c.bytes.empty() ? (tmp_.root() / "none.wav").string() : File("f.wav", c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(channel_.Play(path.c_str()), c.result);
    const std::string err = testing::internal::GetCapturedStderr();
    // ＰＣＭ形式ファイルではありません, and the file's name.
    EXPECT_EQ(err.find("ＰＣＭ形式ファイルではありません") != std::string::npos, c.box) << err;
    if (c.box) {
      EXPECT_NE(err.find("f.wav"), std::string::npos);
    }
    EXPECT_EQ(Mix(10), std::vector<int16_t>(10, 0));
  }
}

// Each channel's buffer mixes in, the sum held to 16 bits.
TEST(SoundMixer, SumsPlayingBuffersSaturated) {
  pf::SoundBuffer a(8), b(8), stopped(8);
  const int16_t va[] = {30000, -30000, 100, 7};
  const int16_t vb[] = {10000, -10000, -50, 0};
  for (auto [buf, v] : {std::pair{&a, va}, std::pair{&b, vb}, std::pair{&stopped, va}}) {
    void* p1;
    void* p2;
    size_t n1, n2;
    // The eight bytes from offset 4 wrap, so the first two values land in samples 2 and 3 and the
    // last two in 0 and 1. Buffer a then reads 100, 7, 30000, -30000 and b reads -50, 0, 10000,
    // -10000.
    ASSERT_TRUE(buf->Lock(4, 8, &p1, &n1, &p2, &n2));
    EXPECT_EQ(n1, 4u) << "up to the end";
    EXPECT_EQ(n2, 4u) << "then from the start";
    std::memcpy(p1, v, 4);
    std::memcpy(p2, v + 2, 4);
    buf->Unlock();
  }
  a.Play();
  b.Play();
  // 100 - 50 gives 50, while 40000 and -40000 are held to the 16-bit limits. The third buffer was
  // filled but not started, so it adds nothing. Six samples are twelve bytes, which leaves the
  // cursor at 12 - 8 = 4.
  EXPECT_EQ(Mix(6), (std::vector<int16_t>{50, 7, 32767, -32768, 50, 7}));
  EXPECT_EQ(a.PlayCursor(), 4u);
}

TEST(SoundMixer, NotificationsFireWhenPlaybackReachesThem) {
  pf::SoundBuffer buf(16);
  pf::Event at0(false), at8(false), stop(false);
  // Offsets are in bytes, so 8 is the fifth of eight samples. An offset has to lie below the size:
  // 16 is refused, and the list set here stays in force.
  ASSERT_TRUE(buf.SetNotifications({{0, &at0}, {8, &at8}, {pf::kSoundOffsetStop, &stop}}));
  EXPECT_FALSE(buf.SetNotifications({{16, &at0}}));
  buf.Play();
  Mix(1);
  EXPECT_TRUE(at0.Poll()) << "the start of playback reaches offset 0";
  EXPECT_FALSE(at8.Poll());
  Mix(3);
  // Four samples are played and the cursor stands at byte 8, yet the event waits until the sample
  // there is played. The wrap to offset 0 works the same way below.
  EXPECT_FALSE(at8.Poll());
  Mix(1);
  EXPECT_TRUE(at8.Poll());
  Mix(3);
  EXPECT_FALSE(at0.Poll());
  Mix(1);
  EXPECT_TRUE(at0.Poll()) << "again after the loop";
  EXPECT_FALSE(stop.Poll());
  buf.Stop();
  EXPECT_TRUE(stop.Poll());
  Mix(8);
  EXPECT_FALSE(at8.Poll()) << "a stopped buffer does not move";
}

// The settings' ring sizes as start-up corrects them.
TEST(SoundInitThreads, BlockCountsFromTheSettings) {
  // Zero or less gives the channel's default, 12 here and 28 for channel 1. Other values are held
  // to the range 3 to 128.
  const struct {
    int32_t setting, blocks;
  } cases[] = {{0, 12}, {-4, 12}, {500, 128}, {128, 128}, {127, 127},
               {2, 3},  {1, 3},   {3, 3},     {20, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    SOUNDRINGBUFBLOCK03 = c.setting;
    ASSERT_EQ(g_vvsound.Init(nullptr), 0);
    EXPECT_EQ(g_vvsound.Channel(3).Blocks(), c.blocks);
    EXPECT_EQ(SOUNDRINGBUFBLOCK03, c.blocks) << "written back";
    EXPECT_EQ(g_vvsound.Channel(1).Blocks(), 28);
    g_vvsound.Release();
    // Init writes the size it chose back into the setting, so this one returns to 0 for the next
    // round to get the default again.
    SOUNDRINGBUFBLOCK01 = 0;
  }
  SOUNDRINGBUFBLOCK01 = SOUNDRINGBUFBLOCK02 = SOUNDRINGBUFBLOCK03 = SOUNDRINGBUFBLOCK04 = 0;
}

// The four channels released while each plays a looping sound and the mixer runs.
TEST(SoundInitThreads, ReleaseWhileFourChannelsPlay) {
  TempFolder tmp;
  WriteBytes(tmp.root() / "t.wav", testwav::WaveFile(testwav::Level(3, 3000)));
  const std::string path = (tmp.root() / "t.wav").string();
  ASSERT_EQ(g_vvsound.Init(nullptr), 0);
  g_vvsound.PlayVoice(path.c_str(), 1);
  g_vvsound.PlaySe(path.c_str(), 1);
  g_vvsound.PlayMusic(path.c_str(), 1);
  g_vvsound.PlaySe2(path.c_str(), 1);
  EXPECT_EQ(Mix(1)[0], 12);
  std::atomic<bool> done{false};
  std::thread mixer([&] {
    while (!done) Mix(512);
  });
  pf::SleepMs(30);
  // Mixing goes on throughout Release, so the buffers go away while the other thread may be in the
  // middle of a mix. The flag that ends that thread is set afterwards.
  g_vvsound.Release();
  done = true;
  mixer.join();
  EXPECT_EQ(Mix(4), std::vector<int16_t>(4, 0));
  SOUNDRINGBUFBLOCK01 = SOUNDRINGBUFBLOCK02 = SOUNDRINGBUFBLOCK03 = SOUNDRINGBUFBLOCK04 = 0;
}

namespace {

// The sound words on a game folder of four files, each of its own level and 100 samples long.
class SoundWords : public LoadedScript {
 protected:
  // The base class has already made tmp_, so its bin folder can be created here and become the
  // current directory. The files named x differ in level by folder, so the level heard tells where
  // a word looked: 22 for se, 33 for music, 44 for voice.
  SoundWords() : bin_(MakeBin(tmp_.root())) {
    WriteBytes(tmp_.root() / "voice" / "v.mpi", testwav::WaveFile(testwav::Level(11, 100)));
    WriteBytes(tmp_.root() / "se" / "x.wav", testwav::WaveFile(testwav::Level(22, 100)));
    WriteBytes(tmp_.root() / "music" / "x.wav", testwav::WaveFile(testwav::Level(33, 100)));
    WriteBytes(tmp_.root() / "voice" / "x.mpi", testwav::WaveFile(testwav::Level(44, 100)));
    EXPECT_EQ(g_vvsound.Init(nullptr), 0);
  }
  ~SoundWords() override {
    g_vvsound.Release();
    g_myscript = myscript();
    SOUNDRINGBUFBLOCK01 = SOUNDRINGBUFBLOCK02 = SOUNDRINGBUFBLOCK03 = SOUNDRINGBUFBLOCK04 = 0;
  }
  static std::filesystem::path MakeBin(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "bin");
    return root / "bin";
  }
  // The script, in the current directory.
  void LoadHere(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteBytes(tmp_.root() / "bin" / "s.txt", text);
    ASSERT_EQ(g_mytext01.Load("s.txt"), 0);
  }
  static void Exec(int32_t line) {
    g_mytext01.Jump(line);
    g_myscript.ExecLine();
  }
  // Per channel: its first sample and one past the file's length (non-zero when it loops).
  static std::vector<std::pair<int, int>> Listen() {
    // Play fills the ring before it returns, so no mixing is needed. In a file of 100 samples,
    // index 150 lies in the second pass and stays 0 for a sound played once.
    std::vector<std::pair<int, int>> heard;
    for (int c = 1; c <= 4; ++c) {
      pf::SoundBuffer* b = g_vvsound.Channel(c).Buffer();
      heard.emplace_back(b->SampleAt(0), b->SampleAt(150));
    }
    return heard;
  }

  CurrentDirectoryGuard bin_;
};

using Heard = std::vector<std::pair<int, int>>;

}  // namespace

// The words after sound.play are channel, name, loop flag and folder, with 1 for voice, 2 for se
// and 3 for music: "2 x 1 3" loops the music file on channel 2. Without a folder the channel's own
// applies, which for channel 4 is se. A name alone plays on channel 1, and channel 7 plays
// nothing. "voice x 1 2" plays once although "voice x 1" loops.
TEST_F(SoundWords, PlayLines) {
  const struct {
    const char* line;
    Heard heard;  // voice, se, music, se2
  } cases[] = {
      {"sound.play v", {{11, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"sound.play 2 x 1 3", {{0, 0}, {33, 33}, {0, 0}, {0, 0}}},
      {"sound.play 4 x 0 1", {{0, 0}, {0, 0}, {0, 0}, {44, 0}}},
      {"sound.play 1 x 1 2", {{22, 22}, {0, 0}, {0, 0}, {0, 0}}},
      {"sound.play 3 x 1", {{0, 0}, {0, 0}, {33, 33}, {0, 0}}},
      {"sound.play 2 x", {{0, 0}, {22, 0}, {0, 0}, {0, 0}}},
      {"sound.play 4 x 1", {{0, 0}, {0, 0}, {0, 0}, {22, 22}}},
      {"sound.play 1 x 1 7 8", {{44, 44}, {0, 0}, {0, 0}, {0, 0}}},
      {"sound.play 7 x", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"sound.play 7 x 1 3", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"sound.play", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"voice x 1", {{44, 44}, {0, 0}, {0, 0}, {0, 0}}},
      {"voice x 1 2", {{44, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"se x 1", {{0, 0}, {22, 22}, {0, 0}, {0, 0}}},
      {"se2 x", {{0, 0}, {0, 0}, {0, 0}, {22, 0}}},
      {"music x 1", {{0, 0}, {0, 0}, {33, 33}, {0, 0}}},
      {"music x 0", {{0, 0}, {0, 0}, {33, 0}, {0, 0}}},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.line);
  lines.push_back("sound.stop.all");
  LoadHere(lines);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    Exec(static_cast<int32_t>(i));
    EXPECT_EQ(Listen(), cases[i].heard);
    Exec(static_cast<int32_t>(lines.size() - 1));
    EXPECT_EQ(Listen(), Heard(4, {0, 0}));
  }
}

// When a name follows, the number picks the channel; a lone argument stops channel 1 even when it
// is 9. Channel 7 and a bare sound.stop leave the four sounds alone.
TEST_F(SoundWords, StopLines) {
  const Heard all = {{44, 44}, {22, 22}, {33, 33}, {22, 22}};
  const struct {
    const char* line;
    std::vector<int> stopped;  // channels 1 to 4
  } cases[] = {
      {"sound.stop 9", {1}},      {"sound.stop 3 x", {3}},
      {"sound.stop 1 x", {1}},    {"sound.stop 2 x", {2}},
      {"sound.stop 4 x 0", {4}},  {"sound.stop 7 x", {}},
      {"sound.stop", {}},         {"sound.stop.all", {1, 2, 3, 4}},
      {"sound.stop0102", {1, 2}}, {"sound.other", {}},
      {"voice.stop", {1}},        {"se.stop", {2}},
      {"se2.stop", {4}},          {"music.stop", {3}},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.line);
  // The four play lines follow the stop lines, from index 14 on. They run again before each row,
  // so the channels one row stopped sound again for the next.
  const int32_t first = static_cast<int32_t>(lines.size());
  for (const char* l : {"voice x 1", "se x 1", "music x 1", "se2 x 1"}) lines.push_back(l);
  LoadHere(lines);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    for (int32_t l = first; l < first + 4; ++l) Exec(l);
    ASSERT_EQ(Listen(), all);
    Exec(static_cast<int32_t>(i));
    Heard expected = all;
    for (int c : cases[i].stopped) expected[c - 1] = {0, 0};
    EXPECT_EQ(Listen(), expected);
  }
}

// "music" drops the underscore of a name unless "music.high 1" came first; "music.off" holds.
TEST_F(SoundWords, MusicHighAndOff) {
  WriteBytes(tmp_.root() / "music" / "_x.wav", testwav::WaveFile(testwav::Level(55, 100)));
  LoadHere({"music _x 1", "music.high 1", "music.off", "music.stop", "music x 1"});
  Exec(0);
  // Channel 3 is at index 2. Level 33 comes from x.wav, the name without its underscore; once
  // music.high 1 has run, the same line finds _x.wav and gives 55.
  EXPECT_EQ(Listen()[2], std::make_pair(33, 33));
  Exec(1);
  Exec(0);
  EXPECT_EQ(Listen()[2], std::make_pair(55, 55));
  Exec(2);
  Exec(4);
  EXPECT_EQ(Listen()[2], std::make_pair(55, 55)) << "music.off does not stop what plays";
  Exec(3);
  EXPECT_EQ(Listen()[2], std::make_pair(0, 0)) << "music.stop still works";
  Exec(4);
  EXPECT_EQ(Listen()[2], std::make_pair(0, 0));
}

namespace {

// The threads SDL runs for an open audio device.
int AudioDeviceThreads() {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    // A thread may end between the listing and this read; then no name comes and it is not
    // counted.
    if (std::getline(comm, name) && name.starts_with("SDLAudio")) ++n;
  }
  return n;
}

// Whether done() holds before the device has pulled frames more than it had (0: any number, as
// while it rests).
bool WithinFrames(uint64_t frames, const std::function<bool()>& done) {
  // The limit counts frames the device has taken, not time, so a slow machine gets as long as it
  // needs within the loop's bound. A resting device takes none, so for 0 the limit is out of reach
  // and the 20000 steps of a millisecond end the wait.
  const uint64_t until = frames ? pf::SoundFramesPulled() + frames : UINT64_MAX;
  for (int i = 0; i < 20000 && !done(); ++i) {
    if (pf::SoundFramesPulled() >= until) return done();
    pf::SleepMs(1);
  }
  return done();
}

void Write(pf::SoundBuffer& buf, int16_t value) {
  void* p1;
  void* p2;
  size_t n1, n2;
  ASSERT_TRUE(buf.Lock(0, buf.Size(), &p1, &n1, &p2, &n2));
  std::vector<int16_t> v(n1 / 2, value);
  std::memcpy(p1, v.data(), n1);
  buf.Unlock();
}

}  // namespace

// With nothing but silence to play, the device closes, so that no audio thread wakes while the
// game idles; a sound, played or written into a playing buffer, opens it again.
TEST(SoundOutput, TheDeviceRestsWhileNothingSounds) {
  constexpr size_t kRest = 4096;
  // The dummy driver needs no sound card. The driver and the rest length are set before the output
  // opens.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pf::SetSoundRestFrames(kRest);
  ASSERT_TRUE(pf::OpenSoundOutput());
  const auto resting = [] { return AudioDeviceThreads() == 0; };
  const auto open = [] { return AudioDeviceThreads() > 0; };
  EXPECT_TRUE(WithinFrames(4 * kRest, resting)) << "nothing played: the device rests";
  pf::SoundBuffer buf(8192);
  Write(buf, 5);
  buf.Play();
  EXPECT_TRUE(WithinFrames(0, [&] { return buf.PlayCursor() != 0; })) << "played: it opens";
  EXPECT_TRUE(open());
  EXPECT_FALSE(WithinFrames(4 * kRest, resting)) << "a sound plays on: the device stays open";
  Write(buf, 0);
  // The buffer is marked once its zeros are in and goes on playing, so the later write of 7 has to
  // bring the device back without another Play.
  buf.MarkSilent();
  EXPECT_TRUE(WithinFrames(4 * kRest, resting)) << "only silence plays: it rests";
  EXPECT_TRUE(buf.IsPlaying());
  Write(buf, 7);
  EXPECT_TRUE(WithinFrames(0, open)) << "a sound written into the playing buffer opens it";
  pf::CloseSoundOutput();
  EXPECT_FALSE(pf::SoundOutputRunning());
  unsetenv("SDL_AUDIODRIVER");
}
