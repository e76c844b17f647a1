// Generation framework and level assembly: batch spreads, attach-point discovery, chaining, special
// pieces, least-recently-used choices for pieces and levels, seeding, variant slots, level chaining
// and the A/B level-set choice.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLibrary.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Random.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/LevelManager.h"
#include "game/generation/ABTestGenerator.h"
#include "game/generation/ABTestUpdaters.h"
#include "game/generation/DefaultProvider.h"
#include "game/generation/GenerationManager.h"
#include "game/generation/GenerationTypes.h"
#include "game/generation/LevelGenerationManager.h"
#include "game/generation/LevelPartPlacerBehaviour.h"
#include "platform/PreLoader.h"
#include "testkit/TestWorld.h"

using namespace drapa;
using engine::GameObject;

namespace {

// A piece: Beginning at z=0, Ending at z=length, placed with its root `back` behind the Beginning.
std::string PieceJson(const std::string& name, float length, float back = 0.0f) {
    // The length is measured from the Beginning, not from the root: length 10 with back -2 puts
    // the Beginning at z -2 and the Ending at z 8.
    return R"({"name": ")" + name + R"(", "children": [{"name": "Beginning", "position": [0, 0, )" +
           std::to_string(back) + R"(]}, {"name": "Ending", "position": [0, 0, )" +
           std::to_string(back + length) + "]}]}";
}

// Fixture that builds prefabs from JSON held in memory and picks or places them with the real
// generation classes. Template stores a text and loads it through the library, MakeChain puts such
// templates into a new provider, and Select or the GenerationManager then draws from it. Types,
// singletons, stored preferences, configs and the clock are set up before a test body runs, so the
// picks depend on what the test sets.
class GenerationTest : public ::testing::Test {
protected:
    GenerationTest()
        : library([this](const std::string& path) -> std::optional<std::string> {
              // Called by the library when it loads, not here, so texts may be added to files at
              // any time before the first Get of their name.
              auto it = files.find(path);
              if (it == files.end()) return std::nullopt;
              return it->second;
          }) {
        SingletonRegistry::ResetAll();
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        // The templates name their components as text, such as "LevelPartPlacerBehaviour"; the
        // types have to be registered before such a template is loaded.
        RegisterFlowTypes();
        RegisterGenerationTypes();
        PreLoader::ResetConfigs();
        // Reads clockMs at each call, so a test can choose another seed by assigning it before
        // Initialize.
        DefaultProvider::clockMilliseconds = [this] { return clockMs; };
    }
    ~GenerationTest() override {
        // The lambda holds a pointer to this fixture and the hook is static, so it must be gone
        // before the fixture is.
        DefaultProvider::clockMilliseconds = nullptr;
        PreLoader::ResetConfigs();
        SingletonRegistry::ResetAll();
    }

    // The text has to be in the map before Get asks for it, under the name plus ".json". What
    // comes back is the template, which the tests hand to providers, not a copy placed in a chain.
    GameObject* Template(const std::string& name, const std::string& json) {
        files[name + ".json"] = json;
        return library.Get(name);
    }
    GameObject* Piece(const std::string& name, float length = 10.0f) {
        return Template(name, PieceJson(name, length));
    }

    LevelManager* MakeLevelManager(int level) {
        auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lm->SetLevel(level);
        return lm;
    }

    // A piece chain: provider, generator, collector and manager on one object.
    GenerationManager* MakeChain(std::vector<GameObject*> pieces, glm::vec3 at = {}) {
        GameObject* go = GameObject::Create("Chain");
        go->transform()->SetPosition(at);
        go->AddComponent<generation::DefaultCollector>();
        go->AddComponent<DefaultGenerator>();
        // The fixture keeps just the newest provider: after a second MakeChain, Select draws from
        // that one.
        provider = go->AddComponent<DefaultProvider>();
        // Filled before Initialize, which tests that use Select call themselves once flags and
        // special pieces are set.
        for (GameObject* p : pieces)
            provider->pieces.emplace_back(p);
        auto* m = go->AddComponent<GenerationManager>();
        m->SetProvider(provider);
        return m;
    }
    // A null pick becomes "none", so a missing piece shows up as a mismatch in the compared lists
    // instead of a crash.
    std::vector<std::string> Names(const std::vector<GameObject*>& list) {
        std::vector<std::string> out;
        for (GameObject* g : list)
            out.push_back(g ? g->name() : "none");
        return out;
    }
    // Asks the provider directly and builds nothing, so the names are those of the templates,
    // without the "(Clone)" that placed objects carry.
    std::vector<std::string> Select(int count) {
        std::vector<GameObject*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(provider->Provide());
        return Names(out);
    }

    testkit::TestWorld tw;
    // Declared before the library, whose loader reads it, so it also outlives the library.
    std::map<std::string, std::string> files;
    engine::PrefabLibrary library;
    DefaultProvider* provider = nullptr;
    int clockMs = 123;
};

// With 5 pieces, the call itself makes 3, the next two frames bring the count to 4 and 5, and the
// callback comes in the third frame, one after the last piece. Quantities up to 3, zero included,
// are expected to be finished and called back inside Generate.
TEST_F(GenerationTest, BatchGeneratesThreeAtOnceThenOnePerFrameThenCallsBack) {
    struct Case {
        int quantity;
        std::vector<int> countPerStep;  // objects after the start and after each following frame
        int callbackStep;               // 0: in the starting step
    };
    const Case cases[] = {{0, {0}, 0}, {2, {2}, 0}, {5, {3, 4, 5, 5}, 3}};
    for (const Case& c : cases) {
        GenerationManager* m = MakeChain({Piece("P" + std::to_string(c.quantity))});
        // -1 remains if the callback does not run, which matches none of the expected steps.
        int step = 0, calledAt = -1;
        m->Generate(c.quantity, [&] { calledAt = step; });
        for (size_t s = 0; s < c.countPerStep.size(); ++s) {
            EXPECT_EQ(int(m->GetGeneratedObjects().size()), c.countPerStep[s]) << c.quantity << " step " << s;
            // Raised before the frame runs, so a callback during the first frame records 1 and can
            // be told from one inside Generate, which records 0.
            ++step;
            tw.Step();
        }
        EXPECT_EQ(calledAt, c.callbackStep) << c.quantity;
        engine::Destroy(m->gameObject());
        tw.Step();
    }
}

TEST_F(GenerationTest, AttachPointsAreFoundByTrimmedLowerCasedChildNames) {
    struct Case {
        std::vector<std::string> children;
        std::string beginning, ending;  // "" = the pivot itself
    };
    // "Ending2" is not taken for an ending, because the whole name has to match; the pivot then
    // stands in for the missing point. A pivot without children is both its own beginning and its
    // own ending.
    const Case cases[] = {
        {{"  START  ", "Ending2"}, "  START  ", ""},
        {{"end", "Beginning"}, "Beginning", "end"},
        {{}, "", ""},
        {{"start", "BEGINNING", "Ending", "END "}, "BEGINNING", "END "},  // later matches win
    };
    for (const Case& c : cases) {
        GameObject* pivot = GameObject::Create("Pivot");
        for (const std::string& n : c.children)
            GameObject::Create(n, pivot->transform());
        generation::DoublePointInterval interval(pivot->transform());
        // Maps the pivot to an empty string so that the fallback can be written in the table.
        auto nameOf = [&](engine::Transform* t) {
            return t == pivot->transform() ? std::string() : t->gameObject()->name();
        };
        EXPECT_EQ(nameOf(interval.Beginning.Get()), c.beginning);
        EXPECT_EQ(nameOf(interval.Ending.Get()), c.ending);
    }
}

TEST_F(GenerationTest, PiecesChainBeginningOnPreviousEndingFromTheGenerator) {
    // In the piece's own space the Beginning is at z -2 and the Ending at z 8.
    GameObject* a = Template("A", PieceJson("A", 10.0f, -2.0f));  // pivot 2 units ahead of its Beginning
    GameObject* bare = Template("Bare", R"({"name": "Bare"})");
    GenerationManager* m = MakeChain({a}, {0, 0, 5});
    std::vector<GameObject*> made;
    made.push_back(m->Generate(a));
    made.push_back(m->Generate(bare));
    made.push_back(m->Generate(a));
    // The generator is at z 5 and the Beginning 2 behind the root, so the root lands on 7 and the
    // Ending on 7 + 8 = 15.
    EXPECT_FLOAT_EQ(made[0]->transform()->position().z, 7.0f);   // Beginning on the generator (z 5)
    EXPECT_FLOAT_EQ(made[1]->transform()->position().z, 15.0f);  // root on A's Ending
    // The chain still stands at 15 after the bare piece; the root goes 2 further so that the
    // Beginning meets it, and the Ending comes to 17 + 8 = 25.
    EXPECT_FLOAT_EQ(made[2]->transform()->position().z, 17.0f);  // the bare piece ends at its root
    EXPECT_FLOAT_EQ(m->EndPoint()->position().z, 25.0f);
}

TEST_F(GenerationTest, SpecialPiecesAreForcedAtFromAndEveryRepeat) {
    GameObject* a = Piece("A");
    GameObject* s = Piece("S");
    for (int repeat : {0, 4}) {
        // A new chain for each repeat value, so the count of pieces starts again at 1 and the
        // special piece of the round before is gone.
        MakeChain({a});
        generation::SpecialPiece sp;
        sp.Template = s;
        sp.From = 3;
        sp.Repeat = repeat;
        provider->specialPieces.push_back(sp);
        provider->Initialize();
        std::vector<std::string> got = Select(12);
        for (int n = 1; n <= 12; ++n) {
            // Pieces count from 1. With From 3, a repeat of 0 forces piece 3 alone, and a repeat
            // of 4 forces pieces 3, 7 and 11.
            const bool forced = repeat == 0 ? n == 3 : (n >= 3 && (n - 3) % 4 == 0);
            EXPECT_EQ(got[size_t(n - 1)], forced ? "S" : "A") << "repeat " << repeat << " piece " << n;
        }
    }
}

TEST_F(GenerationTest, FourPiecesComeOutOnceEachThenFromTheTwoChosenLongestAgo) {
    std::vector<GameObject*> four = {Piece("A"), Piece("B"), Piece("C"), Piece("D")};
    for (int seed = 0; seed < 20; ++seed) {
        // Without KeepSameLevels the clock is the seed, so this runs the rule against twenty
        // different seeds.
        clockMs = seed * 37;
        MakeChain(four);
        provider->Initialize();
        // Taken after Initialize, so the comparison covers the drawing of the pieces; the provider
        // must use a generator of its own for that.
        const engine::Random::State before = engine::Random::Global().GetState();
        std::vector<std::string> got = Select(30);
        EXPECT_EQ(engine::Random::Global().GetState(), before) << "the global generator was disturbed";
        EXPECT_EQ(std::set<std::string>(got.begin(), got.begin() + 4).size(), 4u) << seed;
        // Position at which a piece was last chosen, counted from 1.
        std::map<std::string, int> last;
        for (int n = 1; n <= 30; ++n) {
            const std::string& pick = got[size_t(n - 1)];
            // From the fifth pick on, all four pieces have an entry in last, provided the first
            // four picks were distinct as checked above.
            if (n >= 5) {
                int older = 0;  // pieces chosen longer ago than this one
                for (auto& [name, at] : last)
                    if (name != pick && at < last[pick]) ++older;
                // Fewer than two pieces waiting longer means that the pick was one of the two
                // longest unused. After A, B, C, D the fifth pick may be A or B: for C, both A and
                // B would be older.
                EXPECT_LT(older, 2) << "seed " << seed << " piece " << n;
            }
            // Updated after the check, because the check needs the previous position of the picked
            // piece.
            last[pick] = n;
        }
    }
}

TEST_F(GenerationTest, KeepSameLevelsSeedsFromTheLevelAndResetReplays) {
    std::vector<GameObject*> pieces = {Piece("A"), Piece("B"), Piece("C"), Piece("D"), Piece("E")};
    MakeLevelManager(7);
    auto run = [&](int ms) {
        clockMs = ms;
        MakeChain(pieces);
        // Has to be set before Initialize, where the seed is chosen.
        provider->KeepSameLevels = true;
        provider->Initialize();
        return Select(12);
    };
    const std::vector<std::string> first = run(1);
    EXPECT_EQ(run(999), first);  // the clock no longer matters
    // Puts the provider back to the start of its sequence without a new Initialize.
    provider->ResetState();
    EXPECT_EQ(Select(12), first);
    // Inside a generated level, its own number seeds.
    GameObject* level = GameObject::Create("Level");
    level->AddComponent<LevelInfo>()->SetLevel(7);
    GenerationManager* m = MakeChain(pieces);
    // The number is looked for on the objects above the provider, so the chain has to hang under
    // the level before Initialize runs.
    m->transform()->SetParent(level->transform());
    // The manager now says 3 while the enclosing level says 7. Getting the first sequence again
    // shows that the enclosing level wins.
    LevelManager::Instance()->SetLevel(3);
    provider->KeepSameLevels = true;
    provider->Initialize();
    EXPECT_EQ(Select(12), first);
}

TEST_F(GenerationTest, WithoutKeepSameLevelsTheClockSeeds) {
    std::vector<GameObject*> pieces = {Piece("A"), Piece("B"), Piece("C"), Piece("D"), Piece("E")};
    std::set<std::vector<std::string>> seen;
    for (int ms : {1, 2, 3, 4, 5, 6}) {
        clockMs = ms;
        MakeChain(pieces);
        provider->Initialize();
        seen.insert(Select(12));
    }
    // Two seeds may happen to give the same twelve picks, so the test asks for some difference,
    // not for six distinct sequences.
    EXPECT_GT(seen.size(), 1u);
}

class LevelSelectionTest : public GenerationTest {
protected:
    // Initialises the provider at once. Special and editor levels are added by the tests
    // afterwards and still count, so Provide looks at them when it is asked.
    LevelProvider* MakeLevels(std::vector<GameObject*> templates) {
        auto* p = GameObject::Create("Levels")->AddComponent<LevelProvider>();
        for (GameObject* t : templates)
            p->levels.emplace_back(t);
        p->Initialize();
        return p;
    }
    std::vector<std::string> Levels(LevelProvider* p, std::vector<int> numbers) {
        std::vector<GameObject*> out;
        for (int n : numbers)
            out.push_back(p->Provide(n));
        return Names(out);
    }
};

TEST_F(LevelSelectionTest, AuthoredLevelsInOrderThenTheOnePlayedLongestAgo) {
    std::vector<GameObject*> abc = {Piece("A"), Piece("B"), Piece("C")};
    LevelProvider* p = MakeLevels(abc);
    // With three templates the choice after the authored ones is fixed: the one unused longest
    // comes next, so the order simply goes round. A real draw appears with four, as tested further
    // down.
    EXPECT_EQ(Levels(p, {1, 2, 3, 4, 5, 6, 7}),
              (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A"}));
    EXPECT_EQ(Levels(p, {2}), (std::vector<std::string>{"B"}));  // going back gives the same level
    // Asking for level 7 first walks from 1 and agrees.
    for (int big : {7, 40}) {
        // One provider is asked for all numbers from 1 up, a fresh one for the last number
        // directly. Both have to end on the same template, or the level a player sees would depend
        // on how the game got there.
        LevelProvider* walked = MakeLevels(abc);
        std::vector<int> all;
        for (int n = 1; n <= big; ++n)
            all.push_back(n);
        const std::string viaWalk = Levels(walked, all).back();
        EXPECT_EQ(Levels(MakeLevels(abc), {big}).front(), viaWalk) << big;
    }
}

// The walk keeps its position and a few choices, not one entry per level: asking for an earlier
// level walks again from 1 and must agree with the first walk.
TEST_F(LevelSelectionTest, AnyOrderOfAskingGivesTheSameLevelsInBoundedMemory) {
    std::vector<GameObject*> five = {Piece("A"), Piece("B"), Piece("C"), Piece("D"), Piece("E")};
    LevelProvider* p = MakeLevels(five);
    std::vector<int> all;
    for (int n = 1; n <= 300; ++n)
        all.push_back(n);
    const std::vector<std::string> walked = Levels(p, all);
    // 300 levels were asked for, but the map must stay within the fixed limit.
    EXPECT_LE(p->map.size(), LevelProvider::LevelSelector::kRememberedChoices);
    LevelProvider* q = MakeLevels(five);
    // The order mixes jumps back, such as 300 to 17, with steps forward and a repeat. Level n is
    // at index n - 1 of the first walk.
    for (int n : {300, 17, 250, 1, 299, 300, 2, 150})
        EXPECT_EQ(Levels(q, {n}).front(), walked[size_t(n - 1)]) << "level " << n;
    EXPECT_LE(q->map.size(), LevelProvider::LevelSelector::kRememberedChoices);
}

TEST_F(LevelSelectionTest, LevelsBeyondTheLastAreRefusedAndTheLastIsReached) {
    LevelProvider* p = MakeLevels({Piece("A"), Piece("B"), Piece("C")});
    for (int n : {0, -1, LevelTracker::MAX_LEVEL + 1, 2147483647}) {
        // Each refused number has to log its own message, not profit from the one before.
        tw.log.Clear();
        EXPECT_EQ(p->Provide(n), nullptr) << n;
        EXPECT_TRUE(tw.log.Contains("is outside 1..")) << n;
    }
    // A fresh jump to the last level walks through all the levels below it, and the memory limit
    // has to hold there too.
    EXPECT_NE(p->Provide(LevelTracker::MAX_LEVEL), nullptr);
    EXPECT_LE(p->map.size(), LevelProvider::LevelSelector::kRememberedChoices);
}

TEST_F(LevelSelectionTest, FourLevelsDrawLevelFiveAmongTheTwoOldestAndLeaveTheGlobalGeneratorAlone) {
    std::vector<GameObject*> abcd = {Piece("A"), Piece("B"), Piece("C"), Piece("D")};
    // Taken before the provider exists, so its seeding is covered as well as its draws.
    const engine::Random::State before = engine::Random::Global().GetState();
    LevelProvider* p = MakeLevels(abcd);
    std::vector<std::string> got = Levels(p, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(engine::Random::Global().GetState(), before);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 4),
              (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(got[4] == "A" || got[4] == "B") << got[4];
    // Level 6 depends on level 5. If A was just played, the two oldest are B and C; if it was B,
    // they are A and C.
    if (got[4] == "A") {
        EXPECT_TRUE(got[5] == "B" || got[5] == "C") << got[5];
    } else {
        EXPECT_TRUE(got[5] == "A" || got[5] == "C") << got[5];
    }
    // Seeded with the same fixed value at every start: a second provider draws the same.
    EXPECT_EQ(Levels(MakeLevels(abcd), {1, 2, 3, 4, 5, 6}), got);
}

TEST_F(LevelSelectionTest, SpecialLevelAtFiveOnlyAndEditorLevelEverywhere) {
    std::vector<GameObject*> ab = {Piece("A"), Piece("B")};
    LevelProvider* p = MakeLevels(ab);
    generation::SpecialPiece s;
    s.Template = Piece("S");
    s.From = 5;
    s.Repeat = 0;
    p->specialLevels.push_back(s);
    // Level 5 is S and level 6 goes back to the rule: A was last played at 3 and B at 4, so A is
    // next. The special level does not use up a turn of A or B.
    EXPECT_EQ(Levels(p, {1, 2, 3, 4, 5, 6}), (std::vector<std::string>{"A", "B", "A", "B", "S", "A"}));

    LevelProvider* e = MakeLevels(ab);
    e->AddEditorLevel(Piece("Editor"));
    // An editor level replaces the choice for any number asked, not just the first.
    EXPECT_EQ(Levels(e, {1, 2, 9}), (std::vector<std::string>{"Editor", "Editor", "Editor"}));
    EXPECT_EQ(MakeLevels({})->Provide(1), nullptr);  // no candidate: logged, nothing returned
    EXPECT_TRUE(tw.log.Contains("no level template"));
}

TEST_F(GenerationTest, VariantSlotShowsTheSecondAlternativeAtOddLevelsAndTheFirstAtEven) {
    // X and Y are stored first so that the prefab references in Slotted can be found. Their ends
    // lie at z 4 and z 9, which lets the position of the next piece tell which variant was chosen.
    Template("X",
             R"({"name": "X", "components": [{"type": "LevelPartPlacerBehaviour", "EndTransform": "@End"}],
                       "children": [{"name": "End", "position": [0, 0, 4]}]})");
    Template("Y",
             R"({"name": "Y", "components": [{"type": "LevelPartPlacerBehaviour", "EndTransform": "@End"}],
                       "children": [{"name": "End", "position": [0, 0, 9]}]})");
    GameObject* piece = Template("Slotted", R"({"name": "Slotted", "components": [
        {"type": "LevelPartPlacerBehaviour", "StartTransform": "@Beginning", "EndTransform": "@Ending",
         "RandomObjects": ["prefab:X:LevelPartPlacerBehaviour", "prefab:Y:LevelPartPlacerBehaviour"]}],
        "children": [{"name": "Beginning"}, {"name": "Ending", "position": [0, 0, 1]}]})");
    LevelManager* lm = MakeLevelManager(1);
    for (int level : {1, 2, 3, 4}) {
        // The level has to be set before Generate, because the slot is filled while the piece is
        // made. The index is the level modulo 2: level 1 takes entry 1, which is Y, and level 2
        // takes entry 0, which is X.
        lm->SetLevel(level);
        GenerationManager* m = MakeChain({piece});
        GameObject* a = m->Generate(piece);
        GameObject* b = m->Generate(piece);
        const bool odd = level % 2 == 1;
        // Beginning, Ending and the variant placed as third child. An assertion, because the next
        // line asks for child 2.
        ASSERT_EQ(a->transform()->childCount(), 3);
        EXPECT_EQ(a->transform()->GetChild(2)->gameObject()->name(), odd ? "Y(Clone)" : "X(Clone)") << level;
        // The next piece attaches after the chosen variant.
        EXPECT_FLOAT_EQ(b->transform()->position().z, odd ? 9.0f : 4.0f) << level;
    }
}

TEST_F(GenerationTest, LevelsChainInWorldSpaceAndCarryTheirNumber) {
    // The root lies at z 100, so the Beginning is at 90 and the Ending at 150 in the world.
    GameObject* a = Template("LA", R"({"name": "LA", "position": [0, 0, 100],
        "children": [{"name": "Beginning", "position": [0, 0, -10]}, {"name": "Ending", "position": [0, 0, 50]}]})");
    MakeLevelManager(1);
    GameObject* setGo = GameObject::Create("Set");
    // Kept inactive while the components are added, so that the manager wakes up with its
    // provider, generator and collector in place.
    setGo->SetActive(false);
    setGo->AddComponent<generation::DefaultCollector>();
    setGo->AddComponent<LevelGenerator>();
    auto* provider = setGo->AddComponent<LevelProvider>();
    provider->levels.emplace_back(a);
    auto* lgm = setGo->AddComponent<LevelGenerationManager>();
    lgm->SetProvider(provider);
    setGo->SetActive(true);
    ASSERT_EQ(LevelGenerationManager::Instance(), lgm);

    GameObject* first = lgm->GenerateLevel(1);
    // Unlike a piece chain, the first level is not moved to put its Beginning on the generator.
    EXPECT_FLOAT_EQ(first->transform()->position().z, 100.0f);  // the template's own place
    EXPECT_EQ(first->GetComponent<LevelInfo>()->Level(), 1);
    // A checked reference, which turns empty when the object is destroyed; the raw pointer could
    // not be tested after that.
    const engine::Ref<GameObject> firstRef(first);
    lgm->generator->Clear();  // as at completion; the next level follows in the same frame
    GameObject* second = lgm->GenerateLevel(2);
    // The Beginning lies 10 behind the root, so the root goes to 150 + 10 = 160 and the Ending to
    // 210. The end of the chain survives Clear.
    EXPECT_FLOAT_EQ(second->transform()->position().z, 160.0f);  // Beginning on the first Ending (150)
    EXPECT_EQ(lgm->GetLevel(2), second);
    EXPECT_EQ(lgm->GetLevel<LevelInfo>(2)->Level(), 2);
    EXPECT_FALSE(lgm->ClearFirst(9));
    tw.Step();
    EXPECT_FALSE(firstRef) << "cleared levels are destroyed";
    GameObject* third = lgm->GenerateLevel(3);  // chained even though the level before is cleared
    // 210 + 10: the third level starts where the second ended.
    EXPECT_FLOAT_EQ(third->transform()->position().z, 220.0f);

    // A second set never becomes the singleton.
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<LevelGenerationManager>();
    EXPECT_EQ(LevelGenerationManager::Instance(), lgm);
}

TEST_F(GenerationTest, LevelSetChoiceFollowsTheFlagPriority) {
    auto* ab = GameObject::Create("AB")->AddComponent<ABTestGenerator>();
    std::map<std::string, LevelGenerationManager*> sets;
    // Listed in the same order as names below; the loop pairs the two arrays by index, so a change
    // to one needs the same change to the other.
    engine::Ref<LevelGenerationManager>* fields[] = {
        &ab->m_classicGenerator,        &ab->m_harderGenerator,     &ab->m_shorterLevelsGenerator,
        &ab->m_vertivalLevelsGenerator, &ab->m_bonusLevelGenerator, &ab->m_pingPongLevelsGenerator};
    const char* names[] = {"classic", "harder", "shorter", "vertical", "bonus", "pingpong"};
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create(names[i]);
        // Choose only has to return one of these sets, so none of them is activated and none needs
        // a provider.
        go->SetActive(false);
        sets[names[i]] = go->AddComponent<LevelGenerationManager>();
        *fields[i] = sets[names[i]];
    }
    struct Case {
        AbTestConfig config;
        std::string expected;
    };
    // Starts from the default flags, so a case differs from the control group just in what it
    // switches on.
    auto with = [](auto set) {
        AbTestConfig c;
        set(c);
        return c;
    };
    // Most cases switch on two flags to show which one wins: harder before bonus, shorter before
    // ping-pong, vertical before bonus, bonus before ping-pong.
    const Case cases[] = {
        {AbTestConfig{}, "classic"},
        {with([](AbTestConfig& c) { c.HarderLevels = c.BonusLevel = true; }), "harder"},
        {with([](AbTestConfig& c) { c.ShorterLevels = c.PingPongLevels = true; }), "shorter"},
        {with([](AbTestConfig& c) { c.VerticalLevels = c.BonusLevel = true; }), "vertical"},
        {with([](AbTestConfig& c) { c.BonusLevel = c.PingPongLevels = true; }), "bonus"},
        {with([](AbTestConfig& c) { c.PingPongLevels = true; }), "pingpong"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ab->Choose(c.config), sets[c.expected]) << c.expected;
    ab->m_harderGenerator.Reset();  // a set the content lacks falls back to the classic one
    EXPECT_EQ(ab->Choose(with([](AbTestConfig& c) { c.HarderLevels = true; })), sets["classic"]);
}

TEST_F(GenerationTest, NewObstaclePiecesJoinThePieceListInOrder) {
    MakeChain({Piece("A")});
    auto* up = GameObject::Create("Updater")->AddComponent<ABTest_NewObstacles_LevelProviderUpdater>();
    up->_levelPartProvider = provider;
    up->_piecesToAdd = {Piece("Tube"), Piece("Glass")};
    up->_pitStop = Piece("PitStop");
    up->_breakableDoor = Piece("Door");
    AbTestConfig none;
    PitStopConfig pit;
    up->Apply(none, pit);
    EXPECT_EQ(provider->pieces.size(), 1u);  // every flag off: unchanged
    pit.UsePitStop = true;
    up->Apply(none, pit);
    AbTestConfig all;
    all.NewObstacles_Tube_GlassBall = all.BreakableObstacle = all.SplitObstacle = true;
    // Apply adds to the list and does not rebuild it. A default PitStopConfig is passed here
    // because the pit stop is already in; passing pit again would ask for it a second time.
    up->Apply(all, PitStopConfig{});
    std::vector<GameObject*> got;
    for (auto& r : provider->pieces)
        got.push_back(r.Get());
    // The order is that of the two calls: the pit stop first, then the tube and glass pieces as
    // listed, then the door. SplitObstacle is on too, but no piece was set for it here and the
    // list holds none.
    EXPECT_EQ(Names(got), (std::vector<std::string>{"A", "PitStop", "Tube", "Glass", "Door"}));
}

}  // namespace
