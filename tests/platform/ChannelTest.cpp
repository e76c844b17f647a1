// The channel from the host's text (first match wins, cached) and the build flags.
#include <gtest/gtest.h>

#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Checks how the host's text becomes a Channel and where the build flags come from. The table
// tests ParseChannel alone; the fixture tests go through a channel object, and the last test uses
// the static calls with no object present. The overrides are static and shared by channel objects,
// so the last test clears them before and after.
struct ChannelCase {
    const char* text;
    Channel channel;
};

class ChannelTextTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelTextTest, MapsTheHostTextFirstMatchWins) {
    EXPECT_EQ(OrboChannel::ParseChannel(GetParam().text), GetParam().channel) << GetParam().text;
}

// A name counts anywhere in the text, as "cn_vivo_store" shows, and case matters: "OPPO" matches
// nothing. Unknown and empty texts fall back to normal.
INSTANTIATE_TEST_SUITE_P(Texts, ChannelTextTest,
                         ::testing::Values(ChannelCase{"oppo", Channel::oppo}, ChannelCase{"vivo", Channel::vivo},
                                           ChannelCase{"huawei", Channel::huawei},
                                           ChannelCase{"common", Channel::common},
                                           ChannelCase{"sucai", Channel::sucai},
                                           // "opposd" holds "oppo", which is checked first.
                                           ChannelCase{"opposd", Channel::oppo},
                                           ChannelCase{"cn_vivo_store", Channel::vivo},
                                           ChannelCase{"normal", Channel::normal}, ChannelCase{"", Channel::normal},
                                           ChannelCase{"OPPO", Channel::normal},
                                           ChannelCase{"xiaomi", Channel::normal}));

class VivoChannelTest : public PlatformFixture {
protected:
    // The third argument is the channel text that the host will report.
    VivoChannelTest() : PlatformFixture({}, true, "vivo") {}
};

TEST_F(VivoChannelTest, TheChannelIsAskedOnceAndCached) {
    EXPECT_EQ(channelObj->channel(), Channel::vivo);
    EXPECT_TRUE(channelObj->setChannel);
    EXPECT_EQ(OrboChannel::GetChannel(), Channel::vivo);
}

TEST_F(PlatformFixture, BuildOverridesFromTheCommandLineWinOverTheEditorValues) {
    // Set before the component is added, because a channel object takes the overrides over when it
    // is created.
    OrboChannel::overrides.isPingCe = true;
    engine::GameObject* go = engine::GameObject::Create("Second");
    OrboChannel* second = go->AddComponent<OrboChannel>();
    EXPECT_TRUE(second->isPingCe);
    EXPECT_FALSE(second->isTest);
    // The first channel object stays the instance.
    EXPECT_EQ(OrboChannel::Instance(), channelObj);
    // The static query reads the first instance, which was created before the override was set, so
    // it still answers false.
    EXPECT_FALSE(OrboChannel::IsPingCe());
}

TEST(ChannelWithoutObjectTest, FlagsComeFromTheOverridesAlone) {
    // Removes an instance that an earlier test may have left; with one present, the flags would be
    // read from it and not from the overrides.
    SingletonRegistry::ResetAll();
    OrboChannel::overrides = {};
    EXPECT_FALSE(OrboChannel::IsPingCe());
    OrboChannel::overrides.isTest = true;
    EXPECT_TRUE(OrboChannel::IsTest());
    OrboChannel::overrides = {};
    // The empty host (none installed) has no channel text.
    EXPECT_EQ(OrboChannel::GetChannel(), Channel::normal);
}

}  // namespace
}  // namespace drapa
