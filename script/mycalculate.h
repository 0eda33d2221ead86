// The expression calculator: integer expressions and the values that script words stand for.
#pragma once

#include <cstdint>

class mycalculate {
 public:
  // The value of an expression (a number, a variable, an element or a formula); 0 when it
  // does not compile.
  int32_t Evaluate(const char* text);
  // The text one word stands for: a string variable's text, the empty text for a number
  // variable, the word itself when no variable has that name.
  const char* GetString(const char* word);
};

extern mycalculate g_mycalculate;
