// DrapaCounterBehaviour: the ball count label.
#include "game/player/DrapaCounterBehaviour.h"

#include <string>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextLabel.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

// Keeps a text label equal to the drapa's ball count and, when FollowCrowd is set, holds the
// display over the balls. Start and Update both go through UpdateBallsCount, while LateUpdate runs
// FollowFormation. Both look for a DrapaBehaviour among the parents first and fall back to
// DrapaBehaviour::Current(). Hide sets hidden_, which makes both return at once from then on.
void DrapaCounterBehaviour::Reflect(engine::TypeBuilder<DrapaCounterBehaviour>& b) {
    b.Field("UIContainer", &DrapaCounterBehaviour::UIContainer)
        .Field("AmountText", &DrapaCounterBehaviour::AmountText)
        .Field("FollowCrowd", &DrapaCounterBehaviour::FollowCrowd)
        .Field("HeightAboveCrowd", &DrapaCounterBehaviour::HeightAboveCrowd);
}

void DrapaCounterBehaviour::Start() {
    UpdateBallsCount();
}

void DrapaCounterBehaviour::Update() {
    UpdateBallsCount();
}

void DrapaCounterBehaviour::UpdateBallsCount() {
    if (hidden_) return;
    DrapaBehaviour* d = gameObject()->GetComponentInParent<DrapaBehaviour>();
    if (!d) d = DrapaBehaviour::Current();
    engine::TextLabel* label = AmountText.Get();
    if (!d || !label) return;
    const int count = d->GetBallsCount();
    // shown_ starts at -1, so a first count of 0 still differs and gets written.
    if (count == shown_) return;  // the label re-lays its glyphs on every change
    shown_ = count;
    label->text = std::to_string(count);
}

void DrapaCounterBehaviour::FollowFormation() {
    if (hidden_ || !FollowCrowd) return;
    engine::GameObject* display = UIContainer.Get();
    DrapaBehaviour* d = gameObject()->GetComponentInParent<DrapaBehaviour>();
    if (!d) d = DrapaBehaviour::Current();
    if (!display || !d) return;
    glm::vec3 sum(0.0f);
    float top = -1e30f;
    int n = 0;
    for (const engine::Ref<ColumnBehaviour>& ref : d->Columns) {
        const ColumnBehaviour* c = ref.Get();
        if (!c) continue;
        for (const engine::Ref<BallBehaviour>& b : c->Balls)
            if (const BallBehaviour* ball = b.Get()) {
                const glm::vec3 p = ball->transform()->position();
                sum += p;
                top = std::max(top, p.y);
                ++n;
            }
    }
    // Without balls the mean would divide by zero; the display stays where it was.
    if (n == 0) return;
    const glm::vec3 centre = sum / static_cast<float>(n);
    // The centre is a mean over balls, not columns, so longer columns pull it towards them. Balls
    // at x -1, 0 and 4 with heights 1, 2 and 6 give x 1 and, with HeightAboveCrowd 3, y 9.
    const glm::vec3 at(centre.x, top + HeightAboveCrowd, centre.z);
    // One ball with a NaN x or z spoils the whole sum; skipping the move keeps the last good
    // position.
    if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
        display->transform()->SetPosition(at);
}

void DrapaCounterBehaviour::Hide() {
    hidden_ = true;
    if (engine::TextLabel* label = AmountText.Get()) label->SetEnabled(false);
    if (engine::GameObject* c = UIContainer.Get()) c->SetActive(false);
}

}  // namespace drapa
