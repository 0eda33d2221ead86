// The expression calculator: runs what the parser compiled against the variable store, and reads
// the values that single words stand for. Values are 32-bit two's complement and wrap around;
// division and remainder by 0 leave the accumulator.
#pragma once

#include <array>
#include <cstdint>

#include "engine/wrap32.h"
#include "script/mycalcform.h"
#include "script/mycalcparser.h"
#include "script/myparameter.h"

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
  // Runs a form: its pair inline (the usual case, called for every expression a script line
  // has), anything else and a form to bind first out of line.
  int32_t Run(mycalcform& form) {
    if (form.pair.on && form.generation == g_myparameter.Generation()) return RunPair(form.pair);
    return RunBound(form);
  }
  int32_t RunBound(mycalcform& form);
  // What the operation loop does for a pair's operations, and where it leaves the store's cursor.
  int32_t RunPair(const mycalcform::Pair& pair) {
    storage_shown_ = 0;
    error_ = 0;
    int32_t acc = pair.left ? *pair.left : pair.left_number;
    if (pair.opcode >= 0) {
      acc = Apply(pair.opcode, acc, pair.right ? *pair.right : pair.right_number);
    }
    if (pair.target) *pair.target = acc;
    g_myparameter.Select(pair.selected);
    return acc;
  }
  // One operation on the accumulator.
  static int32_t Apply(int32_t opcode, int32_t acc, int32_t v) {
    const int64_t a = acc;
    switch (opcode) {
      case mycalcparser::kAdd:
        return Wrap32(a + v);
      case mycalcparser::kSubtract:
        return Wrap32(a - v);
      case mycalcparser::kMultiply:
        return Wrap32(a * v);
      case mycalcparser::kDivide:
        return v == 0 ? acc : Wrap32(a / v);
      case mycalcparser::kRemainder:
        return v == 0 ? acc : Wrap32(a % v);
      case mycalcparser::kLessEqual:
        return acc <= v ? 1 : 0;
      case mycalcparser::kGreaterEqual:
        return acc >= v ? 1 : 0;
      case mycalcparser::kEqual:
        return acc == v ? 1 : 0;
      case mycalcparser::kNotEqual:
        return acc != v ? 1 : 0;
      case mycalcparser::kLess:
        return acc < v ? 1 : 0;
      case mycalcparser::kGreater:
        return acc > v ? 1 : 0;
      case mycalcparser::kAnd:
        return acc != 0 && v != 0 ? 1 : 0;
      case mycalcparser::kOr:
        return acc != 0 || v != 0 ? 1 : 0;
      default:
        return acc;
    }
  }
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
