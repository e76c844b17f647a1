// MultiplierBehaviour: width and length gates.
#include "game/track/MultiplierBehaviour.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/track/TrackContext.h"
#include "platform/PreLoader.h"

namespace drapa {

// Turns a gate from hidden, to rolled and previewed, to spent. The proximity notice rolls the
// amount and shows the label, each frame then recomputes the preview from the drapa's current
// columns, and a contact or the reach notice applies the amount. The isUsed flag ties these
// together: it makes the second of two triggers harmless, stops the preview and, unless the gate
// is singular, is set on the whole group so that a pair pays once.
void MultiplierBehaviour::Reflect(engine::TypeBuilder<MultiplierBehaviour>& b) {
    b.Field("IsSingular", &MultiplierBehaviour::IsSingular)
        .Field("IsWidth", &MultiplierBehaviour::IsWidth)
        .Field("AmountText", &MultiplierBehaviour::AmountText)
        .Field("amount", &MultiplierBehaviour::amount)
        .Field("widthRange", &MultiplierBehaviour::widthRange)
        .Field("lengthRange", &MultiplierBehaviour::lengthRange)
        .Field("widthRangeVeryGood", &MultiplierBehaviour::widthRangeVeryGood)
        .Field("lengthRangeVeryGood", &MultiplierBehaviour::lengthRangeVeryGood)
        .Field("PositiveObject", &MultiplierBehaviour::PositiveObject)
        .Field("NegativeObject", &MultiplierBehaviour::NegativeObject)
        .Field("TriggerEffect", &MultiplierBehaviour::TriggerEffect)
        .Message("OnSnakeIsClose", &MultiplierBehaviour::OnSnakeIsClose)
        .Message("OnSnakeReached", &MultiplierBehaviour::OnSnakeReached);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& ref, bool visible) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(visible);
}
}  // namespace

void MultiplierBehaviour::TakeMaximaFrom(const DrapaBehaviour& drapa) {
    widthRange.Max = drapa.MaxColumns;
    lengthRange.Max = drapa.MaxLength;
    lengthRangeVeryGood.Max = drapa.MaxLength;
}

void MultiplierBehaviour::Awake() {
    Show(PositiveObject, false);
    Show(NegativeObject, false);
    // While the label is inactive Update skips the preview, so no number is worked out before the
    // proximity notice.
    if (engine::TextLabel* label = AmountText.Get()) label->gameObject()->SetActive(false);
    Show(TriggerEffect, false);
    if (DrapaBehaviour* drapa = TrackContext::CurrentDrapa()) TakeMaximaFrom(*drapa);
}

void MultiplierBehaviour::OnSnakeIsClose() {
    if (engine::TextLabel* label = AmountText.Get()) label->gameObject()->SetActive(true);
    // The roll comes first because the layout reads the new amount.
    Randomize();
    UpdateLayout();
}

void MultiplierBehaviour::OnSnakeReached() {
    Multiply();
}

int MultiplierBehaviour::RollAmount(float r, int columns, int length) const {
    int rolled = 0;
    if (IsWidth) {
        const RangeInt& range = r > 0.5f ? widthRangeVeryGood : widthRange;
        // Shifting the range by the current count makes the draw a change that lands on a target.
        // With 10 columns, the range 1 to 30 becomes -9 to 20, so a roll of -9 leaves 1 column.
        rolled = RangeInt{range.Min - columns, range.Max - columns}.GetRandom();
    } else {
        const RangeInt& range = r > 0.5f ? lengthRangeVeryGood : lengthRange;
        rolled = RangeInt{range.Min - length, range.Max - length}.GetRandom();
        // A length gate never shortens the drapa.
        if (rolled < 0) rolled = RangeInt{3, 5}.GetRandom();
    }
    const DifficultyConfig& difficulty = PreLoader::DifficultyConfig;
    // Only gains are scaled, and the cast drops the fraction: a factor of 0.5 turns 5 into 2 and 1
    // into 0. The return below lifts any zero to 1, so a rolled gate always changes something.
    if (difficulty.UseDifficulty && rolled > 0) rolled = int(difficulty.Gate() * float(rolled));
    return rolled == 0 ? 1 : rolled;
}

void MultiplierBehaviour::Randomize() {
    const float r = engine::Random::Global().Value();
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    // A level's first pieces are built before its drapa is the current one: the maxima are taken
    // again from the drapa the gate is about to change.
    if (drapa) TakeMaximaFrom(*drapa);
    // Without a drapa the width range is used unshifted and the length range is shifted by 1.
    const int columns = drapa ? int(drapa->LiveColumns().size()) : 0;
    const int length = drapa ? drapa->GetLength() : 1;
    amount = RollAmount(r, columns, length);
    const bool indicators = PreLoader::AbTestConfig.ShowIndicator;
    Show(NegativeObject, indicators && amount < 0);
    Show(PositiveObject, indicators && amount > 0);
}

int MultiplierBehaviour::PreviewBalls(int amount, bool isWidth, const std::vector<int>& lengths) {
    const int n = int(lengths.size());
    if (!isWidth) return amount * n;
    // With no columns there are no edge lengths to read, so each new column counts as one ball.
    // This also keeps front() and back() below off an empty list.
    if (n == 0) return amount;
    // The drapa grows and shrinks on the side its column count's parity picks (odd: right, even:
    // left), one column at a time; the preview walks the same steps so the label is what is paid.
    if (amount >= 0) {
        // Sides alternate, so the side that starts gets the odd column. For lengths 4, 5, 6 and
        // amount 3, the count is odd and the right starts: two columns of 6 and one of 4 give 16.
        const int first = amount / 2 + amount % 2, second = amount / 2;
        const bool rightFirst = n % 2 == 1;
        const int right = rightFirst ? first : second, left = rightFirst ? second : first;
        return left * lengths.front() + right * lengths.back();
    }
    size_t lo = 0, hi = lengths.size();  // the columns still there: [lo, hi)
    int removed = 0;
    // Each removal flips the parity and so the side. For lengths 4, 5, 6 and amount -2, the right
    // column (6) goes first, then the left (4), giving -10. A loss larger than the column count
    // stops once all are gone.
    for (int k = 0; k < -amount && lo < hi; ++k) {
        if ((hi - lo) % 2 == 1)
            removed += lengths[--hi];
        else
            removed += lengths[lo++];
    }
    return -removed;
}

std::string MultiplierBehaviour::PreviewText(int amount, int preview) {
    // The plus follows the gate's amount, not the preview; a negative preview brings its own minus
    // sign.
    return (amount > 0 ? "+" : "") + std::to_string(preview);
}

std::vector<int> MultiplierBehaviour::ColumnLengths(DrapaBehaviour* drapa) {
    std::vector<int> lengths;
    if (!drapa) return lengths;
    // The order matters: PreviewBalls reads the first and last entries as the outer columns.
    for (const auto& ref : drapa->LiveColumns())
        if (ColumnBehaviour* c = ref.Get()) lengths.push_back(c->BallCount());
    return lengths;
}

void MultiplierBehaviour::UpdateLayout() {
    engine::TextLabel* label = AmountText.Get();
    if (!label) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    // A width preview counts the change the drapa reports for this amount, while the sign shown
    // still comes from the rolled amount.
    const int applied = IsWidth && drapa ? drapa->WidthChangeFor(amount) : amount;
    label->text = PreviewText(amount, PreviewBalls(applied, IsWidth, ColumnLengths(drapa)));
}

void MultiplierBehaviour::Update() {
    if (isUsed) return;
    engine::TextLabel* label = AmountText.Get();
    if (label && label->gameObject()->activeInHierarchy()) UpdateLayout();
}

// Falls back to the parent when there is no grandparent, and to the gate's own object when it has
// no parent, so the result is never null.
engine::GameObject* MultiplierBehaviour::GateGroup() const {
    engine::Transform* parent = transform()->parent();
    if (!parent) return gameObject();
    engine::Transform* group = parent->parent();
    return group ? group->gameObject() : parent->gameObject();
}

void MultiplierBehaviour::Multiply() {
    if (isUsed) return;
    // Marked before acting: the drapa's operations may raise further contacts.
    isUsed = true;
    Show(TriggerEffect, true);
    TrackContext::Vibrate("LightImpact");
    if (DrapaBehaviour* drapa = TrackContext::CurrentDrapa()) {
        if (IsWidth) {
            // A negative amount goes through the same call, so a loss gate needs no branch of its
            // own.
            drapa->AddColumns(amount);
        } else {
            drapa->AddLength(amount);
        }
        drapa->Boost(1.0f);
    }
    if (!IsSingular)
        for (MultiplierBehaviour* gate : GateGroup()->GetComponentsInChildren<MultiplierBehaviour>())
            gate->isUsed = true;
    if (engine::Transform* parent = transform()->parent()) {
        parent->gameObject()->SetActive(false);
    } else {
        gameObject()->SetActive(false);
    }
}

void MultiplierBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

MultiplierBehaviour* MultiplierBehaviour::GateUnder(float x) {
    if (IsSingular) return this;
    MultiplierBehaviour* best = this;
    // The search starts from this gate even if it is spent. Once the group is used every other
    // gate is skipped, this one is returned, and its Multiply does nothing.
    float bestDistance = std::abs(transform()->position().x - x);
    for (MultiplierBehaviour* gate : GateGroup()->GetComponentsInChildren<MultiplierBehaviour>()) {
        if (gate == this || gate->isUsed || gate->IsSingular) continue;
        const float d = std::abs(gate->transform()->position().x - x);
        // With gates at x = -2 and 2 and the centre at 0.5, the distances are 2.5 and 1.5, so the
        // right one acts whichever was touched. A tie keeps the gate found earlier, starting with
        // this one.
        if (d < bestDistance) {
            best = gate;
            bestDistance = d;
        }
    }
    return best;
}

void MultiplierBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (!TrackContext::IsOnLayer(other, "PlayerCenter")) return;
    GateUnder(other->transform()->position().x)->Multiply();
}

}  // namespace drapa
