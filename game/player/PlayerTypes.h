// PlayerTypes: registers the player components for content files. Depends on every player component.
#pragma once

namespace drapa {

void RegisterPlayerTypes();

}  // namespace drapa
