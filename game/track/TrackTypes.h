// TrackTypes: registration of the track components (gates, split lanes, finishes) with the
// reflection registry, so content files can name them. Depends on Reflection.
#pragma once

namespace drapa {

void RegisterTrackTypes();

}  // namespace drapa
