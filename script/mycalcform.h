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

  State state = kEmpty;
  uint32_t generation = 0;
  std::vector<Op> ops;
  std::vector<Operand> operands;
  std::string texts;  // the operands' texts and index texts, each ended by a NUL
};
