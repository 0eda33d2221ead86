// A place for the floors below the script's to read and write the script's named variables: the
// settings put their values there, screens leave their results there, and the save files hold
// the whole store. The script floor
// registers its variable store; until it does, reads give 0 and writes go nowhere. Names match in
// any letter case; a name no variable has is left alone. Not locked, as the store is not.
#pragma once

#include <cstdint>
#include <string>

class uufile;

class scriptvars {
 public:
  virtual ~scriptvars() = default;

  virtual bool Exists(const char* name) = 0;
  // 1 when the named variable exists and has element i (a plain variable has every i).
  virtual bool HasElement(const char* name, int32_t i) = 0;
  // Element i of the named variable (a plain variable ignores i); 0 when there is none.
  virtual int32_t GetInt(const char* name, int32_t i) = 0;
  virtual void SetInt(const char* name, int32_t value, int32_t i) = 0;
  // Copies text into the named string, cut to its capacity.
  virtual void SetString(const char* name, const char* text) = 0;
  // Sets the named string, when it is one, to the date month + "月" + day + "日(" + weekday + ")".
  virtual void SetDateText(const char* name, int32_t month, int32_t day, int32_t weekday) = 0;

  // The whole store for a save file: "ParamMax=" and the count, then one complemented line per
  // variable. 1 when a write failed (or there is no store), else 0.
  virtual int WriteDump(uufile& file) = 0;
  // One dump line (plain text) into the variable it names, when that exists.
  virtual void AssignDumpLine(const std::string& line) = 0;
};

// The registered store, or one that holds nothing.
scriptvars& ScriptVars();
// Null goes back to the store that holds nothing.
void RegisterScriptVars(scriptvars* vars);
