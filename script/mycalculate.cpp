/*
 * Runs expressions and assignments against the variable store. The parser compiles a text into
 * operations, Take copies them into a form in running order, and Bind turns each name into a store
 * slot, a number or an error kind. RunBound then feeds the operations through one accumulator,
 * while short forms go through a precomputed pair instead. A form stays bound as long as the
 * store's generation matches and is bound again when it changes. Single words take a second route,
 * ReadText and Resolve, which look names up on the spot. Both routes share the store's cursor, so
 * the order of lookups decides which variable is selected afterwards.
 */
#include "script/mycalculate.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "script/mycalcparser.h"
#include "script/myerror.h"
#include "script/myparameter.h"

mycalculate g_mycalculate;

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The leading digits, held at INT32_MAX when there are too many.
int32_t LeadingDigits(const char* text) {
  int64_t v = 0;
  // Clamping at each digit keeps v * 10 far inside 64 bits however long the text is: 99999999999
  // ends as 2147483647.
  for (; IsDigit(*text); ++text) v = std::min<int64_t>(v * 10 + (*text - '0'), INT32_MAX);
  return static_cast<int32_t>(v);
}

// Copies n bytes of text without blanks and control bytes, cut to the buffer.
template <size_t N>
void CopyPart(char (&out)[N], const char* text, size_t n, bool drop_blanks) {
  // The bound len + 1 < N keeps one byte for the terminator, so a 260-byte buffer takes at most
  // 259 bytes. With drop_blanks, " i 1" becomes "i1". The unsigned cast keeps bytes from 0x80 up
  // from counting as negative and being dropped as blanks.
  size_t len = 0;
  for (size_t i = 0; i < n && len + 1 < N; ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (drop_blanks && (b <= 0x20 || b == 0x7F)) continue;
    out[len++] = text[i];
  }
  out[len] = '\0';
}

}  // namespace

void mycalculate::SetConditionMode(int flag) {
  g_mycalcparser.SetConditionMode(flag);
}

int mycalculate::Compile(const char* text, int statement, mycalcform& form) {
  const int32_t reports = g_mycalcparser.Reports();
  const int failed = g_mycalcparser.Compile(text, statement);
  // If compiling reported anything, the form becomes kEveryTime. Later calls then compile the text
  // again, which repeats the report instead of running silently.
  form.state = g_mycalcparser.Reports() != reports ? mycalcform::kEveryTime : mycalcform::kReady;
  if (failed) return 1;
  Take(form);
  return 0;
}

// Condition mode must be on before the compile and is set to 0 afterwards, whatever it was before.
// A result of 0 may mean a failed compile as well as a value of 0.
int32_t mycalculate::Evaluate(const char* text) {
  g_mycalcparser.SetConditionMode(1);
  const int32_t value = Compile(text, 0, scratch_) != 0 ? 0 : Run(scratch_);
  g_mycalcparser.SetConditionMode(0);
  return value;
}

int32_t mycalculate::Execute(const char* text) {
  if (Compile(text, 1, scratch_) != 0) return 1;
  return Run(scratch_);
}

int32_t mycalculate::EvaluateFirst(const char* text, mycalcform& form) {
  // This form is never run itself; the text goes through scratch_ and is compiled on each call.
  if (form.state == mycalcform::kEveryTime) return Evaluate(text);
  g_mycalcparser.SetConditionMode(1);
  const int32_t value = Compile(text, 0, form) != 0 ? 0 : Run(form);
  g_mycalcparser.SetConditionMode(0);
  return value;
}

int32_t mycalculate::ExecuteFirst(const char* text, mycalcform& form) {
  if (form.state == mycalcform::kEveryTime) return Execute(text);
  if (Compile(text, 1, form) != 0) return 1;
  return Run(form);
}

// Works on whatever operations the parser holds now, so the matching compile must come directly
// before it.
int32_t mycalculate::Run() {
  Take(scratch_);
  return Run(scratch_);
}

void mycalculate::Take(mycalcform& form) {
  form.ops.clear();
  form.operands.clear();
  form.texts.clear();
  form.generation = g_myparameter.Generation() - 1;  // bound before the first run
  // The parser's list runs from its last entry to its first; copying it backwards lets the run
  // loop go forwards.
  for (int32_t i = g_mycalcparser.OperationCount() - 1; i >= 0; --i) {
    const mycalcparser::Operation& op = g_mycalcparser.OperationAt(i);
    mycalcform::Op out{op.opcode, op.operand, mycalcform::kNone, 0};
    // A negative operand means a temporary, and this kind is final for it. An operand of 0 or more
    // is a token index; its op gets the real kind in Bind.
    if (op.opcode != mycalcparser::kReset) out.kind = mycalcform::kTemporary;
    if (op.opcode != mycalcparser::kReset && op.operand >= 0) {
      mycalcform::Operand o;
      o.text = static_cast<uint32_t>(form.texts.size());
      // The name is copied into the form, so running it later does not depend on the parser's
      // tokens. Operands refer to texts by offset, because the string moves as it grows.
      form.texts += g_mycalcparser.TokenAt(op.operand).text.data();
      form.texts += '\0';
      out.operand = static_cast<int32_t>(form.operands.size());
      form.operands.push_back(o);
    }
    form.ops.push_back(out);
  }
}

// Sorts every operand into a kind without reporting anything; errors are kept as kinds and
// reported when the operation runs. Variables are tried before numbers, so a variable whose name
// starts with a digit wins over the number.
void mycalculate::Bind(mycalcform& form) {
  for (mycalcform::Operand& o : form.operands) {
    const std::string own = form.Text(o.text);  // texts may grow below
    const char* text = own.c_str();
    const char* open = std::strchr(text, '[');
    if (!open) {
      o.value = g_myparameter.Slot(text);
      if (o.value >= 0) {
        o.kind = mycalcform::kVariable;
      } else if (IsDigit(text[0])) {
        o.kind = mycalcform::kNumber;
        o.value = LeadingDigits(text);
      } else {
        o.kind = mycalcform::kUndefined;
      }
      continue;
    }
    const char* close = std::strchr(open + 1, ']');
    if (!close) {
      o.kind = mycalcform::kNoClose;
      continue;
    }
    o.kind = mycalcform::kElement;
    // An index is a number or a variable's value, never an expression.
    char part[260];
    CopyPart(part, open + 1, static_cast<size_t>(close - open - 1), true);
    if (IsDigit(part[0])) {
      o.index_kind = mycalcform::kIndexNumber;
      o.index = LeadingDigits(part);
    } else {
      // A negative slot means no such variable, here as for plain names.
      o.index = g_myparameter.Slot(part);
      o.index_kind = o.index >= 0 ? mycalcform::kIndexVariable : mycalcform::kIndexUndefined;
      // Offset 0 always belongs to the first operand's name, so a part of 0 means not stored yet.
      // Without the test, each new binding would append the same index name to texts again.
      if (o.index < 0 && o.part == 0) {
        o.part = static_cast<uint32_t>(form.texts.size());
        form.texts += part;
        form.texts += '\0';
      }
    }
    CopyPart(part, text, static_cast<size_t>(open - text), false);
    // May be negative for an unknown array; Element reports that at run time, after it has dealt
    // with the index.
    o.value = g_myparameter.Slot(part);
  }
  // Kind and value are copied into the operation so the run loop can handle variables and numbers
  // without touching the operand.
  for (mycalcform::Op& op : form.ops) {
    if (op.kind == mycalcform::kNone || op.operand < 0) continue;
    const mycalcform::Operand& o = form.operands[static_cast<size_t>(op.operand)];
    op.kind = o.kind;
    op.value = o.value;
  }
  BindPair(form);
  form.generation = g_myparameter.Generation();
}

// Recognises a reset, one value, an optional second value with its operator, and an optional final
// store. For c = a + 1 the left pointer is a, the right number is 1, the target is c, and c's slot
// is selected at the end. Any other shape returns early with on unset and goes through the loop.
// The pointers kept here hold for one generation only, which Run checks before using them.
void mycalculate::BindPair(mycalcform& form) {
  mycalcform::Pair& pair = form.pair;
  pair = {};
  const std::vector<mycalcform::Op>& ops = form.ops;
  // A read of a number or a plain variable: its value, or null with the number.
  const auto read = [](const mycalcform::Op& op, const int32_t*& value, int32_t& number) {
    if (op.opcode == mycalcparser::kStore || op.opcode == mycalcparser::kReset) return false;
    if (op.kind == mycalcform::kNumber) {
      value = nullptr;
      number = op.value;
      return true;
    }
    if (op.kind != mycalcform::kVariable) return false;
    value = g_myparameter.PlainValue(op.value);
    return value != nullptr;
  };
  // Reset, then the first operand added to 0: the operand itself.
  if (ops.size() < 2 || ops.size() > 4 || ops[0].kind != mycalcform::kNone ||
      ops[1].opcode != mycalcparser::kAdd || !read(ops[1], pair.left, pair.left_number)) {
    return;
  }
  pair.selected = ops[1].kind == mycalcform::kVariable ? ops[1].value : -1;
  size_t next = 2;
  if (next < ops.size() && ops[next].opcode != mycalcparser::kStore) {
    if (!read(ops[next], pair.right, pair.right_number)) return;
    pair.opcode = ops[next].opcode;
    pair.selected = ops[next].kind == mycalcform::kVariable ? ops[next].value : -1;
    ++next;
  }
  // What is left must be exactly one store to a plain variable. Reset, add, multiply, subtract has
  // a third value in this place and is refused.
  if (next < ops.size()) {
    const mycalcform::Op& store = ops[next];
    if (store.opcode != mycalcparser::kStore || store.kind != mycalcform::kVariable ||
        next + 1 != ops.size()) {
      return;
    }
    pair.target = g_myparameter.PlainValue(store.value);
    if (!pair.target) return;
    pair.selected = store.value;
  }
  pair.on = true;
}

int32_t mycalculate::RunBound(mycalcform& form) {
  // Take sets a generation that differs from the store's, so a fresh form always binds here.
  if (form.generation != g_myparameter.Generation()) Bind(form);
  if (form.pair.on) return RunPair(form.pair);
  storage_shown_ = 0;
  int32_t acc = 0;
  for (const mycalcform::Op& op : form.ops) {
    const bool store = op.opcode == mycalcparser::kStore;
    int32_t v;
    // The common operands inline: a plain variable and a number.
    switch (op.kind) {
      case mycalcform::kNone:
        acc = 0;
        continue;
      case mycalcform::kVariable:
        if (store) {
          // A store leaves error_ alone; it describes the latest read.
          g_myparameter.SetIntAt(op.value, acc);
          continue;
        }
        error_ = 0;
        v = g_myparameter.GetIntAt(op.value);
        break;
      case mycalcform::kTemporary: {
        // Temporaries are numbered downwards from -1: operand -3 is cell 3. A store to a cell out
        // of range is dropped, and a read gives 0 with error_ set.
        int32_t* cell = Temporary(-op.operand);
        if (store) {
          if (cell) *cell = acc;
          continue;
        }
        error_ = cell ? 0 : 1;
        v = cell ? *cell : 0;
        break;
      }
      case mycalcform::kNumber:
        if (!store) {
          error_ = 0;
          // A number deselects the store's cursor, as a failed name lookup does.
          g_myparameter.Select(-1);
          v = op.value;
          break;
        }
        [[fallthrough]];
      default: {
        const mycalcform::Operand& o = form.operands[static_cast<size_t>(op.operand)];
        if (store) {
          Write(form, o, acc);
          continue;
        }
        v = Read(form, o);
        break;
      }
    }
    // A failed read still takes part as 0: adding an undefined name keeps the sum, and dividing 7
    // by it leaves 7.
    acc = Apply(op.opcode, acc, v);
  }
  return acc;
}

// Each step selects in the store what the text's lookups would have selected.
bool mycalculate::Element(const mycalcform& form, const mycalcform::Operand& o, int32_t& index) {
  // The order is fixed: the missing bracket first, then the index, then the array. The array must
  // be selected last, because the caller reads or writes through the cursor.
  if (o.kind == mycalcform::kNoClose) {
    myerror::ArrayDefinition(form.Text(o.text));
    return false;
  }
  if (o.index_kind == mycalcform::kIndexNumber) {
    index = o.index;
  } else if (o.index_kind == mycalcform::kIndexVariable) {
    g_myparameter.Select(o.index);
    index = g_myparameter.GetInt(0);
  } else {
    g_myparameter.Select(-1);
    myerror::UndefinedVariable(form.Text(o.part));
    return false;
  }
  g_myparameter.Select(o.value);
  if (o.value < 0) {
    myerror::UndefinedVariable(form.Text(o.text));
    return false;
  }
  return true;
}

int32_t mycalculate::Read(const mycalcform& form, const mycalcform::Operand& o) {
  error_ = 0;
  switch (o.kind) {
    case mycalcform::kVariable:
      g_myparameter.Select(o.value);
      return g_myparameter.GetInt(0);
    case mycalcform::kNumber:
      g_myparameter.Select(-1);
      return o.value;
    case mycalcform::kUndefined:
      g_myparameter.Select(-1);
      myerror::UndefinedVariable(form.Text(o.text));
      error_ = 1;
      return 0;
    default: {
      int32_t index = 0;
      if (!Element(form, o, index)) {
        error_ = 1;
        return 0;
      }
      return g_myparameter.GetInt(index);
    }
  }
}

// Numbers and unknown names cannot be assigned to and are reported as undefined variables.
void mycalculate::Write(const mycalcform& form, const mycalcform::Operand& o, int32_t value) {
  int32_t index = 0;
  if (o.kind == mycalcform::kVariable) {
    g_myparameter.Select(o.value);
  } else if (o.kind == mycalcform::kNumber || o.kind == mycalcform::kUndefined) {
    g_myparameter.Select(-1);
    myerror::UndefinedVariable(form.Text(o.text));
    return;
  } else if (!Element(form, o, index)) {
    return;
  }
  g_myparameter.SetInt(value, index);
}

int32_t* mycalculate::Temporary(int32_t k) {
  // Cells 1 to 19 are valid. The cells are not cleared between runs, and storage_shown_ limits the
  // report to one per run.
  if (k >= 1 && k < kTemporaries) return &temporaries_[static_cast<size_t>(k)];
  if (!storage_shown_) {
    storage_shown_ = 1;
    myerror::StorageExceeded(k);
  }
  return nullptr;
}

int32_t mycalculate::ReadText(const char* text, int32_t& index) {
  error_ = 0;
  index = 0;
  // The lookup order matches Bind: variable, then number, then undefined.
  if (std::strchr(text, '[') == nullptr) {
    if (g_myparameter.Find(text)) return g_myparameter.GetInt(0);
    if (IsDigit(text[0])) return LeadingDigits(text);
    myerror::UndefinedVariable(text);
    error_ = 1;
    return 0;
  }
  if (!Resolve(text, index)) {
    error_ = 1;
    return 0;
  }
  return g_myparameter.GetInt(index);
}

bool mycalculate::Resolve(const char* operand, int32_t& index) {
  const char* open = std::strchr(operand, '[');
  const char* close = open ? std::strchr(open + 1, ']') : nullptr;
  if (!close) {
    myerror::ArrayDefinition(operand);
    return false;
  }
  // An index is a number or a variable's value, never an expression.
  char part[260];
  // The index is looked up before the array, since each Find moves the cursor. In a[i] the cursor
  // goes to i, its value is read, and it ends on a, where the caller expects it.
  CopyPart(part, open + 1, static_cast<size_t>(close - open - 1), true);
  if (IsDigit(part[0])) {
    index = LeadingDigits(part);
  } else if (g_myparameter.Find(part)) {
    index = g_myparameter.GetInt(0);
  } else {
    myerror::UndefinedVariable(part);
    return false;
  }
  CopyPart(part, operand, static_cast<size_t>(open - operand), false);
  if (!g_myparameter.Find(part)) {
    myerror::UndefinedVariable(operand);
    return false;
  }
  return true;
}

int32_t mycalculate::ResolveArrayIndex(const char* operand) {
  int32_t index = 0;
  if (!operand || !Resolve(operand, index)) return -1;
  // Only a variable's value can make the index negative, as LeadingDigits starts at 0 and only
  // grows.
  if (index < 0) {
    // -1 is the failure result, so a negative index is refused here rather than passed on.
    myerror::ParameterCode(index);
    return -1;
  }
  return index;
}

void mycalculate::Store(const char* operand, int32_t value, bool report) {
  int32_t index = 0;
  if (std::strchr(operand, '[') == nullptr) {
    if (!g_myparameter.Find(operand)) {
      if (report) myerror::UndefinedVariable(operand);
      return;
    }
  } else if (!Resolve(operand, index)) {
    return;
  }
  g_myparameter.SetInt(value, index);
}

// Callers clear the three fields first, so a missing element leaves an empty text and length 0,
// with only the string flag set from the variable.
void mycalculate::RecordLast(int32_t index) {
  last_is_string_ = g_myparameter.IsString();
  if (!g_myparameter.HasElement(index)) return;  // the empty text
  last_text_ = g_myparameter.GetString(index);
  last_length_ = last_is_string_ ? g_myparameter.GetSize(index) : 0;
}

int32_t mycalculate::GetValue(const char* operand) {
  last_is_string_ = 0;
  last_text_ = "";
  last_length_ = 0;
  if (!operand) return 0;
  int32_t index = 0;
  const int32_t value = ReadText(operand, index);
  if (!error_ && g_myparameter.IsString()) RecordLast(index);
  return value;
}

const char* mycalculate::GetString(const char* word) {
  last_is_string_ = 0;
  last_text_ = "";
  last_length_ = 0;
  if (!word) return last_text_;
  if (std::strchr(word, '[') == nullptr) {
    if (!g_myparameter.Find(word)) {
      last_is_string_ = 1;
      last_text_ = word;
      // For a plain word the length is that of the text, while RecordLast gives a string
      // variable's size. last_text_ is the caller's own pointer here, so it lasts only as long as
      // word does.
      last_length_ = static_cast<int32_t>(std::strlen(word));
      return word;
    }
    RecordLast(0);
    return last_text_;
  }
  int32_t index = 0;
  if (!Resolve(word, index)) return last_text_;
  // A missing element is reported, yet RecordLast still notes whether the array is a string.
  if (!g_myparameter.HasElement(index)) myerror::ParameterCode(index);
  RecordLast(index);
  return last_text_;
}

void mycalculate::SetValue(const char* operand, int32_t value) {
  if (operand) Store(operand, value, false);
}
