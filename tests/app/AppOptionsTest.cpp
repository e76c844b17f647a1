// The command line: accepted forms and refusals that say what was wrong.
#include <gtest/gtest.h>

#include "app/AppOptions.h"

using drapa::app::ParseOptions;

namespace {

struct RefusedCase {
    std::vector<std::string> args;
    const char* error;
};

TEST(AppOptionsTest, RefusesWithAReason) {
    const RefusedCase cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number of frames, not 'ten'"},
        {{"--frames", "-1"}, "--frames wants a whole number of frames, not '-1'"},
        {{"--platform", "ios"}, "--platform is android or desktop, not 'ios'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--bot"}, "--bot plays headless: add --headless"},
        {{"--headless", "--bot", "--levels", "0"}, "--levels wants a whole number of at least 1, not '0'"},
        {{"--seed", "x"}, "--seed wants a whole number, not 'x'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

TEST(AppOptionsTest, ParsesTheOptionsTheHelpLists) {
    auto r = ParseOptions({"--headless", "--frames", "30", "--data-dir", "/tmp/d", "--platform", "android",
                           "--content-dir", "c"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.contentDir, "c");
    EXPECT_TRUE(r.options.android);
    for (const char* option :
         {"--headless", "--frames", "--data-dir", "--content-dir", "--platform", "--version"})
        EXPECT_NE(drapa::app::HelpText().find(option), std::string::npos) << option;
}

}  // namespace
