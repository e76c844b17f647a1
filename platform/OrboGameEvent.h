// OrboGameEvent: three game-wide notices without arguments: the push ad may show again, the
// upgrade buttons must refresh, free balls were granted. Cleared with the other singletons.
// Depends on engine/core/Event.
#pragma once

#include "engine/core/Event.h"

namespace drapa {

struct OrboGameEvent {
    static inline engine::Event<> checkPush;
    static inline engine::Event<> refreshUpgrade;
    static inline engine::Event<> addFreeBall;
    static void Reset() {
        checkPush.Clear();
        refreshUpgrade.Clear();
        addFreeBall.Clear();
    }
};

}  // namespace drapa
