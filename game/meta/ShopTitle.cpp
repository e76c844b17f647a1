// ShopTitle: following the page changes.
#include "game/meta/ShopTitle.h"

#include "game/meta/Shop.h"

namespace drapa {

// Copies the page's name into the title on each Shop::pageChanged; the listener captures this, so
// OnDestroy has to remove it.
void ShopTitle::Start() {
    listening_ = true;
    listener_ = Shop::pageChanged.Add([this](const PagePtr& page, const Category*) {
        if (engine::ui::Text* t = title.Get(); t && page) t->SetText(page->name);
    });
}

void ShopTitle::OnDestroy() {
    if (listening_) Shop::pageChanged.Remove(listener_);
}

}  // namespace drapa
