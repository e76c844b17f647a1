// Provider: decides which template comes next through its selector. The four-parameter form is the
// abstract base; the three-parameter form (provider and selector data alike) forwards Provide to
// the selector's Select and ResetState to its Reset. Depends on GenerationInterfaces, Behaviour.
#pragma once

#include <memory>

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/generation/GenerationInterfaces.h"

namespace drapa::generation {

struct SameData {};  // marks the three-parameter form

template <class TSelf, class TSelector, class TProviderData, class TSelectorData = SameData>
class Provider : public engine::Behaviour, public IProvider<TProviderData> {
public:
    std::unique_ptr<TSelector> selector;

    virtual void Initialize() {
        if (selector) selector->Initialize(static_cast<TSelf*>(this));
    }
    TProviderData Provide() override = 0;
    void ResetState() override = 0;
};

template <class TSelf, class TSelector, class TData>
class Provider<TSelf, TSelector, TData, SameData> : public Provider<TSelf, TSelector, TData, TData> {
public:
    TData Provide() override { return this->selector ? this->selector->Select() : TData{}; }
    void ResetState() override {
        if (this->selector) this->selector->Reset();
    }
};

}  // namespace drapa::generation
