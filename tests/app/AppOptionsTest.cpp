// The command line: accepted forms and refusals that say what was wrong.
#include <gtest/gtest.h>

#include "app/AppOptions.h"

using drapa::app::ParseOptions;

namespace {

// One command line that must be refused. The error is compared in full, so rewording a message in
// the parser means changing its row here too.
struct RefusedCase {
    std::vector<std::string> args;
    const char* error;
};

TEST(AppOptionsTest, RefusesWithAReason) {
    // The numeric rows sit at the edges of the types as well as of the ranges: 2147483648 is one
    // past a signed 32-bit int, 4294967296 one past an unsigned one, and the long row of nines
    // does not fit 64 bits. 2147483647 does fit an int, so only the range check can refuse it.
    const RefusedCase cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number of frames, not 'ten'"},
        {{"--frames", "-1"}, "--frames wants a whole number of frames, not '-1'"},
        {{"--platform", "ios"}, "--platform is android or desktop, not 'ios'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--bot"}, "--bot plays headless: add --headless"},
        {{"--headless", "--bot", "--levels", "0"}, "--levels wants a whole number from 1 to 100000, not '0'"},
        {{"--seed", "x"}, "--seed wants a whole number from 0 to 4294967295, not 'x'"},
        {{"--seed", "4294967296"}, "--seed wants a whole number from 0 to 4294967295, not '4294967296'"},
        // Once accepted and wrapped to a level of their own, or stopped the bot after one level.
        {{"--level", "2147483648"}, "--level wants a whole number from 1 to 100000, not '2147483648'"},
        {{"--level", "2147483647"}, "--level wants a whole number from 1 to 100000, not '2147483647'"},
        {{"--level", "100001"}, "--level wants a whole number from 1 to 100000, not '100001'"},
        {{"--levels", "4294967295"}, "--levels wants a whole number from 1 to 100000, not '4294967295'"},
        {{"--levels", "99999999999999999999999"},
         "--levels wants a whole number from 1 to 100000, not '99999999999999999999999'"},
        {{"--level", " 5"}, "--level wants a whole number from 1 to 100000, not ' 5'"},
        {{"--data-dir", ""}, "--data-dir wants a folder, not an empty text"},
        {{"--content-dir", ""}, "--content-dir wants a folder, not an empty text"},
        {{"--screenshot", ""}, "--screenshot wants a file, not an empty text"},
        {{"--remote-config", ""}, "--remote-config wants a file, not an empty text"},
    };
    // EXPECT rather than ASSERT, so one wrong message does not hide the rows after it.
    for (const auto& c : cases)
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

TEST(AppOptionsTest, ParsesTheOptionsTheHelpLists) {
    auto r = ParseOptions({"--headless", "--frames", "30", "--data-dir", "/tmp/d", "--platform", "android",
                           "--content-dir", "c"});
    // Stops here on a refusal, since the fields below mean nothing if the parse failed.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.contentDir, "c");
    EXPECT_TRUE(r.options.android);
    // The upper limit itself is accepted; the table above refuses 100001, one more.
    EXPECT_EQ(ParseOptions({"--level", "100000", "--levels", "100000"}).options.level, 100000);
    for (const char* option :
         {"--headless", "--frames", "--data-dir", "--content-dir", "--platform", "--version"})
        EXPECT_NE(drapa::app::HelpText().find(option), std::string::npos) << option;
}

TEST(AppOptionsTest, TheHelpListsEveryExitStatus) {
    // The line break and the spaces around the number tie it to the start of a help line, so a
    // digit elsewhere in the text does not count. Status 3, for example, needs a line that begins
    // with two spaces, "3" and two more spaces.
    for (int status = 0; status <= 6; ++status)
        EXPECT_NE(drapa::app::HelpText().find("\n  " + std::to_string(status) + "  "), std::string::npos) << status;
}

}  // namespace
