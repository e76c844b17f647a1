// FormulaEvaluator: evaluates the shop's price and reward formulas: numbers, + - * / %, parentheses
// and variables the caller binds (x = items unlocked so far). Everything else (function calls,
// assignment, comparison, unknown names, several expressions) is refused before anything runs.
// Never throws. Depends on muParser (inside the .cpp only).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct FormulaVariable {
    std::string_view name;
    double value = 0.0;
};

struct FormulaResult {
    double value = 0.0;
    // Empty on success; otherwise says what was refused and where.
    std::string error;
    bool ok() const { return error.empty(); }
};

class FormulaEvaluator {
public:
    static constexpr std::size_t kMaxLength = 256;
    static constexpr int kMaxDepth = 32;

    FormulaEvaluator();
    ~FormulaEvaluator();
    FormulaEvaluator(const FormulaEvaluator&) = delete;
    FormulaEvaluator& operator=(const FormulaEvaluator&) = delete;

    // Variable names are letters, digits and underscores, not starting with a digit. Division or
    // remainder by zero and a result that is not finite are errors, not values.
    FormulaResult Evaluate(std::string_view formula, std::span<const FormulaVariable> variables = {});

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
};

// One shared evaluator on the main thread, for callers that evaluate now and then.
FormulaResult EvaluateFormula(std::string_view formula, std::span<const FormulaVariable> variables = {});

}  // namespace engine
