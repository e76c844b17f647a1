// Configuration records: defaults, remote overwrite by field name, bad input kept safe, the
// difficulty coefficient and factors, the clamped unlock steps.
#include <gtest/gtest.h>

#include "platform/PreLoader.h"
#include "testkit/TestWorld.h"

using namespace drapa;

namespace {

// The records are static members of PreLoader, shared by the whole test program, so they are reset
// on both sides of a test. Otherwise a field set by one ApplyRemoteConfig would pass for a default
// in the next test.
class ConfigRecordsTest : public ::testing::Test {
protected:
    ConfigRecordsTest() { PreLoader::ResetConfigs(); }
    ~ConfigRecordsTest() override {
        PreLoader::ResetConfigs();
        // The win-rate source is static as well and would go on feeding one test's number to later
        // tests.
        DifficultyConfig::WinRateSource = nullptr;
    }
    testkit::LogCapture log;
};

TEST_F(ConfigRecordsTest, DefaultsAreTheControlCohort) {
    const AbTestConfig& ab = PreLoader::AbTestConfig;
    EXPECT_TRUE(ab.RVAtStart && ab.ShowSettingsButton && ab.UseSounds);
    EXPECT_FALSE(ab.HarderLevels || ab.ShorterLevels || ab.VerticalLevels || ab.BonusLevel ||
                 ab.PingPongLevels || ab.AlternativeLevelEndWheel || ab.NewObstacles_Tube_GlassBall);
    EXPECT_EQ(ab.ABName, "Control");
    EXPECT_TRUE(PreLoader::ShopConfig.ShopActivated);
    EXPECT_FLOAT_EQ(PreLoader::ShopConfig.ShopProgress, 0.5f);
    EXPECT_EQ(PreLoader::ShopConfig.UnlockPercentages.size(), 9u);
    EXPECT_FALSE(PreLoader::PitStopConfig.UsePitStop);
    EXPECT_EQ(PreLoader::EconomyRemoteConfig.HardLevelsMinGameCount, 5);
    EXPECT_EQ(PreLoader::EconomyRemoteConfig.RVAtStartMinGameCount, 3);
    EXPECT_EQ(PreLoader::EconomyRemoteConfig.CrosspromoMinGameCount, 2);
    EXPECT_FALSE(PreLoader::DifficultyConfig.UseDifficulty);
    EXPECT_FLOAT_EQ(PreLoader::DifficultyConfig.TargetWinRate, 0.8f);
}

TEST_F(ConfigRecordsTest, RemoteShopConfigCannotSwitchTheShopOff) {
    EXPECT_TRUE(PreLoader::ApplyRemoteConfig(R"({"ShopConfig":{"ShopActivated":false,"ShopProgress":0.25}})", "test"));
    EXPECT_TRUE(PreLoader::ShopConfig.ShopActivated);
    EXPECT_FLOAT_EQ(PreLoader::ShopConfig.ShopProgress, 0.25f) << "the rest of the record applies";
}

TEST_F(ConfigRecordsTest, RemoteTextOverwritesOnlyNamedFieldsAndSkipsBrokenParts) {
    const char* text = R"({"AbTestConfig": {"HarderLevels": true, "UseSounds": "yes", "NewField": 3},
                          "PitStopConfig": {"UsePitStop": true},
                          "ShopConfig": 7,
                          "Mystery": {},
                          "DifficultyConfig": {"UseDifficulty": true, "SpeedMultiplier": 2}})";
    // True means that the text was read as a JSON object, not that all of it was applied: "yes",
    // NewField, the 7 and Mystery have no effect here.
    EXPECT_TRUE(PreLoader::ApplyRemoteConfig(text, "test"));
    EXPECT_TRUE(PreLoader::AbTestConfig.HarderLevels);
    EXPECT_TRUE(PreLoader::AbTestConfig.UseSounds);  // wrong type: kept
    EXPECT_TRUE(PreLoader::PitStopConfig.UsePitStop);
    EXPECT_TRUE(PreLoader::ShopConfig.ShopActivated);
    EXPECT_TRUE(PreLoader::DifficultyConfig.UseDifficulty);
    EXPECT_FLOAT_EQ(PreLoader::DifficultyConfig.SpeedMultiplier, 2.0f);
    EXPECT_FLOAT_EQ(PreLoader::DifficultyConfig.GateMultiplier, 0.8f);
    EXPECT_TRUE(log.Contains("ShopConfig"));
    EXPECT_TRUE(log.Contains("Mystery"));
}

TEST_F(ConfigRecordsTest, MalformedTextKeepsEveryDefault) {
    EXPECT_FALSE(PreLoader::ApplyRemoteConfig("{\"AbTestConfig\": {\"HarderLevels\": tru", "test"));
    // Well-formed JSON, but the top level has to be an object.
    EXPECT_FALSE(PreLoader::ApplyRemoteConfig("[1,2]", "test"));
    EXPECT_FALSE(PreLoader::AbTestConfig.HarderLevels);
    EXPECT_TRUE(log.Contains("not a JSON object"));
}

TEST_F(ConfigRecordsTest, ParseErrorsGiveTheReasonAndTheBytePosition) {
    EXPECT_FALSE(PreLoader::ApplyRemoteConfig(R"({"AbTestConfig": {"HarderLevels": tru})", "cfg.json"));
    EXPECT_TRUE(log.Contains("remote config cfg.json: syntax error while parsing value - invalid literal"));
    // Counting from 1, byte 38 is the closing brace that stands where the e of true was expected.
    EXPECT_TRUE(log.Contains("(at byte 38); defaults kept"));
}

// A record nested 70 000 deep once overflowed the stack in the serializer; nesting is refused at
// parse time, whole, naming the file.
TEST_F(ConfigRecordsTest, NestingDeeperThanTheBoundIsRefusedWhole) {
    // Wraps the arrays in two objects, the root and AbTestConfig, which count as levels too. With
    // a bound of 64, a depth of 62 reaches exactly 64 and is accepted; 63 makes 65 and is refused.
    const auto nested = [](int depth) {
        std::string text = R"({"AbTestConfig": {"HarderLevels": true, "x": )";
        for (int i = 0; i < depth; ++i)
            text += "[";
        for (int i = 0; i < depth; ++i)
            text += "]";
        return text + "}}";
    };
    EXPECT_TRUE(PreLoader::ApplyRemoteConfig(nested(PreLoader::kMaxDepth - 2), "ok.json"));
    EXPECT_TRUE(PreLoader::AbTestConfig.HarderLevels);
    // The accepted text switched HarderLevels on; without a reset, the check after the refusals
    // could not show that nothing was applied.
    PreLoader::ResetConfigs();
    EXPECT_FALSE(PreLoader::ApplyRemoteConfig(nested(PreLoader::kMaxDepth - 1), "deep.json"));
    EXPECT_FALSE(PreLoader::ApplyRemoteConfig(nested(70000), "deep.json"));
    EXPECT_FALSE(PreLoader::AbTestConfig.HarderLevels);
    // 45 bytes of prefix and the 62 brackets that still fit come before the refused one, 107 in
    // all.
    EXPECT_TRUE(log.Contains("remote config deep.json: nesting deeper than 64 levels at byte 107; defaults kept"));
}

// Numbers an int or float field cannot hold are refused per field, like a wrong type.
TEST_F(ConfigRecordsTest, OutOfRangeNumbersAreRefusedPerField) {
    struct Case {
        const char* value;
        int expected;  // RVAtStartMinGameCount afterwards
    };
    // 4294967296 is 2 to the power of 32 and would turn into 0 if it were cut to 32 bits.
    // -2147483649 lies one below the smallest int, which is itself accepted. A decimal point alone
    // is no reason to refuse: 7.0 gives 7, while 7.5 keeps the default 3.
    const Case cases[] = {{"4294967296", 3}, {"3e9", 3}, {"1e20", 3}, {"-1e20", 3}, {"-2147483649", 3},
                          {"2147483647", 2147483647}, {"-2147483648", -2147483648}, {"7.0", 7}, {"7.5", 3}};
    for (const Case& c : cases) {
        // A refused value leaves the field as it is, so without the reset 7.5 would be compared
        // with the 7 left by the case before it.
        PreLoader::ResetConfigs();
        // 1e39 is a finite double but lies above the largest float, about 3.4e38.
        const std::string text = std::string(R"({"EconomyRemoteConfig": {"RVAtStartMinGameCount": )") + c.value +
                                 R"(, "CrosspromoMinGameCount": 9}, "DifficultyConfig": {"SpeedMultiplier": 1e39}})";
        EXPECT_TRUE(PreLoader::ApplyRemoteConfig(text, "cfg.json"));
        EXPECT_EQ(PreLoader::EconomyRemoteConfig.RVAtStartMinGameCount, c.expected) << c.value;
        EXPECT_EQ(PreLoader::EconomyRemoteConfig.CrosspromoMinGameCount, 9) << "the other field still applies";
        EXPECT_FLOAT_EQ(PreLoader::DifficultyConfig.SpeedMultiplier, 1.5f) << "a float beyond float is refused";
    }
    EXPECT_TRUE(log.Contains("cfg.json:EconomyRemoteConfig: object 'EconomyRemoteConfig', "
                             "field RVAtStartMinGameCount: 4294967296 is out of range"));
    EXPECT_TRUE(log.Contains("field RVAtStartMinGameCount: expected an integer"));
}

TEST_F(ConfigRecordsTest, UnlockStepsClampToTheListEnds) {
    const ShopConfig& shop = PreLoader::ShopConfig;
    // Index 20 is past the nine default steps and gets the last one; -3 gets the first.
    const std::pair<int, float> cases[] = {{0, 0.5f}, {4, 0.25f}, {6, 0.1f}, {20, 0.1f}, {-3, 0.5f}};
    for (auto [index, expected] : cases)
        EXPECT_FLOAT_EQ(shop.GetPercentage(index), expected) << index;
    ShopConfig empty;
    empty.UnlockPercentages.clear();
    // With no step to clamp to, the answer is 0.
    EXPECT_FLOAT_EQ(empty.GetPercentage(2), 0.0f);
}

// Two inputs, then the expected coefficient and factors; pit is the expected value for Breakable()
// as well as Pit().
struct DifficultyCase {
    float target, winRate, co, speed, pit, gate;
};

// The expected numbers follow the share of the way from the target to 1: a win rate of 0.9 with a
// target of 0.8 gives 0.1 / 0.2 = 0.5. A factor moves from 1 towards its multiplier by that share:
// speed 1 + 0.5 * (1.5 - 1) = 1.25, gate 1 + 0.5 * (0.8 - 1) = 0.9. At or below the target the
// share is 0 and the factors stay 1.
TEST_F(ConfigRecordsTest, DifficultyCoefficientAndFactors) {
    const DifficultyCase cases[] = {
        {0.8f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f},   // below the target
        {0.8f, 0.8f, 0.0f, 1.0f, 1.0f, 1.0f},   // at the target
        {0.8f, 0.9f, 0.5f, 1.25f, 1.1f, 0.9f},  // halfway
        {0.8f, 1.0f, 1.0f, 1.5f, 1.2f, 0.8f},   // every factor equals its multiplier
        {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},   // a target of 1 never divides by zero
    };
    for (const DifficultyCase& c : cases) {
        DifficultyConfig d;
        d.TargetWinRate = c.target;
        DifficultyConfig::WinRateSource = [w = c.winRate] { return w; };
        EXPECT_NEAR(d.GetDifficultyCo(), c.co, 1e-5f) << c.winRate;
        EXPECT_NEAR(d.Speed(), c.speed, 1e-5f);
        EXPECT_NEAR(d.Pit(), c.pit, 1e-5f);
        EXPECT_NEAR(d.Breakable(), c.pit, 1e-5f);
        EXPECT_NEAR(d.Gate(), c.gate, 1e-5f);
    }
    DifficultyConfig::WinRateSource = nullptr;
    EXPECT_FLOAT_EQ(DifficultyConfig{}.Speed(), 1.0f);  // no win-rate source yet: no scaling
}

}  // namespace
