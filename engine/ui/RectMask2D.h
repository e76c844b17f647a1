// RectMask2D: clips everything below it to its rectangle, for drawing and for the pointer alike
// (a scroll view's viewport: rows scrolled out of view neither show nor catch taps). Depends on
// Component.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class RectMask2D : public Component {
public:
    static constexpr const char* kTypeName = "RectMask2D";
    static void Reflect(TypeBuilder<RectMask2D>&) {}
};

}  // namespace engine::ui
