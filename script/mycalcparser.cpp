/*
 * Turns an expression or assignment text into a list of accumulator operations. Tokenize fills the
 * token table, AddPrecedence inserts parentheses into it, and BuildOps walks it once and emits
 * operations through AddOp. Each step works on what the one before left in the members, so Compile
 * resets them and keeps that order. The finished list is meant to be run from its last operation
 * to its first. Reset leaves reports_ alone, so a caller can compare the count before and after a
 * compile.
 */
#include "script/mycalcparser.h"

#include <algorithm>
#include <cstring>

#include "engine/uustring.h"
#include "script/myerror.h"

mycalcparser g_mycalcparser;

namespace {

bool IsOperandByte(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.';
}

int32_t OpcodeOf(const char* op) {
  static constexpr struct {
    const char* text;
    int32_t opcode;
  } kOps[] = {
      {"+", mycalcparser::kAdd},           {"-", mycalcparser::kSubtract},
      {"*", mycalcparser::kMultiply},      {"/", mycalcparser::kDivide},
      {"%", mycalcparser::kRemainder},     {"<=", mycalcparser::kLessEqual},
      {">=", mycalcparser::kGreaterEqual}, {"==", mycalcparser::kEqual},
      {"!=", mycalcparser::kNotEqual},     {"<", mycalcparser::kLess},
      {">", mycalcparser::kGreater},       {"&&", mycalcparser::kAnd},
      {"||", mycalcparser::kOr},
  };
  for (const auto& o : kOps) {
    if (std::strcmp(o.text, op) == 0) return o.opcode;
  }
  return mycalcparser::kAdd;
}

}  // namespace

void mycalcparser::Reset() {
  token_count_ = 0;
  operation_count_ = 0;
  levels_.fill(Level{});
  level_ = 0;
  shown_ = 0;
}

int mycalcparser::Compile(const char* text, int statement) {
  Reset();
  if (Tokenize(text) != 0) return 1;
  AddPrecedence();
  return BuildOps(statement);
}

bool mycalcparser::ShowOnce(int32_t limit) {
  if (shown_ & limit) return false;
  shown_ |= limit;
  ++reports_;
  return true;
}

// A full token table ends the whole compile: Tokenize passes the failure on and Compile returns 1.
// The limits that go through ShowOnce only drop or flatten what does not fit, and compiling goes
// on.
bool mycalcparser::AddToken(const char* text, int32_t n, int32_t type) {
  if (token_count_ >= kTokens) {
    ++reports_;
    myerror::TooManyOperations(kTokens);
    return false;
  }
  Token& t = tokens_[static_cast<size_t>(token_count_++)];
  // A token's text holds 67 bytes and the NUL, the same as the operand buffer in Tokenize; a
  // longer name is cut without a report.
  n = std::clamp(n, 0, static_cast<int32_t>(t.text.size()) - 1);
  std::memcpy(t.text.data(), text, static_cast<size_t>(n));
  t.text[static_cast<size_t>(n)] = '\0';
  t.type = type;
  return true;
}

int mycalcparser::Tokenize(const char* text) {
  // A null text makes no tokens and is no failure here. As an expression it compiles to a lone
  // reset; as a statement BuildOps refuses it for want of a "=".
  if (!text) return 0;
  const auto at = [text](int32_t i) { return static_cast<uint8_t>(text[i]); };
  int32_t n = 0;
  while (at(n) != 0 && at(n) != ';') n += uustring::IsLead(at(n)) && at(n + 1) != 0 ? 2 : 1;

  char operand[kTokenText + 4];
  const int32_t room = static_cast<int32_t>(sizeof operand) - 1;
  int32_t i = 0;
  while (i < n) {
    const uint8_t c = at(i);
    if (IsOperandByte(c) || c == '[') {
      // An operand runs on through bracketed parts, whose blanks are dropped: a[ 2 ] is a[2].
      int32_t len = 0;
      int32_t depth = 0;
      while (i < n) {
        const uint8_t b = at(i);
        // Only outside brackets does a foreign byte end the operand, so operators inside them stay
        // in its text: a[i+1]*2 gives the tokens a[i+1], * and 2.
        if (depth == 0 && !IsOperandByte(b) && b != '[') break;
        // A two-byte character is copied as a pair, so a second byte that equals "[" or "]" cannot
        // change the depth, and the buffer never ends in half a character.
        if (depth > 0 && uustring::IsLead(b) && i + 1 < n) {
          if (len + 2 <= room) {
            operand[len++] = static_cast<char>(b);
            operand[len++] = static_cast<char>(at(i + 1));
          }
          i += 2;
          continue;
        }
        if (b == '[') ++depth;
        if (b == ']') --depth;
        if ((b > 0x20 && b != 0x7F) && len < room) operand[len++] = static_cast<char>(b);
        ++i;
      }
      if (!AddToken(operand, len, kOperand)) return 1;
      continue;
    }
    const uint8_t d = i + 1 < n ? at(i + 1) : 0;
    int32_t length = 1;
    int32_t type = -1;
    // Two-byte operators are tested first; otherwise "<=" would split into "<" and a "=" that
    // counts as an assignment.
    if ((c == '&' && d == '&') || (c == '|' && d == '|') || (c == '!' && d == '=') ||
        ((c == '<' || c == '>' || c == '=') && d == '=')) {
      length = 2;
      type = kLogic;
    } else if (c == '<' || c == '>') {
      type = kLogic;
    } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '%') {
      type = kArithmetic;
    } else if (c == '(') {
      type = kOpen;
    } else if (c == ')') {
      type = kClose;
    } else if (c == '=') {
      type = kAssign;
    } else if (uustring::IsLead(c) && i + 1 < n) {
      length = 2;  // a two-byte character is passed over whole
    }
    // Blanks and bytes with no meaning here keep type -1 and are passed over without a token.
    if (type >= 0 && !AddToken(text + i, length, type)) return 1;
    i += length;
  }
  return 0;
}

// Does not check for room: the caller must make sure that token_count_ is below kTokens.
void mycalcparser::InsertToken(int32_t at, const char* text, int32_t type) {
  const auto from = tokens_.begin() + at;
  std::move_backward(from, tokens_.begin() + token_count_, tokens_.begin() + token_count_ + 1);
  ++token_count_;
  std::strcpy(from->text.data(), text);
  from->type = type;
}

int32_t mycalcparser::OperandStart(int32_t i) const {
  if (i < 0) return -1;
  const int32_t type = tokens_[static_cast<size_t>(i)].type;
  if (type == kOperand) return i;
  if (type != kClose) return -1;
  int32_t depth = 0;
  for (int32_t j = i; j >= 0; --j) {
    const int32_t t = tokens_[static_cast<size_t>(j)].type;
    if (t == kClose) ++depth;
    if (t == kOpen && --depth == 0) return j;
  }
  return -1;
}

// Operators right after operator i are taken in as signs of the operand, so a*-b is grouped as
// (a*-b). A "(" that is never closed reaches to the last token.
int32_t mycalcparser::OperandEnd(int32_t i) const {
  int32_t j = i + 1;
  const auto type = [this](int32_t k) { return tokens_[static_cast<size_t>(k)].type; };
  while (j < token_count_ && (type(j) == kArithmetic || type(j) == kLogic)) ++j;
  if (j >= token_count_) return token_count_;
  if (type(j) == kOperand) return j + 1;
  if (type(j) != kOpen) return j;
  int32_t depth = 0;
  for (int32_t k = j; k < token_count_; ++k) {
    if (type(k) == kOpen) ++depth;
    if (type(k) == kClose && --depth == 0) return k + 1;
  }
  return token_count_;
}

void mycalcparser::AddPrecedence() {
  for (int32_t i = 0; i < token_count_; ++i) {
    const Token& t = tokens_[static_cast<size_t>(i)];
    if (t.type != kArithmetic || std::strchr("*/%", t.text[0]) == nullptr) continue;
    // Two tokens are about to go in: with 98 in the table the pair still fits into 100, with 99
    // the operator stays ungrouped.
    if (token_count_ > kTokens - 2) {
      if (ShowOnce(kShownPrecedence)) myerror::ExpressionTooComplex(kTokens);
      continue;
    }
    int32_t start = OperandStart(i - 1);
    if (start < 0) start = i;  // no left operand: the group starts at the operator
    const int32_t end = OperandEnd(i);
    InsertToken(start, "(", kOpen);
    // The "(" moved the operator and the end one place on. In 1+2*3 the "*" is token 3, start 2
    // and end 5; "(" goes in at 2, i becomes 4 and ")" goes in at 6, giving 1+(2*3). A following
    // "*" or "/" then finds this group as its left operand.
    ++i;
    InsertToken(end + 1, ")", kClose);
  }
}

void mycalcparser::AddOp(int32_t operand, int32_t opcode) {
  if (operation_count_ >= kOperations) {
    if (ShowOnce(kShownOperations)) myerror::RecordTooComplex(kOperations);
    return;
  }
  // Each level is one block, in reverse token order, behind the blocks of the levels above it:
  // run from the last operation, the deepest groups go first and every level in token order.
  Level& level = levels_[static_cast<size_t>(level_)];
  const int32_t at = std::clamp(level.insert, 0, operation_count_);
  const auto from = operations_.begin() + at;
  std::move_backward(from, operations_.begin() + operation_count_,
                     operations_.begin() + operation_count_ + 1);
  ++operation_count_;
  *from = Operation{operand, opcode, level_};
  // Deeper blocks lie behind this one and have just moved back a place. This level's own insert
  // point stays, which is what puts its later operations in front of its earlier ones.
  for (int32_t l = level_ + 1; l < kLevels; ++l) ++levels_[static_cast<size_t>(l)].insert;
}

int mycalcparser::BuildOps(int statement) {
  // In a statement the operand before "=" becomes a store on level 0, and "=" opens level 1 for
  // the right side, which therefore runs first: a=5 runs as reset, add 5, store a. An expression
  // starts with a reset, and its first operand is added to that.
  int32_t pending = kStore;
  if (!statement) {
    AddOp(0, kReset);
    pending = kAdd;
  }
  bool has_assign = false;
  int32_t temporaries = 0;
  const auto open_level = [this](int32_t temporary) {
    if (level_ + 1 >= kLevels) {
      if (ShowOnce(kShownLevels)) myerror::CellCountExceeded(kLevels);
    } else {
      ++level_;
    }
    levels_[static_cast<size_t>(level_)].temporary = temporary;
    AddOp(0, kReset);
  };
  for (int32_t i = 0; i < token_count_; ++i) {
    const Token& t = tokens_[static_cast<size_t>(i)];
    switch (t.type) {
      case kOperand:
        AddOp(i, pending);
        break;
      case kArithmetic:
      case kLogic:
        pending = OpcodeOf(t.text.data());
        break;
      case kOpen:
        // The enclosing level uses the temporary as an operand, and the group stores into it at
        // its ")". For 1+(2*3) the run is reset, add 2, multiply by 3, store temporary 1, reset,
        // add 1, add temporary 1.
        ++temporaries;
        AddOp(-temporaries, pending);
        open_level(temporaries);
        pending = kAdd;
        break;
      case kClose: {
        // A ")" without its group stores nowhere: temporary 0 would be token 0, a variable.
        const int32_t k = levels_[static_cast<size_t>(level_)].temporary;
        if (k > 0) AddOp(-k, kStore);
        levels_[static_cast<size_t>(level_)].temporary = 0;
        // A surplus ")" is reported and the level stays at 0, so level_ never becomes a negative
        // index.
        if (level_ == 0) {
          ++reports_;
          myerror::CellCountWrong();
        } else {
          --level_;
        }
        break;
      }
      case kAssign:
        open_level(0);
        pending = kAdd;
        has_assign = true;
        break;
      default:
        break;
    }
  }
  if (statement && !has_assign) {
    ++reports_;
    myerror::NoLeftSide();
    return 1;
  }
  // A statement should end on the level its "=" opened, an expression on 0; an unclosed "(" or a
  // second "=" leaves it higher. This is reported and counted, but the result is still 0.
  if (level_ != (statement ? 1 : 0)) {
    ++reports_;
    myerror::CellCountWrong();
  }
  return 0;
}
