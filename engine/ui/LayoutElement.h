// LayoutElement: overrides what a layout group reads of an element: its minimum, preferred and
// flexible sizes, or leaving it out of the layout altogether. A negative value means "not set".
// Depends on Component.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class LayoutElement : public Component {
public:
    static constexpr const char* kTypeName = "LayoutElement";

    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    static void Reflect(TypeBuilder<LayoutElement>& b);

    float min(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float preferred(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float flexible(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }
};

}  // namespace engine::ui
