// The compiling half of the calculator: an expression or assignment text into a token table and
// a table of accumulator operations. Every operator but "*", "/" and "%" shares one
// left-to-right level; those three are given parentheses of their own before compiling.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class mycalcparser {
 public:
  static constexpr int32_t kTokens = 100;
  static constexpr int32_t kTokenText = 64;
  static constexpr int32_t kOperations = 100;
  static constexpr int32_t kLevels = 16;

  enum TokenType : int32_t {
    kOperand = 0,
    kAssign = 1,
    kArithmetic = 2,
    kOpen = 3,
    kClose = 4,
    kLogic = 5,
  };
  enum Opcode : int32_t {
    kStore = 0,
    kReset = 1,
    kAdd = 2,
    kSubtract = 3,
    kMultiply = 4,
    kDivide = 5,
    kRemainder = 6,
    kLessEqual = 7,
    kGreaterEqual = 8,
    kEqual = 9,
    kNotEqual = 10,
    kLess = 11,
    kGreater = 12,
    kAnd = 13,
    kOr = 14,
  };

  struct Token {
    std::array<char, kTokenText + 4> text{};  // a uustring's capacity for 64 characters
    int32_t type = kOperand;
  };
  // operand: a token index, or temporary k written -k.
  struct Operation {
    int32_t operand = 0;
    int32_t opcode = kReset;
    int32_t level = 0;
  };

  // 1 when a step failed (nothing may run), else 0.
  int Compile(const char* text, int statement);
  void Reset();
  int Tokenize(const char* text);
  // Groups every "*", "/" and "%" with its two operands, from the left.
  void AddPrecedence();
  int BuildOps(int statement);
  void AddOp(int32_t operand, int32_t opcode);

  void SetConditionMode(int flag) { condition_mode_ = flag; }
  int ConditionMode() const { return condition_mode_; }
  int32_t TokenCount() const { return token_count_; }
  const Token& TokenAt(int32_t i) const { return tokens_[static_cast<size_t>(i)]; }
  int32_t OperationCount() const { return operation_count_; }
  // Reports made by compiling since start-up: a text whose compiling reports is never kept.
  int32_t Reports() const { return reports_; }
  const Operation& OperationAt(int32_t i) const { return operations_[static_cast<size_t>(i)]; }

 private:
  struct Level {
    int32_t insert = 0;     // where the next operation of this level goes
    int32_t temporary = 0;  // the group's temporary; 0 for the level that "=" opens
  };
  // Limits reported once per compile, one bit each.
  enum Shown : int32_t {
    kShownPrecedence = 1,
    kShownOperations = 2,
    kShownLevels = 4,
  };

  bool AddToken(const char* text, int32_t n, int32_t type);
  void InsertToken(int32_t at, const char* text, int32_t type);
  // Start of the operand that ends at token i (an operand or a closed group); -1 when none.
  int32_t OperandStart(int32_t i) const;
  // One past the operand that follows operator i, the operators in between included.
  int32_t OperandEnd(int32_t i) const;
  bool ShowOnce(int32_t limit);

  std::array<Level, kLevels> levels_{};
  int32_t level_ = 0;
  int32_t shown_ = 0;
  int32_t condition_mode_ = 0;
  std::array<Token, kTokens> tokens_{};
  int32_t token_count_ = 0;
  std::array<Operation, kOperations> operations_{};
  int32_t operation_count_ = 0;
  int32_t reports_ = 0;
};

extern mycalcparser g_mycalcparser;
