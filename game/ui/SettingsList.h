// SettingsList: the settings popup's list. A ListElement (a group of rows) shows exactly when at
// least one of its rows is active, so a group whose rows all hide hides too (a group without row
// handlers, a plain button, always shows). Depends on
// SettingsHandlers, RectTransform.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SettingsHandlers.h"

namespace drapa {

class ListElement : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ListElement";

    static void Reflect(engine::TypeBuilder<ListElement>&) {}

    const std::vector<engine::Ref<SettingsHandler>>& Handlers() const { return m_Handlers; }
    // Shown exactly when a row is active.
    void RefreshShown();

    void Awake() override;
    void OnEnable() override { RefreshShown(); }

private:
    std::vector<engine::Ref<SettingsHandler>> m_Handlers;
};

class SettingsList : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "SettingsList";

    static void Reflect(engine::TypeBuilder<SettingsList>&) {}

    const std::vector<engine::Ref<ListElement>>& Elements() const { return m_ListElements; }

    void Awake() override;

private:
    engine::Ref<engine::ui::RectTransform> m_RectTransform;
    std::vector<engine::Ref<ListElement>> m_ListElements;
};

}  // namespace drapa
