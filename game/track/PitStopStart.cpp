// PitStopStart: the lane's entry and its ad.
#include "game/track/PitStopStart.h"

#include "engine/core/GameObject.h"
#include "engine/motion/SplinePath.h"
#include "engine/physics/Collider.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaForcedFollower.h"
#include "game/track/PitStopAds.h"
#include "game/track/TrackContext.h"
#include "platform/PreLoader.h"

namespace drapa {

// Sends the drapa down the side path when an object on the PlayerHead layer enters the trigger.
// Both contact overloads lead to StartPitStop, which spends the single use and then takes one of
// three branches: interstitial, rewarded video or direct attach. The ad branches pause movement
// and leave attaching and resuming to the completion callback, so the drapa stands still until
// that callback runs.
void PitStopStart::Reflect(engine::TypeBuilder<PitStopStart>& b) {
    b.Field("_splineComputer", &PitStopStart::_splineComputer)
        .Field("StartVisuals", &PitStopStart::StartVisuals)
        .Field("VideoVisuals", &PitStopStart::VideoVisuals);
}

void PitStopStart::Awake() {
    const PitStopConfig& config = PreLoader::PitStopConfig;
    // Only the settings decide this; whether an ad is ready is not asked until contact.
    if (engine::GameObject* video = VideoVisuals.Get()) video->SetActive(config.UseFS || config.UseRV);
}

void PitStopStart::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void PitStopStart::OnTriggerEnter(engine::GameObject* other) {
    if (TrackContext::IsOnLayer(other, "PlayerHead")) StartPitStop();
}

namespace {
void Attach(const engine::Ref<DrapaBehaviour>& drapa, const engine::Ref<engine::SplinePath>& lane) {
    DrapaBehaviour* d = drapa.Get();
    if (!d) return;
    if (DrapaForcedFollower* f = d->drapaForcedFollower.Get()) f->AttachToPath(lane.Get());
}
}  // namespace

void PitStopStart::StartPitStop() {
    if (isUsed) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    // Set only after a drapa was found, so a contact without one leaves the entry open for a later
    // touch.
    isUsed = true;
    if (engine::GameObject* visuals = StartVisuals.Get()) visuals->SetActive(false);
    const PitStopConfig& config = PreLoader::PitStopConfig;
    engine::Ref<DrapaBehaviour> d(drapa);
    engine::Ref<engine::SplinePath> lane = _splineComputer;
    // The interstitial has priority. With both flags on and no interstitial ready, the rewarded
    // video is tried next; with neither ready the drapa attaches without a pause.
    if (config.UseFS && PitStopAds::InterstitialReady()) {
        drapa->PauseMovement();
        PitStopAds::showInterstitial(
            [d, lane] {
                // Attaching comes before resuming, so movement is switched on again only after the
                // follower has been given the lane.
                Attach(d, lane);
                if (DrapaBehaviour* live = d.Get()) live->ResumeMovement();
            },
            true, "Pit_Stop_FS");
    } else if (config.UseRV && PitStopAds::RewardedVideoReady()) {
        drapa->PauseMovement();
        PitStopAds::showRewardedVideo(
            [d, lane](bool watched) {
                if (watched) Attach(d, lane);
                // Outside the watched check, because the pause has to be lifted for a skipped
                // video too.
                if (DrapaBehaviour* live = d.Get()) live->ResumeMovement();
            },
            "Pit_Stop_RV");
    } else {
        Attach(d, lane);
    }
}

}  // namespace drapa
