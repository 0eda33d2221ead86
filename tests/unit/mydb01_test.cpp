// The text database on files of a temporary folder: the index, the field tests, reads, searches,
// writes and the conversion.
#include "script/mydb01.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "script_fixture.h"

namespace {

// Fixture for the database tests: tmp_ holds the files and db_ is a new object for each test. The
// variables s7, s8 and d1 to d8 live in the global g_myparameter, which writes read from and
// splits write to, so a test sets them before it relies on their values.
class Db01 : public LoadedScript {
 protected:
  // A database on these bytes, opened and indexed.
  void Make(const std::string& bytes) {
    WriteBytes(tmp_.root() / "db01.txt", bytes);
    // A fatal assertion leaves only the function it stands in. When opening or indexing fails here
    // the calling test runs on, so the first failure reported is the one to look at.
    ASSERT_EQ(db_.Open(), 0);
    ASSERT_EQ(db_.FileRecordAnalize(), 0);
  }
  std::string File(const char* name = "db01.txt") { return ReadBytes(tmp_.root() / name); }
  static void SetText(const char* name, const char* text) {
    // SetString takes no name and acts on the variable that Find selected last, so the two calls
    // must stay together and in this order.
    ASSERT_EQ(g_myparameter.Find(name), 1);
    g_myparameter.SetString(text, 0);
  }
  static std::string Text(const char* name) {
    EXPECT_EQ(g_myparameter.Find(name), 1);
    return g_myparameter.GetString(0);
  }
  static void SetNumbers(const std::vector<int32_t>& d) {
    for (size_t i = 0; i < d.size(); ++i) {
      ASSERT_EQ(g_myparameter.Find(("d" + std::to_string(i + 1)).c_str()), 1);
      g_myparameter.SetInt(d[i], 0);
    }
  }
  // Returns d1 to d8 in order, d1 at index 0, to be compared with the list given to SetNumbers.
  static std::vector<int32_t> Numbers() {
    std::vector<int32_t> d;
    for (int i = 1; i <= 8; ++i) d.push_back(Int(("d" + std::to_string(i)).c_str()));
    return d;
  }
  // The records in reading order from the current one.
  std::vector<std::string> ReadAll() {
    // Each record is copied into a string of its own before the next read. The loop ends at the
    // first result other than 0, so it leaves the database past its last record in the reading
    // direction.
    std::vector<std::string> got;
    while (db_.ReadOneRecord() == 0) got.emplace_back(db_.GetRecord());
    return got;
  }

  mydb01 db_;
};

// Each record has ten one-character fields and nine commas, 19 bytes, plus CR LF, so the records
// start at 0, 21 and 42. Field 2 is "x" in the first and third, and only the second has a 5, in
// d8; the search tests count on this.
const char kThree[] = "a,x,1,0,0,0,0,0,0,0\r\nb,y,2,0,0,0,0,0,0,5\r\nc,x,3,0,0,0,0,0,0,0\r\n";

}  // namespace

TEST_F(Db01, IndexCountsRecordsFromTheStartOfTheFile) {
  // Offsets are byte positions of the line starts. In the first row "a" and its line end fill
  // bytes 0 to 2, so "bb" starts at 3 and "c" at 7. In the last row the LF at byte 1 belongs to
  // the lead byte before it, so the first line runs on to the LF at byte 5 and the next starts at
  // 6.
  const struct {
    std::string bytes;
    std::vector<int32_t> offsets;
  } cases[] = {
      {"a\r\nbb\r\nc\r\n", {0, 3, 7}},
      {"a\r\nbb\r\nc", {0, 3, 7}},  // a last line without line end is a record
      {"", {}},
      {"\r\n", {0}},
      {"a\nb\r\n", {0, 2}},
      // The byte after a lead byte is never a line end.
      {"\xa4\n,x\r\nb", {0, 6}},
  };
  for (const auto& c : cases) {
    // The same object serves every row, so the file of the row before is closed before its bytes
    // are replaced. On the first pass this closes a database that was never opened.
    db_.Close();
    Make(c.bytes);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < db_.GetRecordCount(); ++i) got.push_back(db_.GetOffset(i));
    EXPECT_EQ(got, c.offsets) << c.bytes;
  }
  // Indexing again after a read still counts from the start.
  db_.Close();
  Make(kThree);
  ASSERT_EQ(db_.ReadOneRecord(), 0);
  ASSERT_EQ(db_.FileRecordAnalize(), 0);
  EXPECT_EQ(db_.GetRecordCount(), 3);
  EXPECT_EQ(db_.GetOffset(1), 21);
  db_.SeekTop();
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"a,x,1,0,0,0,0,0,0,0", "b,y,2,0,0,0,0,0,0,5",
                                                 "c,x,3,0,0,0,0,0,0,0"}));
  EXPECT_EQ(db_.GetEndOfFile(), 1);
}

TEST_F(Db01, MoreRecordsThanTheFirstCellsGrowTheIndex) {
  std::string bytes;
  // Every record ends in a comma, so d8 is an empty field and the zeros are d1 to d7.
  for (int i = 0; i < 2500; ++i) bytes += "n" + std::to_string(i) + ",s,0,0,0,0,0,0,0," + "\r\n";
  Make(bytes);
  EXPECT_EQ(db_.GetRecordCount(), 2500);
  // Finding the very last name shows that the offsets stored after the growth lead to the right
  // lines. The count below is 2500 and not 17500: a record with seven zeros counts once.
  EXPECT_EQ(db_.SearchRead2("n2499", "s", false), 0);
  EXPECT_EQ(db_.SearchReadIDMaxCheck(0), 2500);
}

TEST_F(Db01, FieldTestsAreExact) {
  // MatchFirst compares field 1 and MatchNamePair compares field 2 alone, despite its name. Both
  // want the whole field up to its comma, so in the last row "abc" has no complete field 1, and
  // its missing field 2 is not taken for an empty text.
  const struct {
    const char* record;
    const char* a;
    bool first;
    const char* b;
    bool pair;
  } cases[] = {
      {"abc,def,1", "abc", true, "def", true},
      {"abc,def,1", "ab", false, "de", false},  // a prefix is not the field
      {"abc,def,1", "abcd", false, "defg", false},
      {"abc,def", "abc", true, "def", false},  // field 2 needs its closing comma
      {",,1", "", true, "", true},
      {"\xa4\x48,\xa4\x75,1", "\xa4\x48", true, "\xa4\x75", true},
      {"abc", "abc", false, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mydb01::MatchFirst(c.record, c.a), c.first) << c.record << " / " << c.a;
    EXPECT_EQ(mydb01::MatchNamePair(c.record, c.b), c.pair) << c.record << " / " << c.b;
  }
}

TEST_F(Db01, NumberTestsOfOneIdAndOfEightIds) {
  // With the last flag false, zeros in the id list are skipped; with it true, an id of 0 is
  // compared like any other. The place in the list does not matter: the 9 at index 3 of "several"
  // matches the 9 in d7 of its record.
  const int32_t five[8] = {5, 0, 0, 0, 0, 0, 0, 0};
  const int32_t none[8] = {};
  const int32_t several[8] = {0, 7, 0, 9, 0, 0, 0, 0};
  // This array has one element, so its row must pass a count of 1; a larger count would read past
  // its end.
  const int32_t minus[1] = {-5};
  const struct {
    const char* record;
    const int32_t* ids;
    int32_t n;
    bool any;
    bool match;
  } cases[] = {
      {"a,5,0,0,0,0,0,0,0,5", five, 8, false, true},   // d8
      {"a,5,0,0,0,0,0,0,0,0", five, 8, false, false},  // never the text field s8
      {"a,b,0,0,0,0,0,0,0,0", none, 8, false, false},  // ids of 0 match nothing
      {"a,b,1,2,3,4,5,6,9,8", several, 8, false, true},
      {"a,b,0,0,0,0,0,0,0,0", five, 1, true, false},
      {"a,b,1,1,1,1,1,1,1,0", none, 1, true, true},  // the single id 0 matches a 0
      {"a,b, -5,0", five, 1, true, false},
      {"a,b, -5,0", minus, 1, true, true},  // blanks and a sign
      {"a,b,1,1", none, 1, true, false},    // missing fields are no 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mydb01::MatchIdSet(c.record, c.ids, c.n, c.any), c.match) << c.record;
  }
}

TEST_F(Db01, SearchesInBothDirectionsAndNextContinues) {
  Make(kThree);
  // With false the search starts over at the end where reading begins; with true it goes on after
  // the record found last. The text is compared with field 2, so "x" gives the first record, then
  // the third, then -1.
  EXPECT_EQ(db_.SearchRead("x", false), 0);
  EXPECT_STREQ(db_.GetRecord(), "a,x,1,0,0,0,0,0,0,0");
  EXPECT_EQ(db_.SearchRead("x", true), 0);
  EXPECT_STREQ(db_.GetRecord(), "c,x,3,0,0,0,0,0,0,0");
  EXPECT_EQ(db_.SearchRead("x", true), -1);
  EXPECT_EQ(db_.GetEndOfFile(), 1);

  // In reverse a new search begins at the last record and goes up, so the same two records come in
  // the opposite order.
  db_.SetReverse(1);
  EXPECT_EQ(db_.SearchRead("x", false), 0);
  EXPECT_STREQ(db_.GetRecord(), "c,x,3,0,0,0,0,0,0,0");
  EXPECT_EQ(db_.SearchRead("x", true), 0);
  EXPECT_STREQ(db_.GetRecord(), "a,x,1,0,0,0,0,0,0,0");
  EXPECT_EQ(db_.SearchRead("x", true), -1);

  db_.SetReverse(0);
  EXPECT_EQ(db_.SearchRead2("b", "y", false), 0);
  // Both fields must match in one record: "b" is in the second, "x" in the first and third, so
  // nothing is found.
  EXPECT_EQ(db_.SearchRead2("b", "x", false), -1);
  // The record "a,x" matches both texts and is passed over, and "b,y" matches neither. "c,x"
  // matches on field 2 alone and is the one found.
  EXPECT_EQ(db_.SearchRead2XOR1("a", "x", false), 0);
  EXPECT_STREQ(db_.GetRecord(), "c,x,3,0,0,0,0,0,0,0");
  EXPECT_EQ(db_.SearchReadID(0, false), 0);  // the first record with a 0
  EXPECT_STREQ(db_.GetRecord(), "a,x,1,0,0,0,0,0,0,0");
  const int32_t five[8] = {5, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(db_.SearchReadID02OR(five, false), 0);
  EXPECT_STREQ(db_.GetRecord(), "b,y,2,0,0,0,0,0,0,5");
  EXPECT_EQ(db_.SearchReadIDMaxCheck(0), 3);
  EXPECT_EQ(db_.SearchReadIDMaxCheck02OR(five), 1);
  // Counting reads through the records and leaves the position at 3, one past the last index, not
  // at the record found before.
  EXPECT_EQ(db_.GetCurrent(), 3);
}

TEST_F(Db01, ReadsFromOutsideTheIndexEndTheFile) {
  Make("");
  db_.SeekLast();  // -1 on an empty index
  EXPECT_EQ(db_.ReadOneRecord(), -1);
  EXPECT_EQ(db_.GetEndOfFile(), 1);
  EXPECT_EQ(db_.SearchRead("x", true), -1);
  db_.Close();
  Make(kThree);
  // Read to the end, then turn the direction: the next read starts outside the index.
  db_.SeekLast();
  // Reading the last record, index 2, moves the position to 3. Turning the direction does not move
  // it back, so the reverse read starts at 3, outside 0 to 2, and fails until a seek sets the
  // position again.
  ASSERT_EQ(db_.ReadOneRecord(), 0);
  db_.SetReverse(1);
  EXPECT_EQ(db_.ReadOneRecord(), -1);
  EXPECT_EQ(db_.GetEndOfFile(), 1);
  EXPECT_EQ(db_.SearchReadID(0, true), -1);
  db_.SeekLast();  // 0 when reverse
  ASSERT_EQ(db_.ReadOneRecord(), 0);
  EXPECT_STREQ(db_.GetRecord(), "a,x,1,0,0,0,0,0,0,0");
  // The same at the other end: after reading index 0 in reverse the position lies before the first
  // record, and a forward read fails.
  db_.SetReverse(0);
  EXPECT_EQ(db_.ReadOneRecord(), -1);
}

TEST_F(Db01, CopiesFieldsIntoTheVariablesKeepingEmptyTextsAndBlanks) {
  // Fields are stored one by one as they are met. A record that runs out of fields gives 1, but
  // what came before the gap is already stored: the row "a" changes s7 and leaves s8 and all the
  // numbers alone.
  const struct {
    const char* record;
    int result;
    const char* s7;
    const char* s8;
    std::vector<int32_t> d;
  } cases[] = {
      {"a,b,1,2,3,4,5,6,7,8", 0, "a", "b", {1, 2, 3, 4, 5, 6, 7, 8}},
      {",b,1,2,3,4,5,6,7,8", 0, "", "b", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"a b, c ,1,2,3,4,5,6,7,8", 0, "a b", " c ", {1, 2, 3, 4, 5, 6, 7, 8}},
      // Nine fields: d8 keeps its value.
      {"a,b,1,2,3,4,5,6,7", 1, "a", "b", {1, 2, 3, 4, 5, 6, 7, 99}},
      {"a", 1, "a", "old", {99, 99, 99, 99, 99, 99, 99, 99}},
      {"\xa4\x48,\xa4\x75,-1,0,0,0,0,0,0,2147483647",
       0,
       "\xa4\x48",
       "\xa4\x75",
       {-1, 0, 0, 0, 0, 0, 0, 2147483647}},
  };
  for (const auto& c : cases) {
    // "old" and 99 mark variables the split did not touch. They are set again for each row because
    // the variables are global and would still hold the values of the row before.
    SetText("s7", "old");
    SetText("s8", "old");
    SetNumbers({99, 99, 99, 99, 99, 99, 99, 99});
    EXPECT_EQ(db_.SplitToVariables(c.record), c.result) << c.record;
    EXPECT_EQ(Text("s7"), c.s7) << c.record;
    EXPECT_EQ(Text("s8"), c.s8) << c.record;
    EXPECT_EQ(Numbers(), c.d) << c.record;
  }
}

TEST_F(Db01, WrittenRecordsReadBackAsWritten) {
  Make(kThree);
  SetText("s7", "");
  SetText("s8", "with blank");
  SetNumbers({1, -2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(db_.WriteOneRecord(), 0);
  // The count grows with the write itself, without a new indexing, so SeekLast below already
  // reaches the new record.
  EXPECT_EQ(db_.GetRecordCount(), 4);
  db_.SeekLast();
  ASSERT_EQ(db_.ReadOneRecord(), 0);
  EXPECT_STREQ(db_.GetRecord(), ",with blank,1,-2,3,4,5,6,7,8");
  // Other values are put into the variables first, so that the checks below can only pass if
  // CurrentArrayToValue fills them from the record just read.
  SetText("s8", "x");
  SetNumbers({0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(db_.CurrentArrayToValue(), 0);
  EXPECT_EQ(Text("s7"), "");
  EXPECT_EQ(Text("s8"), "with blank");
  EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, -2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(File(), std::string(kThree) + ",with blank,1,-2,3,4,5,6,7,8\r\n");
  // The same record is found again from a fresh index.
  ASSERT_EQ(db_.FileRecordAnalize(), 0);
  EXPECT_EQ(db_.SearchRead("with blank", false), 0);
}

TEST_F(Db01, AppendingEndsALastLineThatHasNoLineEnd) {
  Make("a,x,1,0,0,0,0,0,0,0");
  SetText("s7", "b");
  SetText("s8", "y");
  SetNumbers({2, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(db_.WriteOneRecord(), 0);
  EXPECT_EQ(File(), "a,x,1,0,0,0,0,0,0,0\r\nb,y,2,0,0,0,0,0,0,0\r\n");
  db_.SeekTop();
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"a,x,1,0,0,0,0,0,0,0", "b,y,2,0,0,0,0,0,0,0"}));
  // A file ending in a lone LF needs nothing more.
  db_.Close();
  Make("a\n");
  // The variables still hold b, y and 2 from the first part of the test, so the same record is
  // written again.
  ASSERT_EQ(db_.WriteOneRecord(), 0);
  EXPECT_EQ(File(), "a\nb,y,2,0,0,0,0,0,0,0\r\n");
  // An LF after a lead byte ends no line: the index would not see the new record.
  db_.Close();
  Make("a\xa4\n");
  ASSERT_EQ(db_.WriteOneRecord(), 0);
  EXPECT_EQ(File(), "a\xa4\n\r\nb,y,2,0,0,0,0,0,0,0\r\n");
  // The index is built anew from the bytes in the file, so the count of 2 shows that the added
  // line end really separates the records.
  ASSERT_EQ(db_.FileRecordAnalize(), 0);
  EXPECT_EQ(db_.GetRecordCount(), 2);
}

TEST_F(Db01, RecordsThatWouldNotReadBackAreRefused) {
  Make(kThree);
  // The table below keeps a bare pointer into this string, so it must live as long as the table.
  // With "x", nine commas and at least eight digits its line would have 258 bytes or more, over
  // the 255 that fit.
  const std::string long_text(240, 'w');
  const struct {
    const char* s7;
    const char* s8;
  } cases[] = {
      {"a,b", "x"},
      {"a", "x\r"},
      {"a", "x\ny"},
      {long_text.c_str(), "x"},
  };
  for (const auto& c : cases) {
    SetText("s7", c.s7);
    SetText("s8", c.s8);
    EXPECT_EQ(db_.WriteOneRecord(), mydb01::kRefused) << c.s7 << "/" << c.s8;
  }
  // A refusal must leave both sides alone: no part of a line in the file and no entry in the
  // index.
  EXPECT_EQ(File(), kThree);
  EXPECT_EQ(db_.GetRecordCount(), 3);
  // The longest line that fits is written.
  SetText("s7", std::string(255 - 17, 'w').c_str());
  // With s8 empty and eight zeros the line has nine commas and eight digits, 17 bytes, so the 238
  // letters of s7 bring it to exactly 255.
  SetText("s8", "");
  SetNumbers({0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(db_.WriteOneRecord(), 0);
  db_.SeekLast();
  ASSERT_EQ(db_.ReadOneRecord(), 0);
  EXPECT_EQ(std::string(db_.GetRecord()).size(), 255u);
}

TEST_F(Db01, WritingNeedsAnOpenFile) {
  Make(kThree);
  db_.Close();
  SetText("s7", "a");
  SetText("s8", "b");
  // The texts would be accepted, so the closed file is the one reason to fail, and it has a code
  // of its own apart from kRefused.
  EXPECT_EQ(db_.WriteOneRecord(), mydb01::kWriteFailed);
  EXPECT_EQ(File(), kThree);
}

TEST_F(Db01, OpenMakesAMissingFileAndCheckDoesNot) {
  db_.SetDirectory("sub\\");
  EXPECT_EQ(db_.Check(), 0);
  // Open can create the file but not the folder it belongs in.
  EXPECT_NE(db_.Open(), 0);  // no such folder
  std::filesystem::create_directory(tmp_.root() / "sub");
  EXPECT_EQ(db_.Check(), 0);
  ASSERT_EQ(db_.Open(), 0);
  EXPECT_TRUE(std::filesystem::exists(tmp_.root() / "sub" / "db01.txt"));
  EXPECT_EQ(db_.Check(), 1);
  EXPECT_EQ(db_.FileRecordAnalize(), 0);
  EXPECT_EQ(db_.GetRecordCount(), 0);
}

TEST_F(Db01, ConversionKeepsTheIntegersOfEachType) {
  // d1 decides how many integers stay, and the rest become 0. Type 1 keeps four, 3 keeps five, 4
  // and 11 keep three, 8 keeps two, and 12, 0 and -1 keep d1 alone. Type 2 looks at d2 as well,
  // and for d2 = 302 also at d3: 30302 keeps six, 10302 and 20302 keep five, 3 keeps three. The
  // texts are never changed.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"x,y,2,302,30302,4,5,6,7,8", "x,y,2,302,30302,4,5,6,0,0"},
      {"x,y,1,2,3,4,5,6,7,8", "x,y,1,2,3,4,0,0,0,0"},
      {"x,y,2,102,3,4,5,6,7,8", "x,y,2,102,3,4,5,0,0,0"},
      {"x,y,2,202,3,4,5,6,7,8", "x,y,2,202,3,4,0,0,0,0"},
      {"x,y,2,302,10302,4,5,6,7,8", "x,y,2,302,10302,4,5,0,0,0"},
      {"x,y,2,302,20302,4,5,6,7,8", "x,y,2,302,20302,4,5,0,0,0"},
      {"x,y,2,302,3,4,5,6,7,8", "x,y,2,302,3,0,0,0,0,0"},
      {"x,y,2,9,3,4,5,6,7,8", "x,y,2,9,0,0,0,0,0,0"},
      {"x,y,3,2,3,4,5,6,7,8", "x,y,3,2,3,4,5,0,0,0"},
      {"x,y,8,2,3,4,5,6,7,8", "x,y,8,2,0,0,0,0,0,0"},
      {"x,y,4,2,3,4,5,6,7,8", "x,y,4,2,3,0,0,0,0,0"},
      {"x,y,11,2,3,4,5,6,7,8", "x,y,11,2,3,0,0,0,0,0"},
      {"x,y,12,2,3,4,5,6,7,8", "x,y,12,0,0,0,0,0,0,0"},
      {"x,y,0,2,3,4,5,6,7,8", "x,y,0,0,0,0,0,0,0,0"},
      {",,-1,2,3,4,5,6,7,8", ",,-1,0,0,0,0,0,0,0"},
  };
  // All rows go through one conversion as lines of one file, which also shows that no line affects
  // the next.
  std::string in, out;
  for (const auto& c : cases) {
    in += std::string(c.in) + "\r\n";
    out += std::string(c.out) + "\r\n";
  }
  WriteBytes(tmp_.root() / "db01.txt", in);
  // A longer old copy is replaced whole.
  WriteBytes(tmp_.root() / "db01conv.txt", out + out);
  EXPECT_EQ(mydb01::ConvertTool01(), 0);
  EXPECT_EQ(File("db01conv.txt"), out);
}

TEST_F(Db01, ConversionFailures) {
  // A short line ends the conversion with 1; the lines before it are written.
  WriteBytes(tmp_.root() / "db01.txt", "x,y,1,2,3,4,5,6,7,8\r\nx,y,1\r\nx,y,1,2,3,4,5,6,7,8\r\n");
  // The third line is complete but is not converted, since the conversion stops at the short one.
  EXPECT_EQ(mydb01::ConvertTool01(), 1);
  EXPECT_EQ(File("db01conv.txt"), "x,y,1,2,3,4,0,0,0,0\r\n");
  // A write that fails gives 2.
  WriteBytes(tmp_.root() / "db01.txt", "x,y,1,2,3,4,5,6,7,8\r\n");
  // The link below cannot be created while a file of that name exists; create_symlink would throw.
  std::filesystem::remove(tmp_.root() / "db01conv.txt");
  // The Linux device /dev/full can be opened, but writing to it fails as on a full disk, so the
  // error comes after a successful open.
  std::filesystem::create_symlink("/dev/full", tmp_.root() / "db01conv.txt");
  EXPECT_EQ(mydb01::ConvertTool01(), 2);
  // An output that cannot be opened gives 2 as well.
  std::filesystem::remove(tmp_.root() / "db01conv.txt");
  // A folder of that name cannot be opened for writing. The remove before it takes away the link
  // itself, not the device it points to.
  std::filesystem::create_directory(tmp_.root() / "db01conv.txt");
  EXPECT_EQ(mydb01::ConvertTool01(), 2);
}
