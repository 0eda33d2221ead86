// The expression calculator: runs what the parser compiled against the variable store, and reads
// the values that single words stand for. Values are 32-bit two's complement and wrap around;
// division and remainder by 0 leave the accumulator.
#pragma once

#include <array>
#include <cstdint>

#include "script/mycalcform.h"

class mycalculate {
 public:
  static constexpr int32_t kTemporaries = 20;  // cell 0 is never used

  // The value of an expression (a number, a variable, an element or a formula); 0 when it
  // does not compile.
  int32_t Evaluate(const char* text);
  // Runs an assignment statement; 1 when it does not compile (nothing runs), else the
  // accumulator.
  int32_t Execute(const char* text);
  void SetConditionMode(int flag);
  // The same with text compiled into form the first time and the form run from then on; text
  // must not change while the form is kept (the script text's lines and tokens keep theirs).
  int32_t Evaluate(const char* text, mycalcform& form) {
    return form.state == mycalcform::kReady ? Run(form) : EvaluateFirst(text, form);
  }
  int32_t Execute(const char* text, mycalcform& form) {
    return form.state == mycalcform::kReady ? Run(form) : ExecuteFirst(text, form);
  }

  // One operand (number, variable or element); a string variable's text and capacity go to the
  // last-read fields.
  int32_t GetValue(const char* operand);
  // The text one word stands for: a string variable's text, the empty text for a number
  // variable, the word itself when no variable has that name (and it has no "[").
  const char* GetString(const char* word);
  // Stores value into the variable or element when it exists.
  void SetValue(const char* operand, int32_t value);
  // The index of name[index], with the variable store's cursor on the array; -1 on failure
  // (reported).
  int32_t ResolveArrayIndex(const char* operand);

  // Runs the parser's compiled operations from the last to the first; the accumulator.
  int32_t Run();

  // The last-read fields, valid right after GetValue or GetString.
  int LastIsString() const { return last_is_string_; }
  const char* LastText() const { return last_text_; }
  int32_t LastLength() const { return last_length_; }
  // 1 when the last operand read failed.
  int Error() const { return error_; }

 private:
  // Compiles text into form (kReady, or kEveryTime when compiling reported); 1 when it does not
  // compile.
  int Compile(const char* text, int statement, mycalcform& form);
  // The parser's operations into form, in the order they run.
  static void Take(mycalcform& form);
  // What each operand names in the store's current generation.
  static void Bind(mycalcform& form);
  // The form's pair, when its operations make one.
  static void BindPair(mycalcform& form);
  int32_t Run(mycalcform& form);
  // Evaluate and Execute of a form not ready to run.
  int32_t EvaluateFirst(const char* text, mycalcform& form);
  int32_t ExecuteFirst(const char* text, mycalcform& form);
  int32_t Read(const mycalcform& form, const mycalcform::Operand& o);
  void Write(const mycalcform& form, const mycalcform::Operand& o, int32_t value);
  // The element an operand names, with the array selected; false (reported) on failure.
  bool Element(const mycalcform& form, const mycalcform::Operand& o, int32_t& index);
  // Into the variable or element when it exists; a plain name that names none is reported only
  // when report is set (an element that cannot be resolved always is).
  void Store(const char* operand, int32_t value, bool report);
  // The value of an operand's text and the element it names (0 for a plain name); error_ set on
  // failure.
  int32_t ReadText(const char* text, int32_t& index);
  // name[index] into the index with the array selected; false (reported) on failure.
  bool Resolve(const char* operand, int32_t& index);
  // The temporary's cell, none (reported once per evaluation) past the last.
  int32_t* Temporary(int32_t k);
  // The selected variable's element into the last-read fields.
  void RecordLast(int32_t index);

  mycalcform scratch_;  // the form of a text run once
  std::array<int32_t, kTemporaries> temporaries_{};
  int32_t storage_shown_ = 0;
  int32_t error_ = 0;
  int32_t last_is_string_ = 0;
  const char* last_text_ = "";
  int32_t last_length_ = 0;
};

extern mycalculate g_mycalculate;
