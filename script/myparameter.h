// The script variable store: named integers, integer arrays, strings and string arrays. The
// built-ins keep their values for the whole run; a script's own variables are declared afresh
// from its lines at every load. Find selects a variable (any letter case); the getters and
// setters then work on the selected one, element i of an array (a plain variable ignores i).
//
// Every string owns a zero-filled buffer of at least capacity + 1 bytes, so its text always ends
// inside it; a literal that gives a variable its text is copied, and its length becomes the
// capacity to which later values are cut. Nothing here writes into the script text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scriptvars.h"
#include "engine/uustring.h"

class uufile;
class uustrlist;

class myparameter {
 public:
  static constexpr int32_t kVariables = 200;
  static constexpr int32_t kBuiltins = 94;
  static constexpr int32_t kIntCells = 1500;
  static constexpr int32_t kStringPoolBytes = 20000;

  myparameter();
  myparameter(const myparameter&) = delete;
  myparameter& operator=(const myparameter&) = delete;

  // LoadBuiltins' result.
  int Init();
  // Empties the store and defines the built-ins with their initial values: 0, or -2/-3 when the
  // int cells or the string pool ran out.
  int LoadBuiltins();
  // Back to the built-ins (their values kept), then declares the variables of the lines: 0, or
  // 1 (too many variables) / -2 (a bad or too large array) when declaring stopped.
  int DeclareFromText(uustrlist& lines);
  // Reports every name that an earlier variable already has (any letter case); 1 when any.
  int CheckDuplicates();

  // 1 and selects the first variable of that name, any letter case; 0 (nothing selected) when
  // there is none.
  int Find(const char* name);
  // The slot (from 0) of the first variable of that name, -1 when none; selects nothing.
  int32_t Slot(const char* name) const;
  // Selects the variable in slot (as Find does); a slot of -1 selects none.
  void Select(int32_t slot) { selected_ = slot; }
  // Changes whenever the set of variables may have changed (a load or the built-ins afresh), so
  // slots kept from an earlier generation are looked up again.
  uint32_t Generation() const { return generation_; }
  // Integer: its value; integer array: element i; string: its value field; string array: the
  // capacity of element i. An array index out of range is reported and reads 0.
  int32_t GetInt(int32_t i);
  void SetInt(int32_t v, int32_t i);
  // Select(slot) followed by GetInt(0) or SetInt(v, 0), with a plain variable's case inline.
  int32_t GetIntAt(int32_t slot) {
    selected_ = slot;
    const Descriptor& d = vars_[slot];
    return d.is_array ? GetInt(0) : d.value;
  }
  void SetIntAt(int32_t slot, int32_t v) {
    selected_ = slot;
    Descriptor& d = vars_[slot];
    if (d.is_array) {
      SetInt(v, 0);
    } else {
      d.value = v;
    }
  }
  // The value field of the plain variable in slot (GetIntAt and SetIntAt read and write it); null
  // for an array. It stays that variable's for the generation.
  int32_t* PlainValue(int32_t slot) { return vars_[slot].is_array ? nullptr : &vars_[slot].value; }
  // The text of a string (element i of a string array); the empty text for anything else.
  const char* GetString(int32_t i);
  // Integer 0; integer array element i; string (array element) its capacity.
  int32_t GetSize(int32_t i);
  int IsString();
  // 1 when element i of the selected variable exists (a plain variable has every i); nothing is
  // reported.
  int HasElement(int32_t i);
  // Copies text into the string (element i), cut to the capacity; an empty text clears it.
  void SetString(const char* text, int32_t i);
  void ClearString(int32_t i);
  // Gives the variable (element i) the n bytes at text as its value and n as its capacity; a
  // built-in string keeps its own capacity. The variable becomes a string.
  void SetTextRef(const char* text, int32_t n, int32_t i);
  // Runs a string assignment statement: name (or name[index]) = "text".
  void AssignString(const char* statement);

  // Where the parts of "name[index] = values" lie in the n bytes at p, from byte from on: the
  // one reading of declarations, string assignments and dump lines.
  struct Target {
    int32_t name_end = 0;  // the name runs from from to here: to the "[", or to "=" or a blank
    int32_t open = -1;     // the "[" before the first "=", -1 without
    int32_t close = -1;    // the first "]" after it, -1 without
  };
  static Target ParseTarget(const char* p, int32_t from, int32_t n);

  // month + "月" + day + "日(" + weekday name + ")" into out (made for 128 characters when it has
  // no buffer); returns the text.
  static const char* FormatDate(uustring& out, int32_t month, int32_t day, int32_t weekday);
  // Sets the string variable, when it exists, to that date.
  void SetDateText(const char* name, int32_t month, int32_t day, int32_t weekday);
  // Element index of the variable; 0 when there is no such variable.
  int32_t GetIntIfExists(const char* name, int32_t index);

  // The variable dump: "ParamMax=" and the count, then one line per variable, complemented.
  // 1 when a write failed, else 0.
  int WriteDump(uufile& file);
  // Reads dump lines to the end of the file (plain: not complemented) into the variables that
  // exist; other variables keep their values.
  void LoadDump(uufile& file, int plain);
  // Every byte of the text up to its terminator complemented.
  static void InvertLine(uustring& string);

  // The next complemented line (of any length) back as text: its length, -1 at the end of file.
  static int32_t ReadComplementedLine(uufile& file, std::string& text);
  // The next CR LF line (of any length) as it is: its length, -1 at the end of the file.
  static int32_t ReadPlainLine(uufile& file, std::string& text);
  // One dump line (plain text) into the variable it names, when that exists.
  void AssignDumpLine(const std::string& line);

  int32_t GetVariableCount() const { return count_; }

 private:
  struct Descriptor {
    int32_t value = 0;
    int32_t is_array = 0;
    int32_t first = 0;
    int32_t count = 0;
    int32_t is_string = 0;
    int32_t owns_buffer = 0;  // a built-in string's buffer in the string pool
    char* text = nullptr;
    int32_t capacity = 0;
    int32_t room = 0;  // bytes of the text buffer, its terminator included; 0 without one
    uustring name;
  };
  // One string: where its text is and how much of the buffer the value may use.
  struct Text {
    char** text;
    int32_t* capacity;
    int32_t* room;
  };

  int DefineBuiltins();
  void ClearDescriptor(Descriptor& d);
  Descriptor* Selected();
  // Element i of the selected array, reported when out of range.
  bool InRange(const Descriptor& d, int32_t i);
  // The string or element i of the selected string array; none (reported when out of range).
  bool TextOf(Descriptor& d, int32_t i, Text& out);
  void SetIntOf(Descriptor& d, int32_t v, int32_t i);
  void SetTextOf(Descriptor& d, const char* text, int32_t n, int32_t i);
  // Makes the buffer hold at least n + 1 bytes, taken from the text pool; false when full.
  bool Reserve(Text t, int32_t n);
  static void CopyText(Text t, const char* text, int32_t n);
  // Drops the texts that built-ins took from the text pool, before the pool is reused.
  void DropPoolTexts();
  // A declaration line; false when declaring stops (result set).
  bool Declare(uustrlist& lines, int32_t& seen, uustring& line, int32_t start, int& result);
  void DumpLine(Descriptor& d, std::string& out);

  // The names by a hash of their A-Z-folded text, open addressing: a cell holds slot + 1, 0 when
  // empty. Only the first variable of a name is entered, so a lookup finds what a scan in
  // declaration order would.
  static constexpr int32_t kHashCells = 512;
  using HashTable = std::array<int16_t, kHashCells>;
  static uint32_t HashName(const char* name);
  // Enters slot unless an earlier variable has its name; false then.
  bool Enter(HashTable& table, int32_t slot);
  int32_t LookUp(const HashTable& table, const char* name, uint32_t hash) const;

  Descriptor vars_[kVariables];
  uint32_t hashes_[kVariables] = {};
  HashTable builtin_names_{};  // built with the built-ins, the start of every load's table
  HashTable names_{};
  uint32_t generation_ = 0;
  int32_t selected_ = -1;
  int32_t int_mark_ = 0;
  int32_t builtin_count_ = 0;
  int32_t count_ = 0;

  // Int cells: integer array elements, or string array element capacities with their texts.
  int32_t ints_[kIntCells] = {};
  char* cell_texts_[kIntCells] = {};
  int32_t cell_rooms_[kIntCells] = {};
  int32_t ints_used_ = 0;
  std::unique_ptr<char[]> string_pool_;  // the built-in strings' buffers
  int32_t string_used_ = 0;
  // Texts that declarations and assignments give: every literal of a script grows at most one
  // buffer once, so a pool the size of the script text is enough until the next load.
  std::unique_ptr<char[]> text_pool_;
  int32_t text_pool_bytes_ = 0;
  int32_t text_used_ = 0;
  std::string line_;  // the dump line being built or read
};

extern myparameter g_myparameter;

// A store seen through the engine's place for named variables; g_myparameter's is registered as
// the program starts.
class myparametervars final : public scriptvars {
 public:
  explicit myparametervars(myparameter& store) : store_(store) {}

  bool Exists(const char* name) override { return store_.Find(name) != 0; }
  bool HasElement(const char* name, int32_t i) override {
    return store_.Find(name) && store_.HasElement(i);
  }
  int32_t GetInt(const char* name, int32_t i) override { return store_.GetIntIfExists(name, i); }
  void SetInt(const char* name, int32_t value, int32_t i) override {
    if (store_.Find(name)) store_.SetInt(value, i);
  }
  void SetString(const char* name, const char* text) override {
    if (store_.Find(name)) store_.SetString(text, 0);
  }
  void SetDateText(const char* name, int32_t month, int32_t day, int32_t weekday) override {
    store_.SetDateText(name, month, day, weekday);
  }
  int WriteDump(uufile& file) override { return store_.WriteDump(file); }
  void AssignDumpLine(const std::string& line) override { store_.AssignDumpLine(line); }

 private:
  myparameter& store_;
};
