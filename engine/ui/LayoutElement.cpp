// LayoutElement: reflected fields only; the layout groups read them.
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

// Binds field names to member pointers, with separate width and height entries for each size
// because the min, preferred and flexible accessors choose between the two by axis index.
void LayoutElement::Reflect(TypeBuilder<LayoutElement>& b) {
    b.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace engine::ui
