// PanelManager: finds the one panel of a class in the live scenes (open or closed) and opens or
// closes it by class; lists what is open, top layer last. Lookups are cached per world and
// re-checked, so a destroyed panel is looked up again. Two panels of one class is a scene fault:
// logged, and the first found is used. Depends on PimPanel and World.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/PimPanel.h"

namespace engine::ui {

class PanelManager {
public:
    template <class T>
    static T* GetPanel() {
        static_assert(std::is_base_of_v<PimPanel, T>);
        return dynamic_cast<T*>(Find(
            typeid(T), [](PimPanel* p) { return dynamic_cast<T*>(p) != nullptr; }, TypeOf<T>().name));
    }
    template <class T>
    static T* Open() {
        T* panel = GetPanel<T>();
        if (panel) {
            panel->Open();
        } else {
            Log::Error("PanelManager: no panel " + TypeOf<T>().name + " to open");
        }
        return panel;
    }
    template <class T>
    static T* Close() {
        T* panel = GetPanel<T>();
        if (panel) panel->Close();
        return panel;
    }

    // Opening or open panels, lowest sorting order first.
    static std::vector<PimPanel*> OpenPanels();
    static void CloseAll();
    // Forget cached lookups (a scene change does this implicitly through the handles).
    static void ClearCache();

private:
    static PimPanel* Find(std::type_index type, bool (*matches)(PimPanel*), const std::string& name);
};

}  // namespace engine::ui
