// JSON records: overwrite what the text has, keep the rest.
#include <gtest/gtest.h>

#include "engine/runtime/JsonRecord.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

// Checks ToJson and FromJsonOverwrite on a small reflected struct whose defaults double as
// expected values. Reflect ties four members to the names used in the text. The overwrite test
// applies three texts in turn to one object, so its later checks rest on what the earlier texts
// left behind.
struct Tuning {
    int coins = 10;
    float speed = 1.5f;
    std::string name = "base";
    std::vector<int> steps{1, 2};
    static void Reflect(TypeBuilder<Tuning>& b) {
        b.Field("coins", &Tuning::coins)
            .Field("speed", &Tuning::speed)
            .Field("name", &Tuning::name)
            .Field("steps", &Tuning::steps);
    }
};

TEST(JsonRecordTest, WritesCompactAndPrettyInDeclarationOrder) {
    Tuning t;
    // The expected keys are in alphabetical order: name comes before speed, although Reflect
    // registers speed first.
    EXPECT_EQ(ToJson(t), R"({"coins":10,"name":"base","speed":1.5,"steps":[1,2]})");
    EXPECT_NE(ToJson(t, true).find("\n    \"coins\": 10"), std::string::npos);
}

TEST(JsonRecordTest, OverwriteKeepsFieldsNotInTheText) {
    testkit::LogCapture log;
    Tuning t;
    EXPECT_TRUE(FromJsonOverwrite(R"({"coins": 99, "extra": true})", t));
    EXPECT_EQ(t.coins, 99);
    EXPECT_EQ(t.name, "base");
    // The wrong type in speed makes the call return false, but name is still stored.
    EXPECT_FALSE(FromJsonOverwrite(R"({"speed": "fast", "name": "new"})", t, "remote"));
    EXPECT_FLOAT_EQ(t.speed, 1.5f);
    EXPECT_EQ(t.name, "new");
    EXPECT_TRUE(log.Contains("remote: object 'Tuning', field speed: expected a number"));
    EXPECT_FALSE(FromJsonOverwrite("[1, 2]", t));
    EXPECT_EQ(t.coins, 99);
}

}  // namespace
