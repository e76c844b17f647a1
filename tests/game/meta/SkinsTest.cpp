// Colour themes: tags, the theme chosen by level, changes and blends, and every setter applying a
// theme to its target.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/ui/UITypes.h"
#include "game/flow/LevelInfo.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/SkinSetter.h"
#include "game/meta/SkinsManager.h"
#include "game/meta/SkinsSerializeManager.h"
#include "game/player/PlayerServices.h"
#include "testkit/TestWorld.h"

using namespace drapa;

namespace {

// Scales the colour and leaves alpha alone. Theme skies are made this way from the road colour, so
// a setter that reads the wrong slot gives a visibly different value.
engine::Color Half(const engine::Color& c) { return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a}; }

const SkinTag kRoad{"Road", SkinTagType::Color};
const SkinTag kSky{"Sky", SkinTagType::Color};
const SkinTag kRamp{"SnakeGradient", SkinTagType::Gradient};
const SkinTag kIcon{"Icon", SkinTagType::Sprite};

// Each list starts with the not-set tag, as a real layout does, followed by the slots the themes
// fill: two colours, one gradient and one sprite.
SkinsTagManager Tags() {
    SkinsTagManager t;
    t.colorSkinTagsContainer.skinTags = {SkinTags::NotSetColor, kRoad, kSky};
    t.gradientSkinTagsContainer.skinTags = {SkinTags::NotSetGradient, kRamp};
    t.spriteSkinTagsContainer.skinTags = {SkinTags::NotSetSprite, kIcon};
    return t;
}

// Both ends have the same colour, so evaluating at any time gives c back. Alpha is 1 throughout,
// whatever c.a is.
engine::Gradient Flat(engine::Color c) {
    engine::Gradient g;
    g.colorKeys = {{c, 0.0f}, {c, 1.0f}};
    g.alphaKeys = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    return g;
}

// Initialize lays out the slots from the tags, so it comes before the setters that fill them. The
// sprite slot is left empty.
SkinPtr MakeSkin(const std::string& name, engine::Color road, engine::Color ramp) {
    auto s = std::make_shared<Skin>();
    s->name = name;
    s->Initialize(Tags());
    s->SetColor(kRoad, road);
    s->SetColor(kSky, Half(road));
    s->SetGradient(kRamp, Flat(ramp));
    return s;
}

class SkinsTest : public ::testing::Test {
protected:
    SkinsTest() {
        engine::RegisterRenderTypes();
        engine::ui::RegisterUITypes();
        RegisterMetaTypes();
        // Clears singletons left by an earlier test before this test's manager is created.
        SingletonRegistry::ResetAll();
        manager = engine::GameObject::Create("Skins")->AddComponent<SkinsManager>();
        manager->SetSkinsTagManager(Tags());
        // A blend time of zero makes a theme change complete inside ChangeSkin, so most tests can
        // check the result without running frames.
        manager->lerpTime = 0.0f;
    }
    // The body runs before the member tw is destroyed, so the registry is cleared while the
    // manager it may refer to still exists.
    ~SkinsTest() override { SingletonRegistry::ResetAll(); }
    // The index can be read from the colours: theme i has road red and ramp green at i x 0.1.
    // Theme 3 therefore has road red 0.3, sky red 0.15 and ramp green 0.3.
    void FiveSkins() {
        std::vector<SkinPtr> list;
        for (int i = 0; i < 5; ++i)
            list.push_back(MakeSkin("S" + std::to_string(i), engine::Color(0.1f * float(i), 0, 0, 1),
                                    engine::Color(0, 0.1f * float(i), 0, 1)));
        manager->SetSkins(list);
    }
    // Looks for the active theme by pointer, so an equal copy does not count. -1 means that the
    // active theme is not in the list.
    int Active() const {
        for (size_t i = 0; i < manager->Skins().size(); ++i)
            if (manager->Skins()[i] == manager->ActiveSkin()) return int(i);
        return -1;
    }

    // Built before the constructor's body runs, which needs a world to create the manager's object
    // in.
    testkit::TestWorld tw;
    SkinsManager* manager = nullptr;
};

TEST(SkinTagTest, IdsNameTheSlotAndNotSetTagsAreOneSlot) {
    EXPECT_EQ(SkinTags::NotSetColor, SkinTags::NotSet);
    EXPECT_EQ(SkinTags::NotSetGradient, SkinTags::NotSetSprite);
    EXPECT_TRUE(SkinTags::NotSetSprite.IsNotSet());
    EXPECT_EQ(SkinTag("Road", SkinTagType::Color), SkinTag("Road", SkinTagType::Gradient)) << "type ignored";
    EXPECT_FALSE(SkinTag("Road") == SkinTag("Sky"));
    // The name stays different while the id is overwritten, which shows that equality looks at the
    // id alone.
    SkinTag other("Other");
    other.id = SkinTag("Road").id;
    EXPECT_EQ(other, SkinTag("Road")) << "equal ids are the same slot";
    // Ids come from a fixed hash of the name, so they can be stored and still match later.
    // Changing the hash would break any that were.
    EXPECT_EQ(SkinTag("Road").id, SkinTag::Hash("Road")) << "the same on every run";
    EXPECT_EQ(SkinTags::ButtonText.ToString(), "Button Text");
    EXPECT_EQ(SkinTag("Slider Fill").ToString(), "Slider Fill");
}

TEST(SkinTest, MissingSlotsReadAsTransparentBlackAndTheSharedEmptyGradient) {
    Skin s;
    s.Initialize(Tags());
    EXPECT_EQ(s.Colors.size(), 2u) << "the not-set tag gets no slot";
    // A slot that exists but was never set reads white, while a tag without a slot reads
    // transparent black. The two must stay distinguishable.
    EXPECT_EQ(s.GetColor(kRoad), engine::Color::White());
    EXPECT_EQ(s.GetColor(SkinTag("Nope")), engine::Color::Clear());
    // Compares addresses: each failed lookup returns a reference to one shared gradient, so code
    // that changed it would change it for all of them.
    EXPECT_EQ(&s.GetGradient(SkinTag("Nope")), &Skin::s_defaultGradient);
    EXPECT_EQ(s.GetSprite(kIcon), nullptr);
    s.SetColor(kRoad, engine::Color(1, 0, 0, 1));
    SkinsTagManager more = Tags();
    more.colorSkinTagsContainer.skinTags = {SkinTags::NotSetColor, SkinTag("Fog"), kRoad};
    // The new layout is matched by tag and not by position: road moves from index 0 to index 1 and
    // keeps its red, fog gets a new slot, and sky is gone because the new list lacks it.
    s.UpdateSkin(more);
    ASSERT_EQ(s.Colors.size(), 2u);
    EXPECT_EQ(s.Colors[0].tag, SkinTag("Fog"));
    EXPECT_EQ(s.GetColor(kRoad), engine::Color(1, 0, 0, 1)) << "kept through the new layout";
    EXPECT_EQ(s.GetColor(kSky), engine::Color::Clear()) << "dropped";
}

TEST(SkinTest, ABlendAtItsMidpointHasSixMidGreyKeys) {
    const SkinPtr black = MakeSkin("B", engine::Color::Black(), engine::Color::Black());
    const SkinPtr white = MakeSkin("W", engine::Color::White(), engine::Color::White());
    const SkinsTagManager tags = Tags();
    const SkinPtr mid = Skin::Lerp(*black, *white, 0.5f, &tags);
    // A reference into mid, so mid has to outlive it.
    const engine::Gradient& g = mid->GetGradient(kRamp);
    ASSERT_EQ(g.colorKeys.size(), 6u);
    // Each source ramp has two keys, so these six times come from the blend itself. They are not
    // evenly spaced: there is no key at 1/6.
    const float times[] = {0.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f, 1.0f};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(g.colorKeys[i].time, times[i]);
        EXPECT_NEAR(g.colorKeys[i].color.r, 0.5f, 1e-5f);
        EXPECT_NEAR(g.colorKeys[i].color.b, 0.5f, 1e-5f);
    }
    EXPECT_NEAR(mid->GetColor(kRoad).g, 0.5f, 1e-5f);
    // A t of 7 is treated as 1, so the result equals the second theme exactly instead of
    // overshooting it.
    EXPECT_EQ(Skin::Lerp(*black, *white, 7.0f, &tags)->GetColor(kRoad), engine::Color::White()) << "t clamped";
}

TEST_F(SkinsTest, TheLevelChoosesTheThemeRoundTheList) {
    FiveSkins();
    struct Case {
        // The index is (level - 1) / levelsPerSkin, wrapped round the five themes: 2 per theme at
        // level 11 gives 10 / 2 = 5, so 0. Level 0 gives -1, which wraps to 4. Zero levels per
        // theme yields index 0 rather than a division.
        int levelsPerSkin, level, index;
    } cases[] = {{1, 1, 0}, {1, 2, 1}, {1, 5, 4}, {1, 6, 0}, {1, 12, 1}, {2, 1, 0}, {2, 2, 0},
                 {2, 3, 1}, {2, 10, 4}, {2, 11, 0}, {0, 9, 0}, {3, 16, 0}, {1, 0, 4}};
    for (const Case& c : cases) {
        manager->SetLevelsPerSkin(c.levelsPerSkin);
        EXPECT_EQ(manager->GetSkinIndexForLevel(c.level), c.index)
            << "levelsPerSkin " << c.levelsPerSkin << " level " << c.level;
    }
}

TEST_F(SkinsTest, StepsWrapBothWays) {
    FiveSkins();
    // Copies the first three pointers out before SetSkins replaces the list they come from.
    std::vector<SkinPtr> three(manager->Skins().begin(), manager->Skins().begin() + 3);
    manager->SetSkins(three);
    // With three themes, a step back from 0 lands on 2 and a step forward returns to 0.
    manager->ChangeSkin(SkinChangeProcessType::Decremental);
    EXPECT_EQ(Active(), 2);
    manager->ChangeSkin(SkinChangeProcessType::Incremental);
    EXPECT_EQ(Active(), 0);
    // A plain index is wrapped as well: 7 mod 3 = 1.
    manager->ChangeSkin(7);
    EXPECT_EQ(Active(), 1);
}

TEST_F(SkinsTest, AnInstantChangeRaisesExactlyOneBlendEqualToTheNewTheme) {
    FiveSkins();
    // The manager picks the level's theme on its first frame. Running that frame before
    // subscribing keeps it out of the count.
    tw.Step();
    std::vector<SkinPtr> blends;
    manager->OnLerpingSkinChange.Add([&](const SkinPtr& s) { blends.push_back(s); });
    manager->ChangeSkin(3);
    // Four more frames than needed to catch a late or repeated blend, since exactly one is
    // allowed.
    tw.Step(5);
    ASSERT_EQ(blends.size(), 1u);
    EXPECT_EQ(blends[0]->GetColor(kRoad), manager->Skins()[3]->GetColor(kRoad));
}

TEST_F(SkinsTest, ATimedBlendRunsFromTheOldThemeToTheNewOverLerpTime) {
    FiveSkins();
    // Overrides the fixture's zero, so the change is now spread over frames.
    manager->lerpTime = 0.2f;
    tw.Step();
    std::vector<float> reds;
    manager->OnLerpingSkinChange.Add([&](const SkinPtr& s) { reds.push_back(s->GetColor(kRoad).r); });
    manager->ChangeSkin(4);  // red 0 -> 0.4
    // Twenty frames of 20 ms make 0.4 s, twice the blend, so there is time for it to end and for
    // surplus events to show.
    tw.Step(20);
    // 0.2 s holds ten 20 ms steps, about eleven events with both ends. The bounds of 10 and 13
    // leave room for rounding in the frame times.
    ASSERT_GE(reds.size(), 10u);
    EXPECT_NEAR(reds.front(), 0.0f, 1e-5f);
    EXPECT_NEAR(reds.back(), 0.4f, 1e-5f);
    // The red must never step back on its way up to 0.4.
    EXPECT_TRUE(std::is_sorted(reds.begin(), reds.end()));
    EXPECT_LE(reds.size(), 13u) << "about 0.2 s of 20 ms frames, then it stops";
}

// Each kind of target on a setter, given its slot, takes the theme's value at the first frame and
// again at each change.
TEST_F(SkinsTest, EverySetterAppliesTheActiveTheme) {
    FiveSkins();
    tw.Step();  // the manager's first frame picks the level's theme
    // Theme 2 has road red 0.2, sky red 0.1 and ramp green 0.2. The expected values are copied
    // now, before the later change to theme 4.
    manager->ChangeSkin(2);
    const engine::Color road = manager->Skins()[2]->GetColor(kRoad);
    const engine::Color road4 = manager->Skins()[4]->GetColor(kRoad);
    const engine::Gradient ramp = manager->Skins()[2]->GetGradient(kRamp);

    auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    auto* light = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    auto* meshGo = engine::GameObject::Create("Mesh");
    meshGo->AddComponent<engine::MeshFilter>();
    auto* mesh = meshGo->AddComponent<engine::MeshRenderer>();
    // The setter writes into the renderer's material, so one must be in place before the colours
    // are assigned.
    mesh->SetSharedMaterial(std::make_shared<engine::Material>());
    auto* particles = engine::GameObject::Create("Particles")->AddComponent<engine::ParticleSystem>();
    auto* sprite = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    auto* trail = engine::GameObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
    auto* textRect = engine::ui::RectTransform::Create("Text");
    auto* text = textRect->gameObject()->AddComponent<engine::ui::Text>();
    auto sharedMaterial = std::make_shared<engine::Material>();

    // Road and sky are spread over the targets on purpose, so that a value delivered to the wrong
    // slot cannot match by chance.
    SkinSetBackgroundColorType(cam, kSky);
    // The light's object was given no setter, so this call has to supply one as well as return it.
    SkinSetterOf(light->gameObject())->skinSetterModuleLight.Set_colorType(kRoad);
    SkinSetBaseColorType(mesh, kRoad);
    SkinSetEmissionColorType(mesh, kSky);
    auto* ps = SkinSetterOf(particles->gameObject())->GetModuleSafe<SkinSetterModuleParticleSystem>();
    ps->Set_startColorType(kRoad);
    ps->Set_gradientColorOverLifetimeType(kRamp);
    SkinSetColorType(sprite, kRoad);
    SkinSetGradientType(trail, kRamp);
    SkinSetColorType(static_cast<engine::ui::Graphic*>(text), kSky);
    SkinSetOutlineColorType(text, kRoad);
    // With no renderer, light or text on the object, the setter falls back to its material module,
    // which colours a material handed to it directly.
    auto* matGo = engine::GameObject::Create("Road material");
    auto* matSetter = matGo->AddComponent<SkinSetter>();
    ASSERT_NE(matSetter->GetModule<SkinSetterModuleMaterial>(), nullptr) << "nothing else to colour";
    matSetter->skinSetterModuleMaterial.material = sharedMaterial;
    matSetter->skinSetterModuleMaterial.Set_baseColorType(kRoad);
    tw.Step();

    EXPECT_EQ(cam->backgroundColor, Half(road));
    EXPECT_EQ(light->color, road);
    EXPECT_EQ(engine::Color::FromVec4(mesh->material()->GetColor("_BaseColor")), road);
    EXPECT_EQ(engine::Color::FromVec4(mesh->material()->GetColor("_EmissionColor")), Half(road));
    EXPECT_EQ(particles->startColor, road);
    EXPECT_EQ(particles->colorOverLifetime, ramp);
    EXPECT_EQ(sprite->color, road);
    EXPECT_EQ(trail->colorGradient, ramp);
    EXPECT_EQ(text->color, Half(road));
    // The outline is kept at 8 bits a channel, so the expected value is rounded the same way: 0.2
    // x 255 = 51, and 51 / 255 = 0.2.
    EXPECT_NEAR(text->outlineColor.r, std::round(road.r * 255.0f) / 255.0f, 1e-6f);
    EXPECT_EQ(engine::Color::FromVec4(sharedMaterial->GetColor("_BaseColor")), road);
    // Only the base colour was given a slot. The emission slot is still not set, reads as
    // transparent black and is written all the same, so using this module overwrites whatever
    // emission the material had.
    EXPECT_EQ(engine::Color::FromVec4(sharedMaterial->GetColor("_EmissionColor")), engine::Color::Clear())
        << "the material module writes even a not-set slot";

    manager->ChangeSkin(4);
    // No frame is run after the change: with a zero blend time the setters must already have been
    // told.
    EXPECT_EQ(light->color, road4);
    EXPECT_EQ(engine::Color::FromVec4(sharedMaterial->GetColor("_BaseColor")), road4);
}

TEST_F(SkinsTest, ModulesFollowTheKindsOfTargetOnTheObject) {
    auto* go = engine::GameObject::Create("Sprite");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    // The material's kind decides whether a sprite also gets the gradient module, so it is
    // assigned before the setter is added.
    sr->sharedMaterial = std::make_shared<engine::Material>(engine::MaterialKind::Gradient);
    auto* s = go->AddComponent<SkinSetter>();
    EXPECT_NE(s->GetModule<SkinSetterModuleSpriteGradient>(), nullptr);
    EXPECT_NE(s->GetModule<SkinSetterModuleSpriteRenderer>(), nullptr);
    // A sprite is handled by its own modules and must not get the general renderer module too,
    // whereas the trail below gets both the general one and its own.
    EXPECT_EQ(s->GetModule<SkinSetterModuleRenderer>(), nullptr);
    auto* trailGo = engine::GameObject::Create("Trail");
    trailGo->AddComponent<engine::TrailRenderer>();
    auto* t = trailGo->AddComponent<SkinSetter>();
    EXPECT_NE(t->GetModule<SkinSetterModuleRenderer>(), nullptr);
    EXPECT_NE(t->GetModule<SkinSetterModuleTrailRenderer>(), nullptr);
    EXPECT_EQ(t->skinSetterModules.size(), 2u);
    EXPECT_TRUE(t->RemoveModule<SkinSetterModuleTrailRenderer>());
    // The return value says whether a module was there to remove, so repeating the removal is
    // harmless and gives false.
    EXPECT_FALSE(t->RemoveModule<SkinSetterModuleTrailRenderer>());
}

TEST_F(SkinsTest, AnObjectInsideALevelShowsThatLevelsTheme) {
    FiveSkins();
    tw.Step();
    auto* level = engine::GameObject::Create("Level 7");
    level->AddComponent<LevelInfo>()->SetLevel(7);
    // Being a child of the level object is what ties the light to level 7. The setter itself is
    // never told a level.
    auto* light = engine::GameObject::Create("Light", level->transform())->AddComponent<engine::Light>();
    SkinSetterOf(light->gameObject())->skinSetterModuleLight.Set_colorType(kRoad);
    tw.Step();
    EXPECT_EQ(light->color, manager->Skins()[1]->GetColor(kRoad)) << "(7-1)/1 mod 5 = 1";
    manager->ChangeSkin(3);
    // The active theme is now 3, but the light keeps theme 1, because the level it stands in
    // decides and not the active theme.
    EXPECT_EQ(light->color, manager->Skins()[1]->GetColor(kRoad));
}

TEST_F(SkinsTest, FogAndBallColumnsFollowTheActiveTheme) {
    FiveSkins();
    tw.Step();
    auto* fog = engine::GameObject::Create("Fog")->AddComponent<SkinColorSetterFogBehaviour>();
    fog->FogCT = kSky;
    manager->ChangeSkin(3);
    // The behaviour switches fog on as well as colouring it. Both are global render settings, not
    // values on the object.
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogColor, manager->Skins()[3]->GetColor(kSky));
    // The manager supplies this function to the player code, and calling an empty one would fail,
    // so it is asserted first.
    ASSERT_TRUE(PlayerServices::gradientColor);
    const auto c = PlayerServices::gradientColor("SnakeGradient", 0.5f);
    ASSERT_TRUE(c.has_value());
    // Theme 3's ramp is flat with green 0.3, so sampling it halfway gives 0.3.
    EXPECT_NEAR(c->g, 0.3f, 1e-5f);
    EXPECT_FALSE(PlayerServices::gradientColor("NoSuchRamp", 0.5f).has_value()) << "the column keeps its own ramp";
}

}  // namespace

namespace {

// Stored colours keep 8 bits a channel.
constexpr float kByte = 1.0f / 255.0f;

// The serialize manager's keys and its store round trip, on a store of its own.
class SkinsStoreTest : public SkinsTest {
protected:
    SkinsStoreTest() {
        // mkdtemp needs the six X characters at the end and overwrites them with the name it
        // chose, so the pattern is a string of its own that can be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "drapa-skins-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        // The previous global store is kept to be put back later. The swap comes before the
        // serializer is created, so that it never works on the shared store.
        old = engine::PreferenceStore::ReplaceGlobal(engine::PreferenceStore::OpenInFolder(folder));
        serializer = engine::GameObject::Create("Serialize")->AddComponent<SkinsSerializeManager>();
    }
    ~SkinsStoreTest() override {
        // Restoring the old store releases the one opened in the folder, which must happen before
        // the folder is deleted.
        engine::PreferenceStore::ReplaceGlobal(std::move(old));
        std::filesystem::remove_all(folder);
    }
    // Asks for the global store on each call, so it follows the swap made in the constructor.
    static engine::PreferenceStore& Store() { return engine::PreferenceStore::Global(); }

    std::filesystem::path folder;
    std::unique_ptr<engine::PreferenceStore> old;
    SkinsSerializeManager* serializer = nullptr;
};

// The default set has the same keys with Default in front, and indexes start at 0 without padding.
// Changing these strings would leave themes already stored out of reach.
TEST_F(SkinsStoreTest, KeysNameTheSetAndTheIndex) {
    EXPECT_EQ(SkinsSerializeManager::CountKey(false), "SkinCount");
    EXPECT_EQ(SkinsSerializeManager::CountKey(true), "DefaultSkinCount");
    EXPECT_EQ(SkinsSerializeManager::SkinKey(0, false), "Skin 0");
    EXPECT_EQ(SkinsSerializeManager::SkinKey(12, true), "DefaultSkin 12");
}

TEST_F(SkinsStoreTest, SavedThemesLoadBackUnderTheirIndexNames) {
    FiveSkins();
    serializer->SaveCurrentSkins();
    EXPECT_EQ(Store().GetInt("SkinCount"), 5);
    ASSERT_TRUE(Store().HasKey("Skin 4"));
    // Emptied first, so the five themes checked below can have come only from the store.
    manager->SetSkins({});
    serializer->LoadCustomSkins();
    ASSERT_EQ(manager->Skins().size(), 5u);
    // The theme was called S3 when saved. Loading names it after its index, so the original name
    // is not kept.
    EXPECT_EQ(manager->Skins()[3]->name, "Skin 3");
    // One 8-bit step is allowed: 0.3 x 255 = 76.5 becomes 76 or 77, which is off by about 0.002,
    // while the tolerance is about 0.004.
    EXPECT_NEAR(manager->Skins()[3]->GetColor(kRoad).r, 0.3f, kByte);
    EXPECT_NEAR(manager->Skins()[2]->GetGradient(kRamp).Evaluate(0.5f).g, 0.2f, kByte);
}

TEST_F(SkinsStoreTest, ResettingTakesTheDefaultSetAndADamagedCountIsBounded) {
    FiveSkins();
    serializer->SaveCurrentSkins();
    // The default set: two stored themes, the second missing from the store (an empty theme).
    Store().SetInt("DefaultSkinCount", 2);
    // Saved theme 1 is reused as the first default, so it can be recognised after the reset by its
    // road red of 0.1.
    Store().SetString("DefaultSkin 0", Store().GetString("Skin 1"));
    serializer->ResetSkins();
    ASSERT_EQ(manager->Skins().size(), 2u);
    EXPECT_NEAR(manager->Skins()[0]->GetColor(kRoad).r, 0.1f, kByte);
    // A missing entry still takes its place in the list as an empty theme, and it is named without
    // the Default prefix.
    EXPECT_EQ(manager->Skins()[1]->name, "Skin 1");
    // Resetting also sets the stored count of custom themes to 0, so a later load does not bring
    // the old ones back.
    EXPECT_EQ(Store().GetInt("SkinCount"), 0);
    // Since missing entries count as empty themes, a count of over a billion would build that
    // many. Loading stops at kMaxSkins.
    Store().SetInt("SkinCount", 1 << 30);
    serializer->LoadCustomSkins();
    EXPECT_EQ(manager->Skins().size(), size_t(SkinsSerializeManager::kMaxSkins));
}

}  // namespace
