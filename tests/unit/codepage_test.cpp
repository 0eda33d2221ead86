#include <gtest/gtest.h>

#include <string>

#include "platform/pf_codepage.h"

using pf::CodePage;

TEST(CodePage, ConvertsToUtf8CharacterByCharacter) {
  struct Case {
    CodePage cp;
    std::string in;
    std::string utf8;
  } cases[] = {
      {CodePage::kBig5, "abc", "abc"},
      // 請插入第２片
      {CodePage::kBig5, "\xbd\xd0\xb4\xa1\xa4J\xb2\xc4\xa2\xb1\xa4\xf9",
       "\xe8\xab\x8b\xe6\x8f\x92\xe5\x85\xa5\xe7\xac\xac\xef\xbc\x92\xe7\x89\x87"},
      // 許功: the trail bytes are backslashes and must not be read as ASCII.
      {CodePage::kBig5, "\xb3\\\xa5\\", "\xe8\xa8\xb1\xe5\x8a\x9f"},
      // エラー
      {CodePage::kShiftJis, "\x83G\x83\x89\x81[", "\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc"},
      // A pair without a mapping is one replacement; the text goes on after it.
      {CodePage::kBig5, "a\xff\xffz", "a\xef\xbf\xbdz"},
      // A lead byte at the end has no trail: one replacement for the one byte.
      {CodePage::kBig5, "ab\xa4", "ab\xef\xbf\xbd"},
      // Big5 has nothing at lead bytes 0x81 to 0x83: the kana pad's Shift-JIS reads there
      // (ガ゛ァ); other unmapped pairs stay replacements.
      {CodePage::kBig5, "\x83K\x81J\x83@", "\xe3\x82\xac\xe3\x82\x9b\xe3\x82\xa1"},
      {CodePage::kBig5, "\x84\x40", "\xef\xbf\xbd"},
      // 0x80 does not start a two-byte character.
      {CodePage::kBig5,
       "\x80"
       "A",
       "\xc2\x80"
       "A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pf::ToUtf8(c.cp, c.in), c.utf8) << c.in;
  }
}

TEST(CodePage, ConvertsFromUtf8WithoutSplittingCharacters) {
  struct Case {
    CodePage cp;
    std::string utf8;
    std::string out;
  } cases[] = {
      {CodePage::kBig5,
       "\xe8\xab\x8b"
       "x",
       "\xbd\xd0x"},
      {CodePage::kShiftJis, "\xe3\x82\xa8", "\x83G"},
      // エ has no Big5 character: one '?'.
      {CodePage::kBig5,
       "a\xe3\x82\xa8"
       "b",
       "a?b"},
      // Half-width katakana are one byte above 0x80 in Shift-JIS, which the system would read
      // as a lead byte: refused.
      {CodePage::kShiftJis, "\xef\xbd\xb1", "?"},
      // Malformed UTF-8: each bad byte is one '?'.
      {CodePage::kBig5,
       "\xe8\xab"
       "z",
       "??z"},
      {CodePage::kBig5, "\xc0\x80", "??"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pf::FromUtf8(c.cp, c.utf8), c.out) << c.utf8;
  }
}

TEST(CodePage, RoundTripsEveryBig5PairItDecodes) {
  int decoded = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      int n = 0;
      char32_t c = pf::DecodeChar(CodePage::kBig5, pair, &n);
      ASSERT_EQ(n, 2);
      if (c == pf::kReplacementChar) continue;
      // Big5 proper starts at 0x84: below, the pairs are Shift-JIS read, never written.
      if (lead <= 0x83) {
        EXPECT_EQ(c, pf::DecodeChar(CodePage::kShiftJis, pair, nullptr));
        continue;
      }
      ++decoded;
      std::string back = pf::EncodeChar(CodePage::kBig5, c);
      // A few code points have two Big5 codes; the way back must still be one pair.
      ASSERT_EQ(back.size(), 2u) << std::hex << lead << " " << trail;
      EXPECT_EQ(pf::DecodeChar(CodePage::kBig5, back, &n), c);
    }
  }
  EXPECT_GT(decoded, 13000);
}

TEST(CodePage, ReadsTextMixingBothCodePagesCharacterByCharacter) {
  // E0 40 reads as 漾 in Shift-JIS and as 觡 in Big5; the others read in one code page only.
  struct Case {
    std::string in;
    CodePage lean;
    std::string utf8;
  } cases[] = {
      // エラー: 發生
      {"\x83G\x83\x89\x81[: \xb5o\xa5\xcd", CodePage::kShiftJis,
       "\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc: \xe7\x99\xbc\xe7\x94\x9f"},
      // The character before decides, else the one after, else the lean.
      {"\x83G\xe0@", CodePage::kBig5, "\xe3\x82\xa8\xe6\xbc\xbe"},
      {"\xe0@\xbd\xd0", CodePage::kShiftJis, "\xe8\xa7\xa1\xe8\xab\x8b"},
      {"\xe0@", CodePage::kBig5, "\xe8\xa7\xa1"},
      {"\xe0@", CodePage::kShiftJis, "\xe6\xbc\xbe"},
      // A one-byte character ends the run: the message does not decide for the text after it.
      {"\x83G \xe0@", CodePage::kBig5, "\xe3\x82\xa8 \xe8\xa7\xa1"},
      {"a\xff\xffz", CodePage::kShiftJis, "a\xef\xbf\xbdz"},
      {"ab\xa4", CodePage::kBig5, "ab\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pf::MixedToUtf8(c.in, c.lean), c.utf8) << c.in;
  }
}
