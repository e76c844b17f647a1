// SceneObjectProvider: a provider of scene-object templates, with the selector base its rules
// derive from. Depends on Provider, Selector.
#pragma once

#include "engine/core/GameObject.h"
#include "game/generation/Provider.h"
#include "game/generation/Selector.h"

namespace drapa {

class SceneObjectProvider;

namespace detail {
class SceneObjectSelector
    : public generation::Selector<SceneObjectProvider, engine::GameObject*, engine::GameObject*> {};
}  // namespace detail

class SceneObjectProvider
    : public generation::Provider<SceneObjectProvider, detail::SceneObjectSelector, engine::GameObject*> {
public:
    using SceneObjectSelector = detail::SceneObjectSelector;
};

}  // namespace drapa
