// FormulaEvaluator: a character-level screen that lets only arithmetic through, then muParser with
// every built-in stripped and the five operators defined by us (so that / and % can report a zero
// divisor, which IEEE arithmetic would turn into inf, or hide entirely as in 1/(1/0)).
#include "engine/runtime/FormulaEvaluator.h"

#include <muParser.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

namespace engine {
namespace {

// muParser callbacks are plain function pointers; the evaluator runs on one thread at a time.
thread_local bool divisorWasZero = false;

double Add(double a, double b) {
    return a + b;
}
double Subtract(double a, double b) {
    return a - b;
}
double Multiply(double a, double b) {
    return a * b;
}
double Divide(double a, double b) {
    // The flag stays set for the rest of the evaluation, so a finite final result can't hide the
    // zero divisor. Negative zero compares equal to 0.0 and is caught as well.
    if (b == 0.0) divisorWasZero = true;
    return a / b;
}
double Remainder(double a, double b) {
    if (b == 0.0) {
        divisorWasZero = true;
        return NAN;
    }
    // The result takes the sign of the dividend and fractions are kept: -7 % 3 gives -1 and 5.5 %
    // 2 gives 1.5.
    return std::fmod(a, b);
}
double Negate(double a) {
    return -a;
}
double Identity(double a) {
    return a;
}

bool IsNameStart(char c) {
    // The cast matters: passing a negative char to the ctype functions is undefined, and bytes
    // above 0x7f are negative where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Uses the same character tests as the name scan in ScreenFormula, so a variable accepted here can
// be matched in a formula.
bool IsName(std::string_view text) {
    if (text.empty() || !IsNameStart(text.front())) return false;
    for (char c : text)
        if (!IsNameChar(c)) return false;
    return true;
}

std::string At(std::size_t position) {
    return " at position " + std::to_string(position);
}

// Printable ASCII is quoted as it is; control characters and the bytes of multi-byte text appear
// as hex, so byte 0xC3 reads 0xc3 and the message stays readable.
std::string DescribeChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) return std::string("'") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", byte);
    return hex;
}

// Yields an empty view when only blanks remain. It serves both the look-ahead for a call's
// parenthesis and the test for a blank formula.
std::string_view NextNonSpace(std::string_view text, std::size_t from) {
    while (from < text.size() && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    return text.substr(from);
}

// Refuses, before muParser sees it, anything that is not numbers, bound names, + - * / % and
// parentheses. muParser then only judges the arrangement of those tokens.
std::string ScreenFormula(std::string_view formula, std::span<const FormulaVariable> variables) {
    // Checked first, so the scan below and muParser work on a bounded text.
    if (formula.size() > FormulaEvaluator::kMaxLength)
        return "formula is longer than " + std::to_string(FormulaEvaluator::kMaxLength) + " characters";
    int depth = 0;
    std::size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            // Takes any run of digits and dots without judging it; something like 1.2.3 gets
            // through here and is left to muParser.
            while (i < formula.size() &&
                   (std::isdigit(static_cast<unsigned char>(formula[i])) || formula[i] == '.'))
                ++i;
            // An exponent belongs to the number only when digits follow it ("1e3", "2E-4").
            if (i < formula.size() && (formula[i] == 'e' || formula[i] == 'E')) {
                // j looks ahead while i stays put until a digit is confirmed. For "2E-4" it passes
                // the E and the minus and lands on 4, so i follows. For "2e" i stays on the e,
                // which the next turn reads as a name and refuses unless e is bound.
                std::size_t j = i + 1;
                if (j < formula.size() && (formula[j] == '+' || formula[j] == '-')) ++j;
                if (j < formula.size() && std::isdigit(static_cast<unsigned char>(formula[j]))) {
                    i = j;
                    while (i < formula.size() && std::isdigit(static_cast<unsigned char>(formula[i])))
                        ++i;
                }
            }
        } else if (IsNameStart(c)) {
            const std::size_t start = i;
            while (i < formula.size() && IsNameChar(formula[i]))
                ++i;
            const std::string_view name = formula.substr(start, i - start);
            // Blanks before the parenthesis don't matter, so "x (2)" is refused even when x is
            // bound. Testing this before the binding makes an unknown function report as a call,
            // not as an unknown name.
            if (NextNonSpace(formula, i).starts_with('('))
                return "function call '" + std::string(name) + "(' is not allowed" + At(start);
            bool bound = false;
            for (const auto& v : variables)
                bound = bound || v.name == name;
            if (!bound) return "unknown name '" + std::string(name) + "'" + At(start);
        } else if (c == '(') {
            // Depth 32 is still accepted; the 33rd open parenthesis is refused at its own
            // position.
            if (++depth > FormulaEvaluator::kMaxDepth)
                return "parentheses nested deeper than " + std::to_string(FormulaEvaluator::kMaxDepth) +
                       At(i);
            ++i;
        } else if (c == ')') {
            // Stopping at the first negative depth catches ")(", whose counts would balance by the
            // end.
            if (--depth < 0) return "')' without a matching '('" + At(i);
            ++i;
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '%') {
            ++i;
        } else if (c == '=') {
            const bool comparison = i + 1 < formula.size() && formula[i + 1] == '=';
            return comparison ? "comparison '==' is not allowed" + At(i)
                              : "assignment '=' is not allowed" + At(i);
        } else if (c == '<' || c == '>' || (c == '!' && i + 1 < formula.size() && formula[i + 1] == '=')) {
            // A '!' counts as a comparison only before '='; alone it falls through to the
            // unexpected character case. For "<=" the message names just the first character.
            return "comparison " + DescribeChar(c) + " is not allowed" + At(i);
        } else if (c == ',' || c == ';') {
            return "several expressions are not allowed" + At(i);
        } else if (c == '&' || c == '|') {
            return "logical operator " + DescribeChar(c) + " is not allowed" + At(i);
        } else if (c == '?' || c == ':') {
            return "conditional " + DescribeChar(c) + " is not allowed" + At(i);
        } else if (c == '^') {
            return "power '^' is not allowed" + At(i);
        } else {
            return "unexpected character " + DescribeChar(c) + At(i);
        }
    }
    // Surplus closing parentheses have already returned above, so only unclosed ones remain:
    // "(1+2" ends with depth 1.
    if (depth > 0) return "missing ')'";
    return {};
}

}  // namespace

// Keeps the muParser types out of the header. The parser's variables point into values, so the two
// must live together and values must not reallocate while variables are bound.
struct FormulaEvaluator::Parser {
    mu::Parser parser;
    std::vector<double> values;

    Parser() {
        // Nothing of muParser's own language stays reachable (functions, constants, prefix and postfix
        // operators, the built-in binary ones); only what a price formula needs is defined back.
        parser.ClearFun();
        parser.ClearConst();
        parser.ClearPostfixOprt();
        parser.ClearInfixOprt();
        // Has to come before the definitions below, because muParser refuses to redefine its
        // built-in operators while they are enabled.
        parser.EnableBuiltInOprt(false);
        parser.DefineOprt("+", Add, mu::prADD_SUB);
        parser.DefineOprt("-", Subtract, mu::prADD_SUB);
        // These three share one precedence above + and - and group from the left: 2 + 7 % 4 is 5,
        // and 8 / 4 * 2 is 4.
        parser.DefineOprt("*", Multiply, mu::prMUL_DIV);
        parser.DefineOprt("/", Divide, mu::prMUL_DIV);
        parser.DefineOprt("%", Remainder, mu::prMUL_DIV);
        // Signs are registered apart from the binary operators; without these two, "-x" would not
        // parse.
        parser.DefineInfixOprt("-", Negate);
        parser.DefineInfixOprt("+", Identity);
    }
};

FormulaEvaluator::FormulaEvaluator() {
    try {
        parser_ = std::make_unique<Parser>();
    } catch (const std::exception&) {
        parser_.reset();  // Evaluate reports it; a constructor of ours does not throw either.
    }
}

// Defaulted here because unique_ptr needs the complete Parser type to delete it, and the header
// only declares it.
FormulaEvaluator::~FormulaEvaluator() = default;

// Checks run from the bindings to the formula text to the parser itself, and each failure returns
// with value still 0. The value is set only once every test after Eval has passed, so callers must
// look at ok() before using it.
FormulaResult FormulaEvaluator::Evaluate(std::string_view formula,
                                         std::span<const FormulaVariable> variables) {
    FormulaResult result;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (!IsName(variables[i].name)) {
            result.error = "variable name '" + std::string(variables[i].name) + "' is not a name";
            return result;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (variables[j].name == variables[i].name) {
                result.error = "variable '" + std::string(variables[i].name) + "' is bound twice";
                return result;
            }
        }
    }
    result.error = ScreenFormula(formula, variables);
    if (!result.error.empty()) return result;
    // A text of blanks passes the screen, since no character in it is refused, so it is caught
    // here.
    if (NextNonSpace(formula, 0).empty()) {
        result.error = "formula is empty";
        return result;
    }
    if (!parser_) {
        result.error = "formula parser could not be set up";
        return result;
    }
    try {
        mu::Parser& parser = parser_->parser;
        // Drops the pointers left by the previous call before assign may move the storage they
        // point into.
        parser.ClearVar();
        // muParser keeps pointers to the values: the vector is sized once, before any is taken.
        parser_->values.assign(variables.size(), 0.0);
        for (std::size_t i = 0; i < variables.size(); ++i) {
            parser_->values[i] = variables[i].value;
            parser.DefineVar(std::string(variables[i].name), &parser_->values[i]);
        }
        // Reset for each evaluation, or a zero divisor in an earlier formula would fail this one.
        divisorWasZero = false;
        parser.SetExpr(std::string(formula));
        const double value = parser.Eval();
        // Tested before the finite check, so 1/0 is reported as a division by zero and not as a
        // result that is not finite. The last test then catches overflow, as in 1e308 * 10.
        if (divisorWasZero) {
            result.error = "division by zero";
        } else if (parser.GetNumResults() != 1) {
            result.error = "several expressions are not allowed";
        } else if (!std::isfinite(value)) {
            result.error = "result is not a finite number";
        } else {
            result.value = value;
        }
    } catch (const mu::Parser::exception_type& e) {
        // Arrangements the screen doesn't judge, such as "1 +", end up here. The parser stays
        // usable, as the next call replaces both variables and expression.
        result.error = "formula error: " + e.GetMsg();
    } catch (const std::exception& e) {
        result.error = std::string("formula error: ") + e.what();
    }
    return result;
}

FormulaResult EvaluateFormula(std::string_view formula, std::span<const FormulaVariable> variables) {
    // Built on the first call and then reused. Each call rewrites the evaluator's variables and
    // expression, so calls must not overlap.
    static FormulaEvaluator evaluator;
    return evaluator.Evaluate(formula, variables);
}

}  // namespace engine
