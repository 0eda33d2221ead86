// The text database "db01.txt": one record a line, "s7,s8,d1,...,d8" with CR LF. The open file,
// an index of where each record starts, the record to read next with its direction, and the
// text of the record read last. Game thread only, inside the "db01." words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/uufile.h"
#include "engine/uustring.h"

class mydb01 {
 public:
  // The record buffer; a written line must fit it with its terminator.
  static constexpr int32_t kRecordBytes = 256;
  static constexpr int32_t kIndexCells = 2000;
  static constexpr int32_t kFields = 10;

  // Results of the reads, searches and writes.
  enum : int {
    kDone = 0,
    kNoRecord = -1,
    kMissingS7 = 1,
    kMissingS8 = 2,
    kCannotRead = 2,
    kWriteFailed = 3,
    kRefused = 4,  // a record that would not read back as written
  };

  mydb01();
  ~mydb01();
  mydb01(const mydb01&) = delete;
  mydb01& operator=(const mydb01&) = delete;

  // The text put in front of "db01.txt"; cut to the buffer.
  void SetDirectory(const char* text);
  // 1 when the database file can be opened for reading.
  int Check();
  // 0, or 1 when the file can be neither opened nor made.
  int Open();
  void Close();
  void SetReverse(int32_t n) { reverse_ = n != 0 ? 1 : 0; }
  void SeekTop();
  void SeekLast();

  // Builds the index from the start of the file: 0, or 3 when a read fails.
  int FileRecordAnalize();
  // Appends the record made of the variables "s7", "s8" and "d1" to "d8".
  int WriteOneRecord();
  // Record current into the record text, then one step in the reading direction.
  int ReadOneRecord();

  // The searches: 0 found (the match is the current record), -1 none, 2 the file failed. The
  // non-Next forms start at the reading direction's first record.
  int SearchRead(const char* name, bool next);
  int SearchRead2(const char* a, const char* b, bool next);
  int SearchRead2XOR1(const char* a, const char* b, bool next);
  int SearchReadID(int32_t id, bool next);
  int SearchReadID02OR(const int32_t (&ids)[8], bool next);
  // The counting forms: the number of matching records, or -2 when the file failed.
  int32_t SearchReadIDMaxCheck(int32_t id);
  int32_t SearchReadIDMaxCheck02OR(const int32_t (&ids)[8]);

  // The record text into the variables; 1 when it has fewer than ten fields (the variables of
  // the fields it has are set).
  int CurrentArrayToValue();
  int SplitToVariables(const char* record);

  // "db01.txt" of the current directory, reduced by type, into "db01conv.txt": 0, 1 (the input
  // cannot be opened or a line is short) or 2 (the output cannot be opened or written).
  static int ConvertTool01();

  // The field tests on one record line.
  static bool MatchFirst(const char* record, const char* a);
  static bool MatchNamePair(const char* record, const char* b);
  // any: a field equal to id[0] matches; else a non-zero field equal to a non-zero id.
  static bool MatchIdSet(const char* record, const int32_t* ids, int32_t n, bool any);
  // The fields between commas, empty ones kept, each as its bytes.
  static std::vector<std::string> SplitFields(const char* record);
  // Leading blanks, an optional sign and digits; wraps like the script's arithmetic.
  static int32_t FieldNumber(const std::string& field);

  int32_t GetRecordCount() const { return record_count_; }
  int32_t GetCurrent() const { return current_; }
  int GetEndOfFile() const { return end_of_file_; }
  const char* GetRecord() { return record_.Data(); }
  int32_t GetOffset(int32_t i) const {
    return i >= 0 && i < record_count_ ? offsets_[static_cast<size_t>(i)] : -1;
  }

 private:
  template <class Test>
  int Search(bool next, Test test);
  template <class Test>
  int32_t Count(Test test);
  void StoreOffset(int32_t i, int64_t offset);
  // Reads the file from its start as the index does, the offsets stored when store is set;
  // ended tells whether the last record has its line end. 0, or 3 when a read fails.
  int Scan(bool store, bool& ended);
  const char* Path();

  uufile file_;
  uustring record_;
  int end_of_file_ = 0;
  // Grows by one cell whenever indexing runs past the end, as the record count requires.
  std::vector<int32_t> offsets_;
  int32_t record_count_ = 0;
  int32_t current_ = 0;
  int reverse_ = 0;
  uustring directory_;
  uustring path_;
};

extern mydb01 g_mydb01;
