// Prefabs and Instantiate: fields from files, located errors, deep copies with remapped references.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PrefabLibrary.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

enum class Mood { Calm, Angry };
}  // namespace

template <>
struct engine::EnumNames<Mood> {
    static constexpr bool kDefined = true;
    static constexpr std::pair<Mood, const char*> kValues[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};
};

namespace {

struct Spawner : Component {
    static constexpr const char* kTypeName = "Spawner";
    int count = 1;
    float speed = 0;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec3 offset{0};
    Color tint;
    std::vector<int> steps;
    Ref<GameObject> target;     // inside the prefab
    Ref<Transform> outside;     // somewhere else
    Ref<Spawner> sibling;       // a component inside the prefab
    Ref<GameObject> spawnable;  // a template
    std::vector<Ref<Transform>> points;
    int notReflected = 7;
    int awakeCount = -1;  // what count read at Awake

    void Awake() override { awakeCount = count; }

    static void Reflect(TypeBuilder<Spawner>& b) {
        b.Field("count", &Spawner::count)
            .Field("speed", &Spawner::speed)
            .Field("label", &Spawner::label)
            .Field("mood", &Spawner::mood)
            .Field("offset", &Spawner::offset)
            .Field("tint", &Spawner::tint)
            .Field("steps", &Spawner::steps)
            .Field("target", &Spawner::target)
            .Field("outside", &Spawner::outside)
            .Field("sibling", &Spawner::sibling)
            .Field("spawnable", &Spawner::spawnable)
            .Field("points", &Spawner::points);
    }
};

struct Marker : Component {
    static constexpr const char* kTypeName = "Marker";
    int value = 0;
    static void Reflect(TypeBuilder<Marker>& b) { b.Field("value", &Marker::value); }
};

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterType<Spawner>();
        RegisterType<Marker>();
        files["prefabs/coin.json"] = R"({"name": "Coin", "components": [{"type": "Marker", "value": 5}]})";
    }
    PrefabLibrary Library() {
        return PrefabLibrary([this](const std::string& p) -> std::optional<std::string> {
            auto it = files.find(p);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    testkit::TestWorld tw;
    std::map<std::string, std::string> files;
};

TEST_F(PrefabTest, LoadsEveryFieldKindIntoAnInactiveTemplate) {
    files["prefabs/spawner.json"] = R"({
      "name": "Spawner", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [{"type": "Spawner", "count": 4, "speed": 2.5, "label": "右", "mood": "Angry",
                      "offset": [0, 1, 0], "tint": "#FF000080", "steps": [1, 2, 3],
                      "target": "@Body/Head", "sibling": "@Body:Spawner", "spawnable": "prefab:prefabs/coin",
                      "points": ["@Body", "@Body/Head"]}],
      "children": [{"name": "Body", "components": [{"type": "Spawner", "count": 9}],
                    "children": [{"name": "Head"}]}]
    })";
    PrefabLibrary lib = Library();
    GameObject* t = lib.Get("prefabs/spawner");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(lib.errors().empty());
    EXPECT_TRUE(t->isTemplate());
    EXPECT_FALSE(t->activeInHierarchy());
    auto* s = t->GetComponent<Spawner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->awakeCount, -1) << "templates never run hooks";
    EXPECT_EQ(t->tag(), "Player");
    EXPECT_EQ(t->layer(), 3);
    EXPECT_FLOAT_EQ(t->transform()->localPosition().z, 3.0f);
    EXPECT_EQ(s->count, 4);
    EXPECT_EQ(s->label, "右");
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->target.Get(), t->transform()->Find("Body/Head")->gameObject());
    EXPECT_EQ(s->sibling.Get(), t->transform()->Find("Body")->gameObject()->GetComponent<Spawner>());
    ASSERT_TRUE(s->spawnable);
    EXPECT_EQ(s->spawnable->GetComponent<Marker>()->value, 5);
    ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(s->points[1].Get(), t->transform()->Find("Body/Head"));
    EXPECT_EQ(lib.Get("prefabs/spawner"), t) << "loaded once";
}

struct ErrorCase {
    const char* name;
    const char* components;
    const char* expected;
};

class PrefabErrorTest : public PrefabTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PrefabErrorTest, NamesFileObjectAndField) {
    files["prefabs/bad.json"] =
        std::string(R"({"name": "Root", "children": [{"name": "Kid", "components": )") +
        GetParam().components + "}]}";
    PrefabLibrary lib = Library();
    GameObject* t = lib.Get("prefabs/bad");
    ASSERT_NE(t, nullptr) << "what could be built is kept";
    ASSERT_FALSE(lib.errors().empty());
    EXPECT_EQ(lib.errors().back(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownType", R"([{"type": "Nope"}])",
                  "prefabs/bad.json: object 'Root/Kid': unknown component type 'Nope'"},
        ErrorCase{"UnknownField", R"([{"type": "Marker", "valu": 1}])",
                  "prefabs/bad.json: object 'Root/Kid', Marker.valu: unknown field"},
        ErrorCase{"WrongType", R"([{"type": "Marker", "value": "high"}])",
                  "prefabs/bad.json: object 'Root/Kid', Marker.value: expected an integer"},
        ErrorCase{
            "BrokenReference", R"([{"type": "Spawner", "target": "@Nowhere"}])",
            "prefabs/bad.json: object 'Root/Kid', Spawner.target: broken reference: no object 'Nowhere' "
            "under 'Root'"},
        ErrorCase{"MissingPrefab", R"([{"type": "Spawner", "spawnable": "prefab:prefabs/ghost"}])",
                  "prefabs/bad.json: object 'Root/Kid', Spawner.spawnable: broken reference: no prefab "
                  "'prefabs/ghost'"},
        ErrorCase{"ListElement", R"([{"type": "Spawner", "steps": [1, "x"]}])",
                  "prefabs/bad.json: object 'Root/Kid', Spawner.steps[1]: expected an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefabTest, SelfContainingPrefabIsRefused) {
    files["prefabs/loop.json"] = R"({"name": "Loop", "children": [{"prefab": "prefabs/loop"}]})";
    PrefabLibrary lib = Library();
    lib.Get("prefabs/loop");
    ASSERT_FALSE(lib.errors().empty());
    EXPECT_NE(lib.errors()[0].find("contains itself"), std::string::npos);
}

TEST_F(PrefabTest, InvalidJsonIsReportedWithTheFileName) {
    files["prefabs/broken.json"] = "{ not json";
    PrefabLibrary lib = Library();
    EXPECT_EQ(lib.Get("prefabs/broken"), nullptr);
    EXPECT_EQ(lib.errors().at(0), "prefabs/broken.json: not valid JSON");
}

TEST_F(PrefabTest, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    GameObject* root = GameObject::Create("Root");
    GameObject* body = GameObject::Create("Body", root->transform());
    auto* s = root->AddComponent<Spawner>();
    auto* bodySpawner = body->AddComponent<Spawner>();
    s->count = 3;
    s->target = body;
    s->sibling = bodySpawner;
    s->outside = elsewhere->transform();
    s->points = {body->transform(), elsewhere->transform()};
    s->notReflected = 99;

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    auto* cs = copy->GetComponent<Spawner>();
    GameObject* copyBody = copy->transform()->Find("Body")->gameObject();
    EXPECT_NE(copyBody, body);
    EXPECT_EQ(cs->target.Get(), copyBody);
    EXPECT_EQ(cs->sibling.Get(), copyBody->GetComponent<Spawner>());
    EXPECT_EQ(cs->outside.Get(), elsewhere->transform());
    EXPECT_EQ(cs->points[0].Get(), copyBody->transform());
    EXPECT_EQ(cs->points[1].Get(), elsewhere->transform());
    EXPECT_EQ(cs->awakeCount, 3) << "fields are in place before Awake";
    EXPECT_EQ(cs->notReflected, 7) << "unreflected state starts from defaults";
}

TEST_F(PrefabTest, InstantiatedTemplateComesToLifeAndTemplateStaysInert) {
    PrefabLibrary lib = Library();
    GameObject* coin = lib.Get("prefabs/coin");
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* a = Instantiate(coin, {1, 2, 3}, glm::quat(1, 0, 0, 0), parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(a->isTemplate());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_NEAR(a->transform()->position().x, 1.0f, 1e-5);
    EXPECT_NEAR(a->transform()->localPosition().x, -9.0f, 1e-5);
    EXPECT_EQ(a->GetComponent<Marker>()->value, 5);
    a->GetComponent<Marker>()->value = 6;
    EXPECT_EQ(coin->GetComponent<Marker>()->value, 5);
    auto* m = Instantiate(coin->GetComponent<Marker>());
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->gameObject(), a);
    EXPECT_TRUE(m->gameObject()->activeInHierarchy());
}

TEST_F(PrefabTest, NestedPrefabNodeOverridesItsCopy) {
    files["prefabs/pile.json"] = R"({"name": "Pile", "children": [
        {"prefab": "prefabs/coin", "name": "Gold", "position": [0, 1, 0],
         "components": [{"type": "Marker", "value": 50}]}]})";
    PrefabLibrary lib = Library();
    GameObject* pile = lib.Get("prefabs/pile");
    ASSERT_TRUE(lib.errors().empty()) << lib.errors()[0];
    Transform* gold = pile->transform()->Find("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->gameObject()->isTemplate());
    EXPECT_EQ(gold->gameObject()->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(gold->gameObject()->GetComponent<Marker>()->value, 50);
    EXPECT_EQ(lib.Get("prefabs/coin")->GetComponent<Marker>()->value, 5);
}

}  // namespace
