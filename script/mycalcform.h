// An expression or statement compiled once: the calculator's operations in the order they run,
// and each operand's text with what it names in the variable store. What a name stands for is
// looked up again whenever the store's generation changed (a load, the built-ins afresh), so an
// operand names whatever the text would name at that moment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct mycalcform {
  enum State : int32_t {
    kEmpty,      // not compiled yet
    kReady,      // compiled without a report: run as it is
    kEveryTime,  // its compiling reports: compiled afresh each time, so the reports repeat
  };
  enum OperandKind : int32_t {
    kNone = -2,       // a reset: no operand
    kTemporary = -1,  // a group's temporary
    kNumber,          // leading digits, no variable of that name
    kVariable,        // value: the slot
    kUndefined,       // no variable, no digits
    kElement,         // name[index]; value: the array's slot or -1
    kNoClose,         // a "[" without its "]"
  };
  enum IndexKind : int32_t { kIndexNumber, kIndexVariable, kIndexUndefined };
  struct Operand {
    int32_t kind = kNumber;
    int32_t value = 0;
    int32_t index_kind = kIndexNumber;
    int32_t index = 0;  // the number, or the slot of the variable
    uint32_t text = 0;  // where the operand's text starts in texts
    uint32_t part = 0;  // where the index text starts in texts
  };
  struct Op {
    int32_t opcode = 0;
    int32_t operand = 0;  // the operand's place in operands, or temporary k written -k
    // The operand's kind and value copied in, so the usual operands need no second look.
    int32_t kind = kNone;
    int32_t value = 0;
  };

  const char* Text(uint32_t at) const { return texts.c_str() + at; }

  // The usual form, one or two operands (each a number or a plain variable) and at most a store
  // into a plain variable, bound to the values themselves so it runs without the operation loop.
  // Valid while the store's generation is the form's.
  struct Pair {
    bool on = false;
    int32_t opcode = -1;            // the operator between the two operands; -1 for one operand
    const int32_t* left = nullptr;  // the variable's value, or null for left_number
    const int32_t* right = nullptr;
    int32_t left_number = 0;
    int32_t right_number = 0;
    int32_t* target = nullptr;  // the stored variable's value; null without a store
    int32_t selected = -1;      // the slot the store's cursor is left on, as the loop leaves it
  };

  State state = kEmpty;
  uint32_t generation = 0;
  std::vector<Op> ops;
  std::vector<Operand> operands;
  std::string texts;  // the operands' texts and index texts, each ended by a NUL
  Pair pair;
};
