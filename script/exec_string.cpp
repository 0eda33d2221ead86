// The "string." words: compare, copy and append string variables.
#include <cstring>
#include <string>

#include "script/mycalculate.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

// Selects the string variable that token n names and gives the element it means; false when the
// token names none. A plain name that names no variable is reported only when report is set; an
// element that cannot be resolved always is, as the calculator reports it.
bool LocateString(int32_t n, int32_t& index, bool report) {
  if (g_mytext01.GetTokenKind(n) != kTokenWord) return false;
  const char* name = g_mytext01.GetToken(n)->Data();
  index = 0;
  if (std::strchr(name, '[') != nullptr) {
    index = g_mycalculate.ResolveArrayIndex(name);
    if (index < 0) return false;
    if (!g_myparameter.HasElement(index)) {
      myerror::ParameterCode(index);
      return false;
    }
  } else if (!g_myparameter.Find(name)) {
    if (report) g_mycalculate.GetValue(name);  // a number is not reported, and is no variable
    return false;
  }
  return g_myparameter.IsString() == 1;
}

// The text of the selected string variable up to its capacity.
std::string SelectedText(int32_t index) {
  const char* text = g_myparameter.GetString(index);
  const int32_t capacity = g_myparameter.GetSize(index);
  int32_t n = 0;
  while (n < capacity && text[n] != '\0') ++n;
  return std::string(text, static_cast<size_t>(n));
}

bool ReadStringVariable(int32_t n, std::string& text, bool report) {
  int32_t index = 0;
  if (!LocateString(n, index, report)) return false;
  text = SelectedText(index);
  return true;
}

// The second operand: a quoted text or a string variable.
bool ReadSource(std::string& text, bool report) {
  if (g_mytext01.GetTokenKind(2) == kTokenQuoted) {
    text = g_mytext01.GetToken(2)->Data();
    return true;
  }
  return ReadStringVariable(2, text, report);
}

uint8_t Fold(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

int32_t Compare(const std::string& a, const std::string& b, int mode) {
  for (size_t i = 0;; ++i) {
    auto x = static_cast<uint8_t>(i < a.size() ? a[i] : 0);
    auto y = static_cast<uint8_t>(i < b.size() ? b[i] : 0);
    if (mode == 2) {
      x = Fold(x);
      y = Fold(y);
    }
    if (x != y) {
      if (mode == 2) return x - y;
      return x < y ? -1 : 1;
    }
    if (x == 0) return 0;
  }
}

}  // namespace

int myscript::ExecStringCompare(int mode) {
  std::string a, b;
  int32_t result = 0;
  if (!ReadStringVariable(1, a, true)) {
    result = -2;
  } else if (!ReadSource(b, true)) {
    result = -3;
  } else {
    result = Compare(a, b, mode);
  }
  g_mycalculate.SetValue("flag", result);
  return kResultNext;
}

int myscript::ExecStringCopy(int mode) {
  std::string a, b;
  if (!ReadStringVariable(1, a, false) || !ReadSource(b, false)) return kResultNext;
  const std::string text = mode == 2 ? a + b : b;
  int32_t index = 0;
  // Reading the source selected another variable.
  if (LocateString(1, index, false)) g_myparameter.SetString(text.c_str(), index);
  return kResultNext;
}
