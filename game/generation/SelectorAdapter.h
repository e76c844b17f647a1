// SelectorAdapter: a shared data object that wraps a selector, so several providers can be given the
// same rule. Reset is not offered (logged, nothing happens). Depends on Selector, Log.
#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "game/generation/GenerationInterfaces.h"

namespace drapa::generation {

template <class TSelector, class TProvider, class TProviderData, class TData>
class SelectorAdapter : public ISelector<TProvider, TProviderData, TData> {
public:
    std::unique_ptr<TSelector> Selector;

    TData Select() override { return Selector ? Selector->Select() : TData{}; }
    void Initialize(TProvider* provider) override {
        if (Selector) Selector->Initialize(provider);
    }
    void Reset() override { engine::Log::Error("SelectorAdapter.Reset is not implemented"); }
};

}  // namespace drapa::generation
