// The script text of the interpreter: the loaded script cut into lines, the program counter,
// the tokens of the current line and a per-line token cache. Lines and tokens are views into
// the text buffer: splitting and tokenizing write terminators into it, so each line is
// tokenized once per load and later fetches restore its tokens from the cache.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/uububffer.h"
#include "engine/uustring.h"
#include "engine/uustrlist.h"
#include "script/mycalcform.h"
#include "script/mycalculate.h"
#include "script/myireko.h"
#include "script/myparameter.h"

class mytext01 {
 public:
  static constexpr int32_t kTextBytes = 120000;
  // Lines with a line record: later lines are counted but never fetched.
  static constexpr int32_t kLineRecords = 6220;
  static constexpr int32_t kTokenCells = 14;

  mytext01();

  // Reserves the tables and the text buffers; 1 when a text buffer cannot be had, else 0.
  int Init();
  void Release();

  // Loads up to three script files (paths; name2 and name3 may be absent) as one script. 0, or
  // 1 after the failure was reported; a failed load leaves the running script as it was.
  int Load(const char* name1, const char* name2 = nullptr, const char* name3 = nullptr);

  // Program counter + 1; 0 (and the counter on the line count) when no line is left.
  int NextLine() {
    const int32_t count = GetLineCount();
    if (pc_ >= count - 1) {
      pc_ = count;
      return 0;
    }
    ++pc_;
    return 1;
  }
  // Program counters are cut to 0 .. the line count (the count itself means past the end).
  void Jump(int32_t line);
  void Call(int32_t line);
  // 1 when no call is waiting; else back to the line after the call and 0.
  int Return();

  // The block operations, with the call depth of the line stack.
  void SkipBlock();
  void BlockHead();
  void PushBlock(int32_t value);
  // The value of the last block closed (1: a taken "if"), 0 when none was closed.
  int32_t PopBlocks();
  int IsBlockEnded() { return g_myireko.IsBelowTop(pc_); }

  // Makes the token list hold the tokens of the current line; 0 when there is no such line.
  int FetchLine() {
    // The usual case inline: a line tokenized before.
    if (static_cast<uint32_t>(pc_) < static_cast<uint32_t>(fetchable_)) {
      const LineRecord& record = line_records_[static_cast<size_t>(pc_)];
      // Records are only filled below and only emptied with the token records.
      if (record.tokenized) {
        current_line_ = pc_;
        current_first_ = record.first;
        current_count_ = record.count;
        return 1;
      }
    }
    return FetchNewLine();
  }
  // FetchLine, then the fetched line's word as GetLineWord gives it; kNoLine when there is no
  // such line.
  static constexpr int32_t kNoLine = INT32_MIN + 1;
  int32_t FetchLineWord() {
    // The usual case inline, as in FetchLine.
    if (static_cast<uint32_t>(pc_) < static_cast<uint32_t>(fetchable_)) {
      const LineRecord& record = line_records_[static_cast<size_t>(pc_)];
      if (record.tokenized) {
        current_line_ = pc_;
        current_first_ = record.first;
        current_count_ = record.count;
        return record.word;
      }
    }
    return FetchNewLine() ? GetLineWord() : kNoLine;
  }
  // The current line from its first byte to the end of its first token (its end when that
  // token is an expression); the empty string without a current line.
  uustring* GetCurrentLine();
  int32_t GetTokenCount() const { return current_count_; }
  int IsCommand(const char* word);
  int IsCommandPrefix(const char* word);
  int IsToken(int32_t n, const char* word);
  // Token n (from 0, the command word); the empty string when there is none.
  uustring* GetToken(int32_t n);
  // A uutokenkind; kTokenNone when there is no token n.
  int32_t GetTokenKind(int32_t n) {
    const TokenRecord* t = Token(n);
    return t ? t->kind : kTokenNone;
  }
  // The value of token n as an expression, compiled once per load.
  int32_t GetNumber(int32_t n) {
    TokenRecord* t = Token(n);
    if (!t) return 0;
    return g_mycalculate.Evaluate(t->text.Data(), t->form ? *t->form : NewForm(t->form));
  }
  // Runs the current line as an assignment statement (the calculator's Execute), compiled once
  // per load.
  int32_t ExecuteLine();
  // The text token n stands for: a word naming a string variable stands for its text. For an
  // expression or a missing token the empty text, and length is left alone.
  const char* GetString(int32_t n, int32_t* length = nullptr);
  // The label that argument n names: a word naming a string variable names the label in its
  // text, any other token itself; the empty text without token.
  const char* GetLabelName(int32_t n);
  // The line of the label named by token n; -1 without token or label. Labels change only with
  // a load, so each token's own answer is kept with it.
  int32_t GetLabelLine(int32_t n);
  // Where a jump or call to the label of token n goes: the label's line, and the line the run
  // goes on from. That is the line after the label's once its line is known to do nothing (it
  // was fetched and its word kept as kWordPassive), else the label's line itself, which the run
  // then fetches as any line. label is -1 without token or label. Token 1's answer is bound
  // with its line until the next load while no variable takes the token's name (a variable's
  // text may name another label at each run).
  struct Landing {
    int32_t label;
    int32_t resume;
  };
  Landing GetLanding(int32_t n) {
    // The fetched line is the current one: its record exists.
    if (n == 1 && current_line_ == pc_ && current_count_ > 1) {
      const LineRecord& record = line_records_[static_cast<size_t>(pc_)];
      if (record.landing != kNotFound && record.landing_generation == g_myparameter.Generation()) {
        return {record.landing, record.landing + 1};
      }
    }
    return BindLanding(n);
  }
  // A jump: the blocks that the label's line has left are closed there, as a jump to that line
  // closes them, and the run goes on from the landing.
  void JumpToLanding(Landing landing) {
    pc_ = Cut(landing.label);
    PopBlocks();
    pc_ = Cut(landing.resume);
  }
  void CallLanding(Landing landing) { Call(landing.resume); }
  // The slot of the variable that word token n names, looked up once per generation of the
  // variable store (a load or the built-ins afresh may change it); kElementSlot for a word with
  // a "[" (its element is resolved each time), -1 for any other token or a name of none.
  static constexpr int32_t kElementSlot = -2;
  int32_t GetVariableSlot(int32_t n);

  // The dispatcher's match of the current line's command word, kept with the line's tokens until
  // the next load (or merge): kWordUnmatched until it is set.
  static constexpr int32_t kWordUnmatched = INT32_MIN;
  // The word kept for a line that does nothing: a comment, a label, a declaration or no word.
  static constexpr int32_t kWordPassive = -2;
  int32_t GetLineWord() const {
    return current_line_ >= 0 && current_line_ < GetLineCount()
               ? line_records_[static_cast<size_t>(current_line_)].word
               : kWordUnmatched;
  }
  void SetLineWord(int32_t word) {
    if (current_line_ >= 0 && current_line_ < GetLineCount()) {
      line_records_[static_cast<size_t>(current_line_)].word = word;
    }
  }

  // The first file name of the last successful load ("" before any); game thread only.
  const char* ScriptName() const { return name_.Data() ? name_.Data() : ""; }
  // The same copied into out (size bytes with its terminator); safe from any thread.
  void CopyScriptName(char* out, int32_t size) const;
  int32_t GetProgramCounter() const { return pc_; }
  int32_t GetLineCount() const { return line_count_; }
  // Line i as split (its whole length); none when there is no such line.
  uustring* GetLine(int32_t i);
  // Token records in use since the last load.
  int32_t GetTokenRecordFill() const { return static_cast<int32_t>(token_records_.size()); }

 private:
  struct LineRecord {
    int32_t tokenized = 0;
    int32_t first = 0;
    int32_t count = 0;
    int32_t word = kWordUnmatched;
    mycalcform* form = nullptr;  // the statement's compiled form, one of forms_
    // The indentation table changes only with a load: the block ends found from this line.
    int32_t block_start = kNotFound;
    int32_t block_end = kNotFound;
    // The label line of GetLanding's answer for token 1 (the run goes on below it), bound in
    // generation landing_generation of the store.
    int32_t landing = kNotFound;
    uint32_t landing_generation = 0;
  };
  static constexpr int32_t kNotFound = INT32_MIN;
  // The line's record when the counter is on a line that has one.
  LineRecord* CurrentRecord();
  static constexpr int32_t kLabelUnknown = -2;
  // A token of a tokenized line, viewing the script text (or a kept copy) as the token list's
  // cell did; the current line's tokens are read from here.
  struct TokenRecord {
    TokenRecord(char* piece, int32_t length, int32_t token_kind);
    TokenRecord(TokenRecord&& other) noexcept;
    TokenRecord& operator=(TokenRecord&& other) noexcept;
    uustring text;
    int32_t kind = 0;
    int32_t label = kLabelUnknown;
    mycalcform* form = nullptr;  // the expression's compiled form, one of forms_
    int32_t slot = -1;           // GetVariableSlot's answer in generation slot_generation
    uint32_t slot_generation = 0;
  };

  // GetLanding when the line's landing is not bound yet.
  Landing BindLanding(int32_t n);
  int32_t Cut(int32_t line) const {
    return line < 0 ? 0 : line > GetLineCount() ? GetLineCount() : line;
  }
  // GetVariableSlot and GetLabelName of a token of the current line, n its number.
  int32_t SlotOf(TokenRecord& t);
  const char* LabelNameOf(int32_t n, TokenRecord& t);
  TokenRecord* Token(int32_t n) {
    if (n < 0 || n >= current_count_) return nullptr;
    return &token_records_[static_cast<size_t>(current_first_ + n)];
  }
  // FetchLine for a line not tokenized yet (or one whose record is broken).
  int FetchNewLine();
  // A new form in forms_, kept in form: forms live as long as the records that point to them.
  mycalcform& NewForm(mycalcform*& form);

  uustring empty_;
  uustrlist lines_;
  // The running text and the one the next load reads into; they change places on success.
  uububffer buffers_[2];
  int32_t active_ = 0;
  uustring name_;
  mutable std::mutex name_mutex_;  // the window thread reads the name for its debug title
  uustrlist tokens_;
  std::vector<LineRecord> line_records_;
  std::vector<TokenRecord> token_records_;  // grows on demand: every line caches its tokens
  std::vector<uustring*> line_index_;
  // Each form on its own: it stays where it is while others are added, until the next load.
  std::vector<std::unique_ptr<mycalcform>> forms_;
  int32_t pc_ = 0;
  // The line count, and the lines below it that have a record.
  int32_t line_count_ = 0;
  int32_t fetchable_ = 0;
  // The fetched line and where its tokens are among the records.
  int32_t current_line_ = -1;
  int32_t current_first_ = 0;
  int32_t current_count_ = 0;
};

extern mytext01 g_mytext01;
