// DoublePointInterval: attach-point discovery and the derived vectors.
#include "game/generation/DoublePointInterval.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace drapa::generation {

namespace {
// Finds a template's two attach points by name and measures between them. Construction from a
// pivot alone scans the children at once, while the three-point constructor stores what it is
// given without scanning. Vectors and distance are worked out from the current positions on each
// call, so nothing has to be refreshed after a move.
std::string TrimmedLower(const std::string& name) {
    // Taking unsigned char matters: std::isspace is undefined for the negative values a plain char
    // can hold.
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto b = std::find_if_not(name.begin(), name.end(), isSpace);
    auto e = std::find_if_not(name.rbegin(), name.rend(), isSpace).base();
    // For an all-space name b ends up at the end and e at the beginning, so the check avoids
    // building a string from a reversed range.
    std::string out = b < e ? std::string(b, e) : std::string();
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
glm::vec3 PositionOf(const engine::Ref<engine::Transform>& t) {
    const engine::Transform* p = t.Get();
    return p ? p->position() : glm::vec3(0.0f);
}
}  // namespace

DoublePointInterval::DoublePointInterval(engine::Transform* pivot) : Pivot(pivot) {
    Initialize();
}

DoublePointInterval::DoublePointInterval(engine::Transform* pivot, engine::Transform* beginning,
                                         engine::Transform* ending)
    : Pivot(pivot), Beginning(beginning), Ending(ending) {}

void DoublePointInterval::Initialize() {
    engine::Transform* pivot = Pivot.Get();
    if (!pivot || (Beginning && Ending)) return;
    // No early exit: when several children match, the last one wins, even over a single point that
    // was set beforehand.
    for (engine::Transform* child : pivot->children()) {
        const std::string name = TrimmedLower(child->gameObject()->name());
        if (name == DEFAULT_BEGINNING_POINT_NAME_LOWERCASE ||
            name == DEFAULT_BEGINNING_POINT_NAME_LOWERCASE_ALTERNATIVE) {
            Beginning = child;
        } else if (name == DEFAULT_ENDING_POINT_NAME_LOWERCASE ||
                   name == DEFAULT_ENDING_POINT_NAME_LOWERCASE_ALTERNATIVE) {
            Ending = child;
        }
    }
    // The pivot stands in for a point not found; with neither found, Distance is 0.
    if (!Beginning) Beginning = pivot;
    if (!Ending) Ending = pivot;
}

glm::vec3 DoublePointInterval::VectorFromBeginningToPivot() const {
    return PositionOf(Pivot) - PositionOf(Beginning);
}

glm::vec3 DoublePointInterval::VectorFromPivotToEnding() const {
    return PositionOf(Ending) - PositionOf(Pivot);
}

float DoublePointInterval::Distance() const {
    return glm::length(PositionOf(Ending) - PositionOf(Beginning));
}

}  // namespace drapa::generation
