// Fuzzes the formula evaluator with arbitrary text, x bound as the shop binds it. A result is
// either a finite value with no error, or an error with the value 0; nothing may crash or hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/runtime/FormulaEvaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::FormulaEvaluator evaluator;
    const std::string_view formula(reinterpret_cast<const char*>(data), size);
    const engine::FormulaVariable x{"x", 3.0};
    const engine::FormulaResult result = evaluator.Evaluate(formula, {&x, 1});
    if (result.ok() && !std::isfinite(result.value)) std::abort();
    if (!result.ok() && result.value != 0.0) std::abort();
    if (formula.size() > engine::FormulaEvaluator::kMaxLength && result.ok()) std::abort();
    return 0;
}
