// Tests of FormulaEvaluator: a table of accepted formulas with their values and of refused ones with
// the reason, the length and nesting limits, and an evaluator that stays usable after errors.
#include "engine/runtime/FormulaEvaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Runs formulas through FormulaEvaluator and compares either the value or the wording of the
// error. Two tables drive most of it: each accepted row gives a formula, a value for x and the
// expected result, and each refused row a formula and a piece of the message it must cause.
// Separate tests then cover the exact limits, bad variable bindings, and one evaluator used for
// several formulas in a row, where neither an error nor a binding may carry over to the next call.
struct Accepted {
    const char* formula;
    double x;
    double value;
};

class FormulaAccepted : public ::testing::TestWithParam<Accepted> {};

// x is bound for every row, including formulas that never mention it, so an unused binding must
// not be an error.
TEST_P(FormulaAccepted, GivesItsValue) {
    FormulaEvaluator evaluator;
    const FormulaVariable x{"x", GetParam().x};
    // The braces pass a pointer and a count, here a single variable.
    const FormulaResult result = evaluator.Evaluate(GetParam().formula, {&x, 1});
    ASSERT_TRUE(result.ok()) << GetParam().formula << ": " << result.error;
    EXPECT_DOUBLE_EQ(result.value, GetParam().value) << GetParam().formula;
}

// The rows on precedence are chosen so that a wrong grouping gives another value. 10-4-3 is 3 from
// the left but 9 from the right, and 8/4/2 is 1 or 4. Remainder ranks with multiplication: 2*3%4
// is (2*3)%4 = 2, where 2*(3%4) would be 6, while 2+7%4 is 2+3 = 5.
INSTANTIATE_TEST_SUITE_P(Table, FormulaAccepted,
                         ::testing::Values(
                             // The shop's default price: 150 for the first unlock, then 300, 450.
                             Accepted{"150*x + 150", 0, 150}, Accepted{"150*x + 150", 1, 300},
                             Accepted{"150*x + 150", 2, 450}, Accepted{"100", 7, 100},
                             Accepted{"x*3000", 3, 9000}, Accepted{"x", 12, 12},
                             // Precedence and associativity.
                             Accepted{"1+2*3", 0, 7}, Accepted{"(1+2)*3", 0, 9}, Accepted{"10-4-3", 0, 3},
                             Accepted{"8/4/2", 0, 1}, Accepted{"2*3%4", 0, 2}, Accepted{"2+7%4", 0, 5},
                             Accepted{"20/4*5", 0, 25}, Accepted{"10-2*3+1", 0, 5},
                             // Division is real, remainder keeps the dividend's sign (as C# does).
                             Accepted{"10/4", 0, 2.5}, Accepted{"7 % 3", 0, 1}, Accepted{"-7 % 3", 0, -1},
                             Accepted{"7 % -3", 0, 1}, Accepted{"5.5 % 2", 0, 1.5},
                             // Signs.
                             Accepted{"-x", 4, -4}, Accepted{"+5", 0, 5}, Accepted{"-(2+3)", 0, -5},
                             Accepted{"2*-3", 0, -6}, Accepted{"2 - -1", 0, 3},
                             // Number forms and white space.
                             Accepted{"1.5e3", 0, 1500}, Accepted{"2E-1", 0, 0.2},
                             Accepted{".5 + 1.", 0, 1.5}, Accepted{"  3 \t", 0, 3},
                             Accepted{"((((1))))", 0, 1}, Accepted{"0*x", 1e6, 0}, Accepted{"x/3", 0, 0}));

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// The formula is a std::string and not a plain pointer because one row holds a zero byte in its
// middle.
struct Refused {
    const char* name;
    std::string formula;
    const char* errorMentions;
};

class FormulaRefused : public ::testing::TestWithParam<Refused> {};

// A refusal must also leave the value at exactly 0, so a caller that ignores the error never sees
// a half-computed number. The message is matched by substring, which lets the rest of its wording
// change.
TEST_P(FormulaRefused, WithAnError) {
    FormulaEvaluator evaluator;
    const FormulaVariable x{"x", 2};
    const FormulaResult result = evaluator.Evaluate(GetParam().formula, {&x, 1});
    EXPECT_FALSE(result.ok()) << GetParam().formula << " gave " << result.value;
    EXPECT_EQ(result.value, 0.0);
    EXPECT_NE(result.error.find(GetParam().errorMentions), std::string::npos) << result.error;
}

// 1/(1/0) would come out as 0 in floating point, because 1 divided by infinity is finite; checking
// only the final result would miss it. 150/(x-2) divides by zero since the test binds x to 2. 0x10
// is read as the number 0 followed by the name x10. The zero byte's literal is split in two
// because "\02" would be read as a single octal escape, and its length of 4 counts 1, +, the zero
// and 2.
INSTANTIATE_TEST_SUITE_P(
    Table, FormulaRefused,
    ::testing::Values(
        Refused{"Empty", "", "empty"}, Refused{"Blank", "  \t ", "empty"},
        Refused{"Function", "sin(1)", "function"}, Refused{"FunctionWithSpace", "abs (x)", "function"},
        Refused{"BuiltInConstant", "_pi", "unknown name"},
        Refused{"UnknownName", "y + 1", "unknown name 'y'"}, Refused{"Assignment", "x = 3", "assignment"},
        Refused{"CompoundAssignment", "x += 3", "assignment"}, Refused{"Equality", "1 == 1", "comparison"},
        Refused{"Less", "1 < 2", "comparison"}, Refused{"NotEqual", "1 != 2", "comparison"},
        Refused{"Comma", "1, 2", "several"}, Refused{"Semicolon", "1; 2", "several"},
        Refused{"Conditional", "1 ? 2 : 3", "conditional"}, Refused{"Power", "2^3", "power"},
        Refused{"Logical", "1 && 1", "logical"}, Refused{"StringLiteral", "\"a\"", "unexpected character"},
        Refused{"Hexadecimal", "0x10", "unknown name 'x10'"}, Refused{"NonAscii", "１+1", "0xef"},
        Refused{"ZeroByte",
                std::string("1+\0"
                            "2",
                            4),
                "0x00"},
        Refused{"DanglingOperator", "1 +", "formula error"},
        Refused{"LeadingOperator", "* 1", "formula error"},
        Refused{"EmptyParentheses", "()", "formula error"}, Refused{"Unclosed", "(1 + 2", "missing ')'"},
        Refused{"Unopened", "1 + 2)", "without a matching"}, Refused{"TwoNumbers", "1 2", "formula error"},
        Refused{"NumberThenName", "2x", "formula error"}, Refused{"TwoPoints", "1.2.3", "formula error"},
        Refused{"DivisionByZero", "1/0", "division by zero"},
        Refused{"HiddenDivisionByZero", "1/(1/0)", "division by zero"},
        Refused{"DivisionByZeroVariable", "150/(x-2)", "division by zero"},
        Refused{"RemainderByZero", "5 % 0", "division by zero"},
        Refused{"Overflow", "1e308 * 10", "not a finite"}, Refused{"HugeLiteral", "1e400", "formula error"},
        Refused{"TooLong", std::string(FormulaEvaluator::kMaxLength + 1, '1'), "longer than 256"},
        Refused{"TooDeep", std::string(33, '(') + "1" + std::string(33, ')'), "deeper than 32"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(FormulaLimits, InputAtTheLimitsIsAccepted) {
    FormulaEvaluator evaluator;
    std::string longest = "1";
    // Each step adds two characters to an odd length, so under the limit of 256 the text ends at
    // 255 characters.
    while (longest.size() + 2 <= FormulaEvaluator::kMaxLength)
        longest += "+1";
    ASSERT_LE(longest.size(), FormulaEvaluator::kMaxLength);
    const FormulaResult sum = evaluator.Evaluate(longest);
    ASSERT_TRUE(sum.ok()) << sum.error;
    // A text of n characters holds (n + 1) / 2 ones: 255 characters make 128 ones, and the sum is
    // 128.
    EXPECT_EQ(sum.value, static_cast<double>((longest.size() + 1) / 2));

    // 32 nested parentheses are the deepest accepted; the refused table uses 33.
    const std::string deepest = std::string(32, '(') + "7" + std::string(32, ')');
    const FormulaResult deep = evaluator.Evaluate(deepest);
    ASSERT_TRUE(deep.ok()) << deep.error;
    EXPECT_EQ(deep.value, 7.0);
}

// Bindings are checked even when the formula does not use them: "1" alone fails if a variable is
// called 1x. A name bound twice is an error, so neither value wins silently.
TEST(FormulaVariables, BadBindingsAreErrorsAndNamesOnlyResolveWhenBound) {
    FormulaEvaluator evaluator;
    const FormulaVariable badName[] = {{"1x", 1}};
    EXPECT_FALSE(evaluator.Evaluate("1", badName).ok());
    const FormulaVariable twice[] = {{"x", 1}, {"x", 2}};
    EXPECT_NE(evaluator.Evaluate("x", twice).error.find("twice"), std::string::npos);
    // Without a binding, x is an unknown name, not zero.
    EXPECT_NE(evaluator.Evaluate("150*x + 150").error.find("unknown name 'x'"), std::string::npos);
    const FormulaVariable two[] = {{"x", 3}, {"level", 10}};
    // Names are matched by spelling and not by position: level is bound second but used first,
    // giving 10 * 3 + 1 = 31.
    const FormulaResult both = evaluator.Evaluate("level*x + 1", two);
    ASSERT_TRUE(both.ok()) << both.error;
    EXPECT_EQ(both.value, 31.0);
}

// Failures while computing (1/0) and while parsing (1 +) are both followed by a good formula on
// the same evaluator, which must give its normal value.
TEST(FormulaEvaluatorReuse, AnErrorLeavesNothingBehindForTheNextFormula) {
    FormulaEvaluator evaluator;
    const FormulaVariable one{"x", 5};
    EXPECT_FALSE(evaluator.Evaluate("1/0").ok());
    const FormulaResult after = evaluator.Evaluate("x*2", {&one, 1});
    ASSERT_TRUE(after.ok()) << after.error;
    EXPECT_EQ(after.value, 10.0);
    // The variable from the previous call is gone.
    EXPECT_FALSE(evaluator.Evaluate("x*2").ok());
    EXPECT_FALSE(evaluator.Evaluate("1 +").ok());
    EXPECT_EQ(evaluator.Evaluate("2+2").value, 4.0);
    // The same formula with a new value sees the new value.
    const FormulaVariable six{"x", 6};
    // A result remembered by formula text alone would still be 10 here.
    EXPECT_EQ(evaluator.Evaluate("x*2", {&six, 1}).value, 12.0);
}

// The free function follows the same rules as an evaluator object: 150 * 2 + 150 is 450, and a
// function call is refused, not run.
TEST(FormulaShared, EvaluateFormulaUsesOneEvaluator) {
    const FormulaVariable x{"x", 2};
    EXPECT_EQ(EvaluateFormula("150*x + 150", {&x, 1}).value, 450.0);
    EXPECT_FALSE(EvaluateFormula("exit(0)").ok());
}

}  // namespace
}  // namespace engine
