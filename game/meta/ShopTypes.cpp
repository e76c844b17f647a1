// ShopTypes: the records' text forms and the price formulas.
#include "game/meta/ShopTypes.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/runtime/FormulaEvaluator.h"

namespace drapa {
namespace {

// Turns item records into readable text and price formulas into numbers. The ToString forms build
// on one another, Item's joining those of its configuration and progress, and numbers are printed
// through Number.
std::string Number(double v) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%.15g", v);
    return buf.data();
}

std::string Bool(bool v) { return v ? "True" : "False"; }

}  // namespace

// Each 'x' is replaced as text before evaluation, so with 3 unlocked items "50*x" becomes "50*3"
// but "2x" becomes "23"; a product has to be written out. A formula that fails to evaluate gives
// 0.
double Page::GetValue(const std::string& equation, int unlockedItems) {
    std::string text;
    const std::string n = std::to_string(unlockedItems);
    for (char ch : equation) {
        if (ch == 'x')
            text += n;
        else
            text += ch;
    }
    const engine::FormulaResult r = engine::EvaluateFormula(text);
    return r.ok() ? r.value : 0.0;
}

bool ItemConfig::HasTag(Label l) const { return std::find(tags.begin(), tags.end(), l) != tags.end(); }

std::string ItemConfig::ToString() const {
    std::string t;
    // The label's numeric value is the index into kValues, so that table must follow the enum's
    // order from 0.
    for (Label l : tags)
        t += (t.empty() ? "" : ", ") + std::string(engine::EnumNames<Label>::kValues[int(l)].second);
    return "id " + std::to_string(id) + ", name " + name + ", tags " + t + " baseValue " + Number(baseValue) +
           ", maxValue " + Number(maxValue) + ", enable " + Bool(enable);
}

std::string ItemProgress::ToString() const {
    return "currentValue " + Number(currentValue) + ", isUsed " + Bool(isUsed);
}

std::string Item::ToString() const { return config.ToString() + ", " + progress->ToString(); }

}  // namespace drapa
