// ShopTypes: the shop catalogue as authored (categories of pages of item configurations) and the
// run-time records built on it (an item is a configuration plus its saved progress). Pages are
// shared objects: a category copy holds the same pages, and events name pages by pointer.
// Depends on Reflection and RenderAssets (an item's mesh and material are named assets).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"

namespace drapa {

enum class Label { Common = 0, Rare = 1, Male = 2, Female = 3 };
enum class PaymentType { Coin = 0, RV = 1 };
enum class RewardType { Coin = 0, Item = 1, Boost = 2 };

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::Label> {
    static constexpr bool kDefined = true;
    using L = drapa::Label;
    static constexpr std::pair<L, const char*> kValues[] = {
        {L::Common, "Common"}, {L::Rare, "Rare"}, {L::Male, "Male"}, {L::Female, "Female"}};
};
template <>
struct engine::EnumNames<drapa::PaymentType> {
    static constexpr bool kDefined = true;
    using P = drapa::PaymentType;
    static constexpr std::pair<P, const char*> kValues[] = {{P::Coin, "Coin"}, {P::RV, "RV"}};
};
template <>
struct engine::EnumNames<drapa::RewardType> {
    static constexpr bool kDefined = true;
    using R = drapa::RewardType;
    static constexpr std::pair<R, const char*> kValues[] = {
        {R::Coin, "Coin"}, {R::Item, "Item"}, {R::Boost, "Boost"}};
};

namespace drapa {

struct Payment {
    bool usePayment = false;
    PaymentType paymentType = PaymentType::Coin;
    std::string paymentIcon;  // sprite name
    std::string equation = "150*x + 150";
    static void Reflect(engine::TypeBuilder<Payment>& b) {
        b.Field("usePayment", &Payment::usePayment)
            .Field("paymentType", &Payment::paymentType)
            .Field("paymentIcon", &Payment::paymentIcon)
            .Field("equation", &Payment::equation);
    }
};

struct Reward {
    bool useReward = false;
    RewardType rewardType = RewardType::Coin;
    std::string rewardIcon;
    std::string equation = "150*x + 150";
    static void Reflect(engine::TypeBuilder<Reward>& b) {
        b.Field("useReward", &Reward::useReward)
            .Field("rewardType", &Reward::rewardType)
            .Field("rewardIcon", &Reward::rewardIcon)
            .Field("equation", &Reward::equation);
    }
};

struct Message {
    bool useMessage = false;
    std::string text;
    static void Reflect(engine::TypeBuilder<Message>& b) {
        b.Field("useMessage", &Message::useMessage).Field("text", &Message::text);
    }
};

struct Page {
    std::string name;
    int identifier = 0;
    bool unlockRandomly = true;
    Payment payment;
    Reward reward;
    Message message;
    int row = 3;
    int column = 3;

    // The price / reward of the next item after `unlockedItems`; 0 when the formula cannot be read.
    double GetPaymentValue(int unlockedItems) const { return GetValue(payment.equation, unlockedItems); }
    double GetRewardValue(int unlockedItems) const { return GetValue(reward.equation, unlockedItems); }
    static double GetValue(const std::string& equation, int unlockedItems);

    static void Reflect(engine::TypeBuilder<Page>& b) {
        b.Field("name", &Page::name)
            .Field("identifier", &Page::identifier)
            .Field("unlockRandomly", &Page::unlockRandomly)
            .Field("payment", &Page::payment)
            .Field("reward", &Page::reward)
            .Field("message", &Page::message)
            .Field("row", &Page::row)
            .Field("column", &Page::column);
    }
};

using PagePtr = std::shared_ptr<Page>;

}  // namespace drapa

// Pages are held by shared pointer; in content files they are plain objects.
template <>
struct engine::FieldCodec<drapa::PagePtr> {
    static nlohmann::json Save(const drapa::PagePtr& p, SaveContext& ctx) {
        return p ? FieldCodec<drapa::Page>::Save(*p, ctx) : nlohmann::json(nullptr);
    }
    static void Load(drapa::PagePtr& p, const nlohmann::json& j, LoadContext& ctx) {
        if (!p) p = std::make_shared<drapa::Page>();
        FieldCodec<drapa::Page>::Load(*p, j, ctx);
    }
    static void Copy(const drapa::PagePtr& s, drapa::PagePtr& d, CopyContext&) { d = s; }
};

namespace drapa {

struct Category {
    std::string name;
    std::string icon;
    std::vector<PagePtr> pages;

    // Same name and icon, a new list of the same page objects.
    Category Copy() const { return *this; }

    static void Reflect(engine::TypeBuilder<Category>& b) {
        b.Field("name", &Category::name).Field("icon", &Category::icon).Field("pages", &Category::pages);
    }
};

struct ShopStructure {
    std::vector<Category> categories;
    static void Reflect(engine::TypeBuilder<ShopStructure>& b) {
        b.Field("categories", &ShopStructure::categories);
    }
};

struct ShopStructureScriptable {
    int uniqueId = 0;
    ShopStructure shopStructure;
    static void Reflect(engine::TypeBuilder<ShopStructureScriptable>& b) {
        b.Field("uniqueId", &ShopStructureScriptable::uniqueId)
            .Field("shopStructure", &ShopStructureScriptable::shopStructure);
    }
};

struct ItemConfig {
    std::string name;
    int id = 0;
    std::vector<Label> tags;
    std::string icon;       // sprite name
    std::string preview3D;  // prefab path of the preview copy
    std::shared_ptr<const engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    glm::vec3 displayRotation{-90.0f, 0.0f, 0.0f};
    double baseValue = 0.0;
    double maxValue = 1.0;
    bool enable = true;
    // The ball columns' colours in this skin; empty: the colour theme's ball ramp.
    engine::Gradient colorRamp;

    bool HasTag(Label l) const;
    std::string ToString() const;

    static void Reflect(engine::TypeBuilder<ItemConfig>& b) {
        b.Field("name", &ItemConfig::name)
            .Field("id", &ItemConfig::id)
            .Field("tags", &ItemConfig::tags)
            .Field("icon", &ItemConfig::icon)
            .Field("preview3D", &ItemConfig::preview3D)
            .Field("mesh", &ItemConfig::mesh)
            .Field("material", &ItemConfig::material)
            .Field("displayRotation", &ItemConfig::displayRotation)
            .Field("baseValue", &ItemConfig::baseValue)
            .Field("maxValue", &ItemConfig::maxValue)
            .Field("enable", &ItemConfig::enable)
            .Field("colorRamp", &ItemConfig::colorRamp);
    }
};

struct Items {
    int id = 0;
    std::vector<ItemConfig> items;
    static void Reflect(engine::TypeBuilder<Items>& b) { b.Field("id", &Items::id).Field("items", &Items::items); }
};

struct ItemProgress {
    int configId = 0;
    double currentValue = 0.0;
    bool isUsed = false;
    std::string ToString() const;
    friend bool operator==(const ItemProgress&, const ItemProgress&) = default;
};

// A configuration and its progress; the progress object is shared with the loaded save list so a
// configuration listed on two pages is built once.
class Item {
public:
    Item(ItemConfig config, std::shared_ptr<ItemProgress> progress)
        : config(std::move(config)), progress(std::move(progress)) {}

    ItemConfig config;
    std::shared_ptr<ItemProgress> progress;

    bool IsUsed() const { return progress->isUsed; }
    void SetIsUsed(bool v) { progress->isUsed = v; }
    double Amount() const { return progress->currentValue; }
    void SetAmount(double v) { progress->currentValue = v; }
    int Id() const { return config.id; }
    const std::string& Name() const { return config.name; }
    const std::vector<Label>& Tags() const { return config.tags; }
    const std::string& Icon() const { return config.icon; }
    const std::string& Preview3D() const { return config.preview3D; }
    glm::vec3 displayRotation() const { return config.displayRotation; }
    const std::shared_ptr<const engine::Mesh>& mesh() const { return config.mesh; }
    const std::shared_ptr<engine::Material>& material() const { return config.material; }
    double BaseAmount() const { return config.baseValue; }
    double MaxAmount() const { return config.maxValue; }
    bool Enable() const { return config.enable; }
    // Unlocked exactly when the progress reached the maximum.
    bool IsMaxedOut() const { return Amount() >= MaxAmount(); }
    std::string ToString() const;
};

using ItemPtr = std::shared_ptr<Item>;

struct PreSelectedItem {
    PagePtr page;
    ItemPtr item;  // null when the page has no locked item left
};

struct PreSelectedItemData {
    int pageId = 0;
    int itemId = 0;
    friend bool operator==(const PreSelectedItemData&, const PreSelectedItemData&) = default;
};

}  // namespace drapa
