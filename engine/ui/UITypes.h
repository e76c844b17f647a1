// UITypes: makes every UI component known by name to layout and prefab files. Call once at
// start-up (the app and the content checker do). Depends on every UI component header.
#pragma once

namespace engine::ui {

void RegisterUITypes();

}  // namespace engine::ui
