// The script variable store. Find selects a variable; the getters and setters then work on the
// selected one, element i of an array (element 0 of a plain variable).
#pragma once

#include <cstdint>

class uustrlist;

class myparameter {
 public:
  // Empties the store and defines the built-in variables.
  int LoadBuiltins();
  // Back to the built-ins, then declares the script's own variables from its lines.
  int DeclareFromText(uustrlist& lines);
  // Selects the variable of that name (any letter case); 1, or 0 when there is none.
  int Find(const char* name);
  int32_t GetInt(int32_t i);
  void SetInt(int32_t v, int32_t i);
  const char* GetString(int32_t i);
  // Copies text into element i of the selected string variable, cut to its capacity.
  void SetString(const char* text, int32_t i);
};

extern myparameter g_myparameter;
