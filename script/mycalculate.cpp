#include "script/mycalculate.h"

#include <algorithm>
#include <cstring>

#include "engine/wrap32.h"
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
  for (; IsDigit(*text); ++text) v = std::min<int64_t>(v * 10 + (*text - '0'), INT32_MAX);
  return static_cast<int32_t>(v);
}

int32_t Apply(int32_t opcode, int32_t acc, int32_t v) {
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

// Copies n bytes of text without blanks and control bytes, cut to the buffer.
template <size_t N>
void CopyPart(char (&out)[N], const char* text, size_t n, bool drop_blanks) {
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

int32_t mycalculate::Evaluate(const char* text) {
  g_mycalcparser.SetConditionMode(1);
  const int32_t value = g_mycalcparser.Compile(text, 0) != 0 ? 0 : Run();
  g_mycalcparser.SetConditionMode(0);
  return value;
}

int32_t mycalculate::Execute(const char* text) {
  if (g_mycalcparser.Compile(text, 1) != 0) return 1;
  return Run();
}

int32_t mycalculate::Run() {
  storage_shown_ = 0;
  int32_t acc = 0;
  for (int32_t i = g_mycalcparser.OperationCount() - 1; i >= 0; --i) {
    const mycalcparser::Operation& op = g_mycalcparser.OperationAt(i);
    if (op.opcode == mycalcparser::kStore) {
      StoreResult(op.operand, acc);
    } else if (op.opcode == mycalcparser::kReset) {
      acc = 0;
    } else {
      acc = Apply(op.opcode, acc, NextOperand(op.operand));
    }
  }
  return acc;
}

int32_t* mycalculate::Temporary(int32_t k) {
  if (k >= 1 && k < kTemporaries) return &temporaries_[static_cast<size_t>(k)];
  if (!storage_shown_) {
    storage_shown_ = 1;
    myerror::StorageExceeded(k);
  }
  return nullptr;
}

int32_t mycalculate::NextOperand(int32_t operand) {
  if (operand < 0) {
    const int32_t* cell = Temporary(-operand);
    error_ = cell ? 0 : 1;
    return cell ? *cell : 0;
  }
  int32_t index = 0;
  return ReadText(g_mycalcparser.TokenAt(operand).text.data(), index);
}

int32_t mycalculate::ReadText(const char* text, int32_t& index) {
  error_ = 0;
  index = 0;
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
  if (index < 0) {
    // -1 is the failure result, so a negative index is refused here rather than passed on.
    myerror::ParameterCode(index);
    return -1;
  }
  return index;
}

void mycalculate::StoreResult(int32_t operand, int32_t acc) {
  if (operand < 0) {
    if (int32_t* cell = Temporary(-operand)) *cell = acc;
    return;
  }
  Store(g_mycalcparser.TokenAt(operand).text.data(), acc, true);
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
      last_length_ = static_cast<int32_t>(std::strlen(word));
      return word;
    }
    RecordLast(0);
    return last_text_;
  }
  int32_t index = 0;
  if (!Resolve(word, index)) return last_text_;
  if (!g_myparameter.HasElement(index)) myerror::ParameterCode(index);
  RecordLast(index);
  return last_text_;
}

void mycalculate::SetValue(const char* operand, int32_t value) {
  if (operand) Store(operand, value, false);
}
