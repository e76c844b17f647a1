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

// Loads prefab templates from JSON text held in a map and checks what the library and Instantiate
// make of them. A loading test puts text into the fixture's files, asks PrefabLibrary for the path
// without ".json", then looks at the template, the error list or the failure handler. Spawner and
// Marker are the probe components: their Reflect lists tie JSON keys to members, and what is left
// out of those lists is not carried into a copy. The Instantiate tests start from a live object or
// a loaded template and check that the copy stands apart from its source.
enum class Mood { Calm, Angry };
}  // namespace

// A specialization has to sit in a namespace that encloses the primary template, so the unnamed
// namespace is closed before this and opened again after it. It must also come before the code
// that reflects a Mood field.
template <>
struct engine::EnumNames<Mood> {
    static constexpr bool kDefined = true;
    // The strings are what a file writes: "mood": "Angry" loads as Mood::Angry.
    static constexpr std::pair<Mood, const char*> kValues[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};
};

namespace {

// Carries one member for each kind of value the loader is tested on. The defaults matter, because
// a refused or absent key leaves them in place.
struct Spawner : Component {
    static constexpr const char* kTypeName = "Spawner";
    int count = 1;
    float speed = 0;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec3 offset{0};
    Color tint;
    std::vector<int> steps;
    // In a file this is "@" and a path from the prefab's root object, such as "@Body/Head".
    Ref<GameObject> target;     // inside the prefab
    Ref<Transform> outside;     // somewhere else
    // A component reference adds the type after a colon: "@Body:Spawner".
    Ref<Spawner> sibling;       // a component inside the prefab
    // Written as "prefab:" and a library path, which makes the library load that other file as
    // well.
    Ref<GameObject> spawnable;  // a template
    std::vector<Ref<Transform>> points;
    // Left out of Reflect on purpose: a copy must show 7 here whatever the source held.
    int notReflected = 7;
    // Stays -1 until Awake runs, a value no test gives to count, so it also proves that hooks did
    // not run.
    int awakeCount = -1;  // what count read at Awake

    void Awake() override { awakeCount = count; }

    // The key strings are both the JSON names and the names in error lines, as in
    // "Spawner.steps[1]", so renaming one changes the files and the expected messages.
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
    int pieces = 3;  // bounded: a count that sizes work
    float share = 0.5f;
    // Within bounds the field declared just before it, so the order of the chain matters. Both
    // ends are allowed: pieces takes 100 and share takes 0. The value field has no such bound.
    static void Reflect(TypeBuilder<Marker>& b) {
        b.Field("value", &Marker::value)
            .Field("pieces", &Marker::pieces)
            .Within(0, 100)
            .Field("share", &Marker::share)
            .Within(0.0f, 1.0f);
    }
};

class PrefabTest : public ::testing::Test {
protected:
    // Registration has to come before a load, since a component type the registry does not know is
    // reported as an error. The coin written here is the prefab that other tests refer to, with a
    // value of 5 that differs from Marker's default of 0.
    void SetUp() override {
        RegisterType<Spawner>();
        RegisterType<Marker>();
        files["prefabs/coin.json"] = R"({"name": "Coin", "components": [{"type": "Marker", "value": 5}]})";
    }
    // The reader looks in the map at the time of the call and gets the path with ".json" already
    // added. An absent key gives nullopt, which the library reports differently from a file with
    // bad text. The lambda holds this, so the library must not outlive the fixture.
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

// Every value in the file differs from the member's default, so a key that was skipped cannot pass
// unseen.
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
    // The last two hex digits of the tint are alpha: 0x80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->target.Get(), t->transform()->Find("Body/Head")->gameObject());
    // Both Root-level and Body objects hold a Spawner; the reference must reach the one on Body.
    EXPECT_EQ(s->sibling.Get(), t->transform()->Find("Body")->gameObject()->GetComponent<Spawner>());
    ASSERT_TRUE(s->spawnable);
    EXPECT_EQ(s->spawnable->GetComponent<Marker>()->value, 5);
    ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(s->points[1].Get(), t->transform()->Find("Body/Head"));
    // The same pointer comes back, so references to one prefab share one template.
    EXPECT_EQ(lib.Get("prefabs/spawner"), t) << "loaded once";
}

struct ErrorCase {
    const char* name;
    const char* components;
    const char* expected;
};

// Joins the fixture's files and registered types with a parameter, so each ErrorCase runs as a
// test of its own.
class PrefabErrorTest : public PrefabTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PrefabErrorTest, NamesFileObjectAndField) {
    // The faulty component sits on a child, so the message has to give the path 'Root/Kid' and not
    // just the root's name. References still start at the root, which is why the broken one reads
    // "under 'Root'".
    files["prefabs/bad.json"] =
        std::string(R"({"name": "Root", "children": [{"name": "Kid", "components": )") +
        GetParam().components + "}]}";
    PrefabLibrary lib = Library();
    GameObject* t = lib.Get("prefabs/bad");
    ASSERT_NE(t, nullptr) << "what could be built is kept";
    ASSERT_FALSE(lib.errors().empty());
    // Compares the whole line, so a change to the wording of an error has to be made in the table
    // too.
    EXPECT_EQ(lib.errors().back(), GetParam().expected);
}

// The numbers sit just past what a field can hold: 4294967296 is 2^32, which would become 0 if cut
// to 32 bits, and 1e39 is above the largest float, about 3.4e38. The closing lambda makes the test
// names, which GoogleTest requires to be unique and free of spaces and punctuation.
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
                  "prefabs/bad.json: object 'Root/Kid', Spawner.steps[1]: expected an integer"},
        // Numbers a field cannot hold are refused, never wrapped or cast out of range.
        ErrorCase{"IntAbove32Bits", R"([{"type": "Spawner", "count": 4294967296}])",
                  "prefabs/bad.json: object 'Root/Kid', Spawner.count: 4294967296 is out of range: expected "
                  "an integer from -2147483648 to 2147483647"},
        ErrorCase{"IntFromHugeFloat", R"([{"type": "Spawner", "count": 1e20}])",
                  "prefabs/bad.json: object 'Root/Kid', Spawner.count: 1e+20 is out of range: expected an "
                  "integer from -2147483648 to 2147483647"},
        ErrorCase{"FloatBeyondFloat", R"([{"type": "Spawner", "speed": -1e39}])",
                  "prefabs/bad.json: object 'Root/Kid', Spawner.speed: -1e+39 is out of range: expected a "
                  "finite number within +-3.4e38"},
        // Counts that size work are bounded where they are declared.
        ErrorCase{"CountAboveItsBound", R"([{"type": "Marker", "pieces": 100000000}])",
                  "prefabs/bad.json: object 'Root/Kid', Marker.pieces: 100000000 is outside 0..100"},
        ErrorCase{"CountBelowItsBound", R"([{"type": "Marker", "pieces": -1}])",
                  "prefabs/bad.json: object 'Root/Kid', Marker.pieces: -1 is outside 0..100"},
        ErrorCase{"FloatOutsideItsBound", R"([{"type": "Marker", "share": 1.5}])",
                  "prefabs/bad.json: object 'Root/Kid', Marker.share: 1.5 is outside 0.0..1.0"},
        ErrorCase{"BoundedFieldStillChecksItsType", R"([{"type": "Marker", "pieces": "many"}])",
                  "prefabs/bad.json: object 'Root/Kid', Marker.pieces: expected an integer"},
        ErrorCase{"VectorBeyondFloat", R"([{"type": "Spawner", "offset": [0, 1e39, 0]}])",
                  "prefabs/bad.json: object 'Root/Kid', Spawner.offset: 1e+39 is out of range: expected a "
                  "finite number within +-3.4e38"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefabTest, ABoundedFieldKeepsItsValueWhenRefusedAndTakesOneWithin) {
    files["prefabs/m.json"] =
        R"({"name": "M", "components": [{"type": "Marker", "pieces": 1e8, "share": 0.25}],
            "children": [{"name": "Edge", "components": [{"type": "Marker", "pieces": 100, "share": 0}]}]})";
    PrefabLibrary lib = Library();
    GameObject* t = lib.Get("prefabs/m");
    ASSERT_NE(t, nullptr);
    // 1e8 is a whole number an int can hold, so it is the bound of 100 that refuses it, and the
    // default of 3 stays. The share beside it is still loaded.
    EXPECT_EQ(t->GetComponent<Marker>()->pieces, 3);
    EXPECT_EQ(t->GetComponent<Marker>()->share, 0.25f);
    const Marker* edge = t->transform()->Find("Edge")->gameObject()->GetComponent<Marker>();
    EXPECT_EQ(edge->pieces, 100);
    EXPECT_EQ(edge->share, 0.0f);
    // The single error is the refused pieces; the child's values, exactly on the bounds, add none.
    EXPECT_EQ(lib.errors().size(), 1u);
}

// The file names itself as a child, so following it without a check would never end. The result of
// Get is not tested, just the error.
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
    EXPECT_EQ(lib.errors().at(0),
              "prefabs/broken.json: not valid JSON: syntax error while parsing object key - invalid literal; "
              "last read: '{ no'; expected string literal (at byte 4)");
}

TEST_F(PrefabTest, PositionBeyondAFloatIsRefusedWithFileAndObject) {
    files["prefabs/far.json"] = R"({"name": "Far", "position": [1e39, 0, 0]})";
    PrefabLibrary lib = Library();
    GameObject* t = lib.Get("prefabs/far");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform()->localPosition().x, 0.0f) << "the old value stays";
    ASSERT_EQ(lib.errors().size(), 1u);
    EXPECT_TRUE(lib.errors()[0].starts_with("prefabs/far.json: object 'Far', field position: 1e+39 is out of range"))
        << lib.errors()[0];
}

// A chain of children `depth` objects deep, written without recursion.
std::string NestedNodes(int depth) {
    std::string text;
    // Opens depth - 1 objects around the leaf, and the second loop closes as many: depth 3 gives
    // two "n" objects and the leaf, depth 1 the leaf alone.
    for (int i = 0; i < depth - 1; ++i)
        text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth - 1; ++i)
        text += "]}";
    return text;
}

TEST_F(PrefabTest, NestingIsBoundedWithOneErrorNamingTheFile) {
    struct Case {
        int depth;
        bool built;           // the template exists (what could be built is kept)
        const char* error;    // start of the single error, or empty
    };
    // Two bounds are at work. An object level costs two JSON levels, its braces and its children
    // list, so with an object bound of 64 the second case has 64 * 2 + 1 = 129 levels: within the
    // parser's 256, but one object too deep. The last has 39999 and stops in the parser.
    const Case cases[] = {
        {PrefabLibrary::kMaxObjectDepth, true, ""},
        {PrefabLibrary::kMaxObjectDepth + 1, true, "prefabs/deep.json: object 'n/"},
        // Beyond the parser's bound the file is refused before any tree exists; 20 000 crashed once.
        {20000, false, "prefabs/deep.json: not valid JSON: nesting deeper than 256 levels at byte "},
    };
    for (const Case& c : cases) {
        files["prefabs/deep.json"] = NestedNodes(c.depth);
        PrefabLibrary lib = Library();
        int failures = 0;
        // Set before Get, because the failure is reported during the load.
        lib.SetFileFailureHandler([&](const std::string&) { ++failures; });
        GameObject* t = lib.Get("prefabs/deep");
        EXPECT_EQ(t != nullptr, c.built) << c.depth;
        // The handler hears of files that gave no template; a tree cut at the object bound is an
        // error but not a file failure.
        EXPECT_EQ(failures, c.built ? 0 : 1) << c.depth;
        if (*c.error == 0) {
            EXPECT_TRUE(lib.errors().empty()) << c.depth;
            continue;
        }
        // Exactly one error, however many levels lie beyond the bound.
        ASSERT_EQ(lib.errors().size(), 1u) << c.depth;
        EXPECT_TRUE(lib.errors()[0].starts_with(c.error)) << lib.errors()[0];
        if (c.built) {
            EXPECT_NE(lib.errors()[0].find("nest deeper than 64"), std::string::npos);
        }
    }
}

TEST_F(PrefabTest, PrefabCopiesCountTowardsTheDepth) {
    // Each file is within the bound alone; a copy of one at depth 40 is not.
    files["prefabs/tall.json"] = NestedNodes(30);
    // Holder and A take two levels and the copy 30, so the tree is 32 deep and loads without
    // error.
    files["prefabs/holder.json"] =
        R"({"name": "Holder", "children": [{"name": "A", "children": [{"prefab": "prefabs/tall"}]}]})";
    std::string deepHolder = NestedNodes(40);
    // 16 is the length of the leaf's text. The copy's root takes the leaf's place at level 40, so
    // its deepest object would be at 39 + 30 = 69, past 64.
    deepHolder.replace(deepHolder.find(R"({"name": "leaf"})"), 16, R"({"prefab": "prefabs/tall"})");
    files["prefabs/deepholder.json"] = deepHolder;
    PrefabLibrary lib = Library();
    ASSERT_NE(lib.Get("prefabs/holder"), nullptr);
    EXPECT_TRUE(lib.errors().empty());
    ASSERT_NE(lib.Get("prefabs/deepholder"), nullptr);
    ASSERT_EQ(lib.errors().size(), 1u);
    EXPECT_NE(lib.errors()[0].find("nest deeper than 64"), std::string::npos) << lib.errors()[0];
}

// Covers both ways a file can fail: text that stops in the middle of a key, and a path the reader
// does not know. Each gives a null template and one line to the handler, in the order of the
// calls.
TEST_F(PrefabTest, AMissingOrUnparsableFileIsReportedToTheFailureHandler) {
    files["prefabs/cut.json"] = R"({"name": "Cut", "children": [{"na)";
    PrefabLibrary lib = Library();
    std::vector<std::string> failures;
    lib.SetFileFailureHandler([&](const std::string& line) { failures.push_back(line); });
    EXPECT_EQ(lib.Get("prefabs/cut"), nullptr);
    EXPECT_EQ(lib.Get("prefabs/gone"), nullptr);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_TRUE(failures[0].starts_with("prefabs/cut.json: not valid JSON: ")) << failures[0];
    EXPECT_EQ(failures[1], "prefabs/gone.json: no such prefab file");
}

// The source is a live object here, not a template, so copying does not depend on a prefab file.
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
    // One list mixes both kinds of reference, so remapping has to be decided element by element.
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
    // The copy's Awake read 3; had the fields been copied after it, this would be the default
    // count of 1.
    EXPECT_EQ(cs->awakeCount, 3) << "fields are in place before Awake";
    EXPECT_EQ(cs->notReflected, 7) << "unreflected state starts from defaults";
}

TEST_F(PrefabTest, InstantiatedTemplateComesToLifeAndTemplateStaysInert) {
    PrefabLibrary lib = Library();
    GameObject* coin = lib.Get("prefabs/coin");
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    // The position is in world space even with a parent given: with the parent at x = 10, world x
    // = 1 becomes local x = 1 - 10 = -9. The quaternion takes w first, so this is no rotation.
    GameObject* a = Instantiate(coin, {1, 2, 3}, glm::quat(1, 0, 0, 0), parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(a->isTemplate());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_NEAR(a->transform()->position().x, 1.0f, 1e-5);
    EXPECT_NEAR(a->transform()->localPosition().x, -9.0f, 1e-5);
    EXPECT_EQ(a->GetComponent<Marker>()->value, 5);
    // Writes to the copy, then reads the template, to show that they share no component.
    a->GetComponent<Marker>()->value = 6;
    EXPECT_EQ(coin->GetComponent<Marker>()->value, 5);
    // Given a component, Instantiate copies the whole object that holds it and returns the
    // matching component of the copy.
    auto* m = Instantiate(coin->GetComponent<Marker>());
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->gameObject(), a);
    EXPECT_TRUE(m->gameObject()->activeInHierarchy());
}

TEST_F(PrefabTest, NestedPrefabNodeOverridesItsCopy) {
    // The node names a prefab and then sets keys of its own, which are applied on top of the copy.
    files["prefabs/pile.json"] = R"({"name": "Pile", "children": [
        {"prefab": "prefabs/coin", "name": "Gold", "position": [0, 1, 0],
         "components": [{"type": "Marker", "value": 50}]}]})";
    PrefabLibrary lib = Library();
    GameObject* pile = lib.Get("prefabs/pile");
    // The message is evaluated only when the assertion fails, so errors()[0] is not read from an
    // empty list.
    ASSERT_TRUE(lib.errors().empty()) << lib.errors()[0];
    Transform* gold = pile->transform()->Find("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->gameObject()->isTemplate());
    // The Marker in the node changes the one that came with the coin; a second one would make this
    // 2.
    EXPECT_EQ(gold->gameObject()->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(gold->gameObject()->GetComponent<Marker>()->value, 50);
    // The override must stay in the pile's copy and leave the shared coin template at 5.
    EXPECT_EQ(lib.Get("prefabs/coin")->GetComponent<Marker>()->value, 5);
}

}  // namespace
