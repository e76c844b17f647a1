// SettingsList: row groups collected at creation.
#include "game/ui/SettingsList.h"

#include "engine/core/GameObject.h"

namespace drapa {

void ListElement::Awake() {
    for (SettingsHandler* h : gameObject()->GetComponentsInChildren<SettingsHandler>(true))
        m_Handlers.emplace_back(h);
}

void ListElement::RefreshShown() {
    // A row group without handlers (a plain button) has nothing that could hide it.
    bool any = m_Handlers.empty();
    for (const auto& h : m_Handlers)
        if (SettingsHandler* handler = h.Get(); handler && handler->IsActive()) any = true;
    if (!any) gameObject()->SetActive(false);
}

void SettingsList::Awake() {
    m_RectTransform = gameObject()->GetComponent<engine::ui::RectTransform>();
    for (ListElement* e : gameObject()->GetComponentsInChildren<ListElement>(true))
        m_ListElements.emplace_back(e);
}

}  // namespace drapa
