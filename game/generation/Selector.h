// Selector: the choice rule a provider delegates to; a plain object owned by its provider.
// Depends on GenerationInterfaces.
#pragma once

#include "game/generation/GenerationInterfaces.h"

namespace drapa::generation {

template <class TProvider, class TProviderData, class TData>
class Selector : public ISelector<TProvider, TProviderData, TData> {
public:
    void Initialize(TProvider* p) override { provider = p; }
    TData Select() override = 0;
    void Reset() override = 0;

protected:
    // The owning provider; the selector lives inside it, so the pointer never outlives it.
    TProvider* provider = nullptr;
};

}  // namespace drapa::generation
