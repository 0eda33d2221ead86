#include "script/mycalculate.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "script/mycalcparser.h"
#include "script/myerror.h"
#include "script_fixture.h"

namespace {

class Calculator : public LoadedScript {
 protected:
  Calculator() { Fresh(); }
  // The declared variables back at their first values.
  void Fresh() {
    Load({".x = 5", ".y = 3", ".i = 2", ".n = -1", ".a[4] = 10, 20, 30, 40", ".s = \"hello\"",
          ".t[2] = \"ab\", \"cde\""});
  }
};

// n ones joined by "+".
std::string Ones(int n) {
  std::string text = "1";
  for (int k = 1; k < n; ++k) text += "+1";
  return text;
}

std::string Repeat(const std::string& part, int n) {
  std::string text;
  for (int k = 0; k < n; ++k) text += part;
  return text;
}

}  // namespace

TEST_F(Calculator, ExpressionsWithoutReports) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      // One left-to-right level for everything but "*", "/" and "%".
      {"1+2*3", 7},
      {"10-2-3", 5},
      {"8/2/2", 2},
      {"2+3*4*5", 62},
      {"2*(3+4)*5", 70},
      {"(1+2)*(3+4)", 21},
      {"100-10*2-5", 75},
      {"a[1]*a[2]/a[0]", 60},
      {"x==5&&y==3", 0},  // ((x==5)&&y)==3
      {"(x==5)&&(y==3)", 1},
      {"x!=0 && 1", 1},
      {"1<2<3", 1},
      {"3<2<1", 1},
      {"x>=5||0", 1},
      {"x<=4", 0},
      // Every comparison with equal operands.
      {"x<=5", 1},
      {"x>=5", 1},
      {"x==5", 1},
      {"x!=5", 0},
      {"x<5", 0},
      {"x>5", 0},
      {"n<=n", 1},
      {"n>=n", 1},
      // "%" binds as "*" and "/" do.
      {"10-7%4", 7},
      {"5+9%4", 6},
      {"7%4*2", 6},
      {"2*7%4", 2},
      {"5==2+3", 3},
      // A second operator replaces the first; an operand without one repeats it.
      {"-x", -5},
      {"2*-3", -1},
      {"6/+2", 8},
      {"5+-2", 3},
      {"5-+2", 7},
      {"3 4", 7},
      {"(5-3) 1", 1},
      // Division and remainder truncate toward zero.
      {"(0-7)/2", -3},
      {"(0-7)%3", -1},
      {"7%(0-3)", 1},
      // Skipped bytes: "!", a single "&" or "|", "_", quotes, two-byte characters whole.
      {"!x", 5},
      {"x&y", 8},
      {"x|y", 8},
      {"x_y", 8},
      {"\"5\"+1", 6},
      {"x\xa4"
       "A",
       5},
      // Operands.
      {"", 0},
      {"5;comment", 5},
      {"12abc", 12},
      {"a[ 2 ]", 30},
      {"a[i]", 30},
      {"a[0]+a[3]", 50},
      {"A[I]+X", 35},
      {"s", 0},
      {"t[1]", 3},  // a string element counts its capacity
      {"4294967296", INT_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g_mycalculate.Evaluate(c.text), c.value) << c.text;
    EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>()) << c.text;
  }
  EXPECT_EQ(g_mycalcparser.ConditionMode(), 0);
  EXPECT_EQ(Int("x"), 5) << "expressions assign nothing";
}

TEST_F(Calculator, ThirtyTwoBitWrapAroundNeverTraps) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"2147483647+1", INT_MIN},
      {"-2147483647-2", INT_MAX},
      {"0-2147483647-1-1", INT_MAX},
      {"2147483647*2", -2},
      {"65536*65536", 0},
      {"(0-65536)*32768", INT_MIN},
      {"(-2147483647-1)*n", INT_MIN},
      {"(-2147483647-1)/n", INT_MIN},
      {"(-2147483647-1)%n", 0},
      {"(-2147483647-1)/1", INT_MIN},
      {"0-(-2147483647-1)", INT_MIN},
      // Division by 0 leaves the accumulator.
      {"7/0", 7},
      {"7%0", 7},
      {"x/0+1", 6},
      {"x%(y-3)", 5},
      {"0/0", 0},
      {"(-2147483647-1)/0", INT_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g_mycalculate.Evaluate(c.text), c.value) << c.text;
  }
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>());
}

TEST_F(Calculator, StatementsStoreIntoTheirTarget) {
  const struct {
    const char* text;
    const char* target;
    int32_t index;
    int32_t value;
  } cases[] = {
      {"x = 7", "x", 0, 7},           {"x = x + 1", "x", 0, 6},
      {"a[2] = 99", "a", 2, 99},      {"a[i] = 98", "a", 2, 98},
      {"a[ 3 ] = x*2", "a", 3, 10},   {"x = (1+2)*3", "x", 0, 9},
      {"x = -y", "x", 0, -3},         {"x = a[1]", "x", 0, 20},
      {"x + 1 = 3", "x", 0, 3},  // further operands left of "=" have no effect
      {"x = 3 ; comment", "x", 0, 3}, {"x = 2147483647 + 1", "x", 0, INT_MIN},
      {"X = 4", "x", 0, 4},           {"= 8", "x", 0, 5},  // no target: nothing stored
  };
  for (const auto& c : cases) {
    Fresh();
    g_mycalculate.SetConditionMode(0);
    g_mycalculate.Execute(c.text);
    EXPECT_EQ(Int(c.target, c.index), c.value) << c.text;
    EXPECT_EQ(Int("y"), 3) << c.text;
    EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>()) << c.text;
  }
  Fresh();
  EXPECT_EQ(g_mycalculate.Execute("x + 1 = 3"), 4) << "the accumulator after the stray operands";
}

TEST_F(Calculator, FaultsAreReportedAndCountZero) {
  constexpr int32_t kAny = INT_MIN;
  using R = std::vector<std::function<void()>>;
  const struct {
    const char* text;
    int execute;
    int32_t value;
    R reports;
  } cases[] = {
      {"zz+1", 0, 1, {[] { myerror::UndefinedVariable("zz"); }}},
      {"y_z", 0, 3, {[] { myerror::UndefinedVariable("z"); }}},
      {"a[x-4]", 0, 0, {[] { myerror::UndefinedVariable("x-4"); }}},
      {"a[zz]+1", 0, 1, {[] { myerror::UndefinedVariable("zz"); }}},
      {"b[1]", 0, 0, {[] { myerror::UndefinedVariable("b[1]"); }}},
      {"a[4]", 0, 0, {[] { myerror::ParameterCode(4); }}},
      {"a[n]", 0, 0, {[] { myerror::ParameterCode(-1); }}},
      {"a[2", 0, 0, {[] { myerror::ArrayDefinition("a[2"); }}},
      {"(1+2", 0, kAny, {[] { myerror::CellCountWrong(); }}},  // the group is never stored
      {"1+2)", 0, 3, {[] { myerror::CellCountWrong(); }}},
      // A condition with "=": the part before it, nothing assigned.
      {"x = 3", 0, 5, {[] { myerror::CellCountWrong(); }}},
      {"x == 3", 1, 1, {[] { myerror::NoLeftSide(); }}},
      {"x", 1, 1, {[] { myerror::NoLeftSide(); }}},
      {"zz = 1", 1, 1, {[] { myerror::UndefinedVariable("zz"); }}},
      {"a[7] = 1", 1, 1, {[] { myerror::ParameterCode(7); }}},
  };
  for (const auto& c : cases) {
    Fresh();
    const int32_t value =
        c.execute ? g_mycalculate.Execute(c.text) : g_mycalculate.Evaluate(c.text);
    if (c.value != kAny) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    const auto got = recorder_.TakeHeads();
    EXPECT_EQ(got, Expected(c.reports)) << c.text;
    EXPECT_EQ(Int("x"), 5) << c.text;
    EXPECT_EQ(Int("a", 3), 40) << c.text;
  }

  // A second "=" opens a further level: the target gets the text between the two.
  g_mycalculate.Execute("x = y = 4");
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::CellCountWrong(); }}));
  EXPECT_EQ(Int("x"), 3);
  EXPECT_EQ(Int("y"), 3);
}

TEST_F(Calculator, TableLimits) {
  using R = std::vector<std::function<void()>>;
  constexpr int32_t kAny = INT_MIN;  // what a broken text gives is not the point
  const struct {
    std::string text;
    int32_t value;
    R reports;
  } cases[] = {
      {Ones(50), 50, {}},  // 99 tokens
      {Ones(51), 0, {[] { myerror::TooManyOperations(100); }}},
      // No room for the pair of the last "*": it groups from the left with the rest.
      {Ones(49) + "*2", 98, {[] { myerror::ExpressionTooComplex(100); }}},
      {Repeat("(", 15) + "7" + Repeat(")", 15), 7, {}},
      {Repeat("(", 16) + "7" + Repeat(")", 16),
       kAny,
       {[] { myerror::CellCountExceeded(16); }, [] { myerror::CellCountWrong(); }}},
      // The 20th group has no temporary: it counts 0.
      {Repeat("(1)+", 19) + "(1)", 19, {[] { myerror::StorageExceeded(20); }}},
      // 101 operations: the last is dropped.
      {Repeat("(1)+", 24) + "(1)",
       kAny,
       {[] { myerror::RecordTooComplex(100); }, [] { myerror::StorageExceeded(20); }}},
  };
  for (const auto& c : cases) {
    const int32_t value = g_mycalculate.Evaluate(c.text.c_str());
    if (c.value != kAny) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    const auto got = recorder_.TakeHeads();
    EXPECT_EQ(got, Expected(c.reports)) << c.text;
    // The same text twice: every limit is reported once per compile and evaluation.
    EXPECT_EQ(g_mycalculate.Evaluate(c.text.c_str()), value) << c.text;
    EXPECT_EQ(recorder_.TakeHeads(), got) << c.text;
  }
}

TEST_F(Calculator, SingleOperandsAndStrings) {
  const struct {
    const char* operand;
    int32_t value;
    int is_string;
    std::string text;
    int32_t length;
  } values[] = {
      {"x", 5, 0, "", 0},      {"a[1]", 20, 0, "", 0},   {"42", 42, 0, "", 0},
      {"s", 0, 1, "hello", 5}, {"t[1]", 3, 1, "cde", 3}, {"T[1]", 3, 1, "cde", 3},
  };
  for (const auto& c : values) {
    EXPECT_EQ(g_mycalculate.GetValue(c.operand), c.value) << c.operand;
    EXPECT_EQ(g_mycalculate.LastIsString(), c.is_string) << c.operand;
    EXPECT_EQ(g_mycalculate.LastText(), c.text) << c.operand;
    EXPECT_EQ(g_mycalculate.LastLength(), c.length) << c.operand;
  }
  recorder_.Take();
  EXPECT_EQ(g_mycalculate.GetValue("zz"), 0);
  EXPECT_EQ(g_mycalculate.Error(), 1);
  EXPECT_EQ(g_mycalculate.GetValue("x"), 5);
  EXPECT_EQ(g_mycalculate.Error(), 0);
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::UndefinedVariable("zz"); }}));

  const struct {
    const char* word;
    std::string text;
    int is_string;
    int32_t length;
  } strings[] = {
      {"s", "hello", 1, 5}, {"S", "hello", 1, 5},     {"t[0]", "ab", 1, 2}, {"T[1]", "cde", 1, 3},
      {"x", "", 0, 0},      {"plain", "plain", 1, 5},  // no such variable: the word itself
      {"a[1]", "", 0, 0},
  };
  for (const auto& c : strings) {
    EXPECT_EQ(g_mycalculate.GetString(c.word), c.text) << c.word;
    EXPECT_EQ(g_mycalculate.LastIsString(), c.is_string) << c.word;
    EXPECT_EQ(g_mycalculate.LastLength(), c.length) << c.word;
  }
  recorder_.Take();
  EXPECT_EQ(g_mycalculate.GetString("t[5]"), std::string());
  EXPECT_EQ(g_mycalculate.GetString("zz[1]"), std::string());
  const auto string_reports = recorder_.TakeHeads();
  EXPECT_EQ(string_reports, Expected({[] { myerror::ParameterCode(5); },
                                      [] { myerror::UndefinedVariable("zz[1]"); }}));
}

TEST_F(Calculator, StringsCountByTheirNumbers) {
  // A string takes part by its value field, a string element by its capacity; a statement
  // sets those and leaves the text alone, or cuts it to the new capacity.
  EXPECT_EQ(g_mycalculate.Evaluate("s + 2 == t[0]"), 1);
  g_mycalculate.Execute("s = 5");
  g_mycalculate.Execute("t[1] = 1");
  EXPECT_EQ(g_mycalculate.GetValue("s"), 5);
  EXPECT_EQ(g_mycalculate.LastText(), std::string("hello"));
  EXPECT_EQ(g_mycalculate.GetString("t[1]"), std::string("c"));
  EXPECT_EQ(g_mycalculate.LastLength(), 1);
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>());
}

TEST_F(Calculator, SetValueAndArrayIndexes) {
  g_mycalculate.SetValue("x", 9);
  g_mycalculate.SetValue("a[i]", 4);
  g_mycalculate.SetValue("a[ 3 ]", 7);
  g_mycalculate.SetValue("zz", 1);  // no such variable: nothing, and no report
  EXPECT_EQ(Int("x"), 9);
  EXPECT_EQ(Int("a", 2), 4);
  EXPECT_EQ(Int("a", 3), 7);
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>());

  EXPECT_EQ(g_mycalculate.ResolveArrayIndex("a[3]"), 3);
  EXPECT_EQ(g_myparameter.GetInt(3), 7) << "the cursor is left on the array";
  EXPECT_EQ(g_mycalculate.ResolveArrayIndex("a[9]"), 9) << "the range is the reader's to check";
  EXPECT_EQ(g_mycalculate.ResolveArrayIndex("a[zz]"), -1);
  EXPECT_EQ(g_mycalculate.ResolveArrayIndex("x]"), -1);
  EXPECT_EQ(g_mycalculate.ResolveArrayIndex("a[n]"), -1);
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got,
            Expected({[] { myerror::UndefinedVariable("zz"); },
                      [] { myerror::ArrayDefinition("x]"); }, [] { myerror::ParameterCode(-1); }}));
}

TEST_F(Calculator, AKeptStatementFindsItsVariableGoneAfterTheBuiltInsAfresh) {
  mycalcform form;
  g_mycalculate.Execute("x = 3", form);
  EXPECT_EQ(Int("x"), 3);
  ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
  g_mycalculate.Execute("x = 3", form);
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::UndefinedVariable("x"); }}));
}

TEST_F(Calculator, KeptFormsRunAsTheirTextsWould) {
  // Each text run twice from its text and twice from a kept form, from the same start: the same
  // values, reports and stores. The forms are kept on into a second round after the built-ins
  // were made afresh (the declared names are gone), where they look their names up again.
  const std::string texts[] = {
      "x+1",
      "a[i]*2",
      "a[x-4]",
      "a[zz]+1",
      "b[1]",
      "a[4]",
      "a[2",
      "12abc",
      "zz+1",
      "(1+2",
      "1+2)",
      "x = 3",
      "month*2+day",
      "s + 2 == t[0]",
      Ones(51),
      Ones(49) + "*2",
      Repeat("(", 16) + "7" + Repeat(")", 16),
      Repeat("(1)+", 19) + "(1)",
      "x = x + 1",
      "a[i] = a[i] + x",
      "zz = 1",
      "x",
      "7 = 1",
      "a[7] = 1",
      "month = month + 1",
      "a[a[0]] = 1",
      "x = y = 4",
  };
  struct Outcome {
    int32_t value;
    std::vector<std::string> reports;
    int32_t month, x, a2;
    bool operator==(const Outcome&) const = default;
  };
  std::vector<mycalcform> expressions(std::size(texts)), statements(std::size(texts));
  for (int round = 0; round < 2; ++round) {
    const auto start = [&] {
      Fresh();
      if (round == 1) g_myparameter.LoadBuiltins();
      g_mycalculate.SetValue("month", 4);
    };
    const auto run = [&](const std::function<int32_t()>& f) {
      std::vector<Outcome> outcomes;
      for (int k = 0; k < 2; ++k) {
        const int32_t value = f();
        outcomes.push_back({value, recorder_.TakeHeads(), g_myparameter.GetIntIfExists("month", 0),
                            g_myparameter.GetIntIfExists("x", 0),
                            g_myparameter.GetIntIfExists("a", 2)});
        recorder_.Take();
      }
      return outcomes;
    };
    for (size_t i = 0; i < std::size(texts); ++i) {
      const char* text = texts[i].c_str();
      SCOPED_TRACE(texts[i] + " round " + std::to_string(round));
      start();
      const auto plain = run([&] { return g_mycalculate.Evaluate(text); });
      start();
      EXPECT_TRUE(run([&] { return g_mycalculate.Evaluate(text, expressions[i]); }) == plain);
      start();
      const auto plain_statement = run([&] { return g_mycalculate.Execute(text); });
      start();
      EXPECT_TRUE(run([&] { return g_mycalculate.Execute(text, statements[i]); }) ==
                  plain_statement);
    }
  }
}

TEST_F(Calculator, ShortFormsLeaveTheStoreAsTheOperationsDo) {
  // One or two operands and at most a store run without the operation loop: the value, the
  // stores, the variable the store's cursor is left on (read back through it) and the error
  // state are those the operations give one by one.
  const struct {
    const char* text;
    bool statement;
    int32_t value;
    int32_t cursor;  // GetInt(0) after the run: the last operand's variable, 0 after a number
    int is_string;
    int32_t x;
  } cases[] = {
      {"x - 1", false, 4, 0, 0, 5},    {"1 + x", false, 6, 5, 0, 5},
      {"x * y", false, 15, 3, 0, 5},   {"x < y", false, 0, 3, 0, 5},
      {"x", false, 5, 5, 0, 5},        {"X % 3", false, 2, 0, 0, 5},
      {"x / 0", false, 5, 0, 0, 5},    {"2147483647 + 1", false, INT32_MIN, 0, 0, 5},
      {"s + 1", false, 1, 0, 0, 5},    {"1 + s", false, 1, 0, 1, 5},
      {"x = x + 1", true, 6, 6, 0, 6}, {"x = 4", true, 4, 4, 0, 4},
      {"x = y * i", true, 6, 6, 0, 6}, {"s = 2 + 1", true, 3, 3, 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    mycalcform form;
    g_mycalculate.GetValue("zz");  // an error the run clears
    recorder_.Take();
    const int32_t value =
        c.statement ? g_mycalculate.Execute(c.text, form) : g_mycalculate.Evaluate(c.text, form);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(g_mycalculate.Error(), 0);
    EXPECT_EQ(g_myparameter.GetInt(0), c.cursor);
    EXPECT_EQ(g_myparameter.IsString(), c.is_string);
    EXPECT_EQ(Int("x"), c.x);
    EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>());
  }

  // A kept form follows its variable from a plain one to an array's first element and back.
  mycalcform form;
  g_mycalculate.Execute("x = x + 1", form);
  EXPECT_EQ(Int("x"), 6);
  Load({".x[2] = 7, 9"});
  g_mycalculate.Execute("x = x + 1", form);
  EXPECT_EQ(Int("x", 0), 8);
  EXPECT_EQ(Int("x", 1), 9);
  Load({".y = 1", ".x = 2"});
  g_mycalculate.Execute("x = x + 1", form);
  EXPECT_EQ(Int("x"), 3);
  EXPECT_EQ(Int("y"), 1);
}
