// ShopPreview: the shop screen's large preview of the selected skin. A selection of an unlocked
// item puts a new copy of the item's 3D preview template on the preview stage and pops it in (from
// nothing over 0.2 s the first time, from 0.8 over fadingDuration x 0.6 s for a replacement); an
// item without a 3D template shows its icon in the 2D view instead. Locked items never reach it.
// Depends on Shop, Timer, Instantiate, Image.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Image.h"
#include "game/meta/ShopTypes.h"
#include "game/meta/Timer.h"

namespace drapa {

class ShopPreview : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopPreview";
    static constexpr float kFirstPopSeconds = 0.2f;

    engine::Ref<engine::GameObject> parent3DInstance;
    engine::Ref<engine::ui::Image> preview2D;
    // The window through which the preview stage is seen.
    engine::Ref<engine::GameObject> preview3D;
    float fadingDuration = 1.0f;
    engine::Ref<engine::GameObject> previewInstance;
    glm::vec3 popStartScale{0.0f};
    glm::vec3 popEndScale{0.0f};
    std::unique_ptr<Timer> popTimer;
    ItemPtr item;

    static void Reflect(engine::TypeBuilder<ShopPreview>& b);

    void Show(const ItemPtr& shown);
    void Hide();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EnsureInit();
    void OnSelectionChanged(const ItemPtr& selected, bool isSelected);
    void Display();
    void OnPopTick();
    void OnPopStopped();
    engine::ListenerId selectionListener_ = 0;
    bool listening_ = false;
};

}  // namespace drapa
