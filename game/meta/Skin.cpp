// Skin: slot lookups, slot layout from the tag manager, and blending.
#include "game/meta/Skin.h"

#include <algorithm>
#include <cctype>

namespace drapa {

// Turns tag names into spaced labels, keeps the tag lists, and reads, writes, lays out and blends
// the slots of a theme. Lookups are linear searches by tag in which the first match wins. Slots
// come from Initialize or UpdateSkin, which follow the tag manager's containers; the setters
// change existing slots and add none. Lerp pairs the slots of two skins by position, so both
// should share one layout.
std::string SkinTag::ToString() const {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // "MainColor" becomes "Main Color", and a capital already after a space gets no second
        // one. The cast is needed because isupper is undefined for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && name[i - 1] != ' ') out += ' ';
        out += c;
    }
    return out;
}

void SkinsTagsContainer::Add(const SkinTag& tag, bool preventAdditionOfDuplicateTags) {
    if (preventAdditionOfDuplicateTags && Contains(tag)) return;
    if (skinTags.capacity() < size_t(DEFAULT_SKIN_TAGS_CAPACITY)) skinTags.reserve(DEFAULT_SKIN_TAGS_CAPACITY);
    skinTags.push_back(tag);
}

// A result of 0 can also mean the first tag, so use Contains to tell the two apart.
int SkinsTagsContainer::FindIndex(const SkinTag& tag) const {
    auto it = std::find(skinTags.begin(), skinTags.end(), tag);
    return it == skinTags.end() ? 0 : int(it - skinTags.begin());
}

bool SkinsTagsContainer::Contains(const SkinTag& tag) const {
    return std::find(skinTags.begin(), skinTags.end(), tag) != skinTags.end();
}

bool SkinsTagsContainer::Remove(const SkinTag& tag) {
    auto it = std::find(skinTags.begin(), skinTags.end(), tag);
    if (it == skinTags.end()) return false;
    skinTags.erase(it);
    return true;
}

engine::Color Skin::GetColor(const SkinTag& tag) const {
    for (const SkinColor& c : Colors)
        if (c.tag == tag) return c.color;
    return engine::Color::Clear();
}

// The reference points into Gradients or at the shared default, so do not keep it across
// Initialize, UpdateSkin or any other change to the list.
const engine::Gradient& Skin::GetGradient(const SkinTag& tag) const {
    for (const SkinGradient& g : Gradients)
        if (g.tag == tag) return g.gradient;
    return s_defaultGradient;
}

std::vector<engine::Gradient> Skin::GetGradients(const SkinTag& tag) const {
    std::vector<engine::Gradient> out;
    for (const SkinGradient& g : Gradients)
        if (g.tag == tag) out.push_back(g.gradient);
    return out;
}

std::shared_ptr<const engine::Image> Skin::GetSprite(const SkinTag& tag) const {
    for (const SkinSprite& s : Sprites)
        if (s.tag == tag) return s.sprite;
    return nullptr;
}

std::vector<std::shared_ptr<const engine::Image>> Skin::GetSprites(const SkinTag& tag) const {
    std::vector<std::shared_ptr<const engine::Image>> out;
    for (const SkinSprite& s : Sprites)
        if (s.tag == tag) out.push_back(s.sprite);
    return out;
}

// A tag without a slot is ignored. With duplicate tags the first slot changes, the same one
// GetColor reads.
void Skin::SetColor(const SkinTag& tag, const engine::Color& color) {
    for (SkinColor& c : Colors)
        if (c.tag == tag) {
            c.color = color;
            return;
        }
}

void Skin::SetGradient(const SkinTag& tag, const engine::Gradient& gradient) {
    for (SkinGradient& g : Gradients)
        if (g.tag == tag) {
            g.gradient = gradient;
            return;
        }
}

void Skin::SetSprite(const SkinTag& tag, std::shared_ptr<const engine::Image> sprite) {
    for (SkinSprite& s : Sprites)
        if (s.tag == tag) {
            s.sprite = std::move(sprite);
            return;
        }
}

namespace {

// The container's tags after its first (not-set) one.
std::vector<SkinTag> SlotTags(const SkinsTagsContainer& c) {
    if (c.skinTags.size() <= 1) return {};
    return {c.skinTags.begin() + 1, c.skinTags.end()};
}

// Builds slots in the container's order. A tag found in old keeps its value, a new tag gets
// fresh.second, and an old slot whose tag is no longer listed is dropped. fresh.first is a pointer
// to the slot's value member, which lets one template serve all three kinds.
template <class Slot, class Value>
std::vector<Slot> Relayout(const std::vector<Slot>& old, const SkinsTagsContainer& c, Value fresh) {
    std::vector<Slot> out;
    for (const SkinTag& tag : SlotTags(c)) {
        auto it = std::find_if(old.begin(), old.end(), [&](const Slot& s) { return s.tag == tag; });
        out.push_back(it != old.end() ? Slot{tag, (*it).*fresh.first} : Slot{tag, fresh.second});
    }
    return out;
}

}  // namespace

// Clearing first leaves UpdateSkin no old values to carry over, so each slot starts from its
// default.
void Skin::Initialize(const SkinsTagManager& tags) {
    Colors.clear();
    Gradients.clear();
    Sprites.clear();
    UpdateSkin(tags);
}

void Skin::UpdateSkin(const SkinsTagManager& tags) {
    Colors = Relayout(Colors, tags.colorSkinTagsContainer, std::pair{&SkinColor::color, engine::Color::White()});
    Gradients = Relayout(Gradients, tags.gradientSkinTagsContainer,
                         std::pair{&SkinGradient::gradient, engine::Gradient{}});
    Sprites = Relayout(Sprites, tags.spriteSkinTagsContainer,
                       std::pair{&SkinSprite::sprite, std::shared_ptr<const engine::Image>{}});
}

std::shared_ptr<Skin> Skin::Lerp(const Skin& left, const Skin& right, float t, const SkinsTagManager* tags) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto skin = std::make_shared<Skin>();
    skin->name = left.name + " > " + right.name;
    if (tags) skin->Initialize(*tags);
    // Slots are matched by index and take the left skin's tag. Past the shorter list, slots made
    // by Initialize keep their defaults.
    const size_t colors = std::min(left.Colors.size(), right.Colors.size());
    for (size_t i = 0; i < colors; ++i) {
        SkinColor c{left.Colors[i].tag, engine::Color::Lerp(left.Colors[i].color, right.Colors[i].color, t)};
        // Without tags the new skin starts empty, so each blended slot is appended.
        if (i < skin->Colors.size())
            skin->Colors[i] = c;
        else
            skin->Colors.push_back(c);
    }
    static constexpr float kTimes[] = {0.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f, 1.0f};
    const size_t gradients = std::min(left.Gradients.size(), right.Gradients.size());
    for (size_t i = 0; i < gradients; ++i) {
        engine::Gradient g;
        // Alpha is fixed at 1 over the whole range, so transparency in the source gradients does
        // not carry over.
        g.alphaKeys = {{1.0f, 0.0f}, {1.0f, 1.0f}};
        // Both gradients are sampled at the same times, so they may have different numbers of
        // keys. With t = 0.25 each new key lies a quarter of the way from left to right; source
        // keys between the six times are approximated.
        for (float time : kTimes)
            g.colorKeys.push_back({engine::Color::Lerp(left.Gradients[i].gradient.Evaluate(time),
                                                       right.Gradients[i].gradient.Evaluate(time), t),
                                   time});
        SkinGradient sg{left.Gradients[i].tag, std::move(g)};
        if (i < skin->Gradients.size())
            skin->Gradients[i] = std::move(sg);
        else
            skin->Gradients.push_back(std::move(sg));
    }
    return skin;
}

}  // namespace drapa
