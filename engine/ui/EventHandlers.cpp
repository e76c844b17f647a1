// EventHandlers: which components take events.
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

bool AcceptsEvents(const Component& c) {
    if (!c.isActiveAndEnabled()) return false;
    const auto* filter = dynamic_cast<const IEventFilter*>(&c);
    return !filter || filter->AcceptsEvents();
}

}  // namespace engine::ui
