// The server configuration's "jg" (ad interval) through the host, and the packaged GameConfig.xml.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/CoreManager.h"
#include "platform/GameConfigXml.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Checks two sources of settings: the server configuration that the host fetches, and the packaged
// GameConfig.xml. The first part swaps in a host that reads a temporary JSON file, asks through
// OrboManager and waits a frame for the reply, which sets adTimer and IsGameParamInfoGot. The
// second part feeds XML text straight to GameConfigXml::Parse and compares one key and the log. In
// both, bad input has to end in a defined fallback, never in an exception.
struct JgCase {
    const char* name;
    const char* file;  // content of the server configuration file; nullptr: no such file
    bool got;
    int adTimer;
    bool errorLine;
};

class ServerConfigTest : public PlatformFixture, public ::testing::WithParamInterface<JgCase> {
protected:
    static host::DesktopHostOptions Options() { return {}; }
};

// The process id in the name keeps test processes running side by side from overwriting each
// other's files. The unnamed stream is destroyed at the end of its statement, so the text is
// flushed and the file closed before the path is returned.
std::string WriteTemp(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("drapa-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST_P(ServerConfigTest, JgBecomesTheAdTimerOrFallsBackTo90) {
    const JgCase& c = GetParam();
    // A host of its own with this file as its server configuration.
    tw.loop().RemoveSystem(desktop.get());
    // The old host has to be out of the loop by now, because assigning desktop below destroys it
    // and the loop holds only a raw pointer. The fixture's destructor reads desktop again and so
    // removes the new host.
    host::DesktopHostOptions o;
    o.serverConfigFile = c.file ? WriteTemp(std::string(c.name) + ".json", c.file) : "/nonexistent/server.json";
    desktop = std::make_unique<host::DesktopHost>(std::move(o));
    host::HostApplication::SetCurrent(desktop.get());
    tw.loop().AddSystem(desktop.get());
    // 7 appears in no case and is not the fallback, so a later 7 means that nothing was written.
    OrboManager::adTimer = 7;
    OrboManager::GetServerConfig();
    EXPECT_EQ(OrboManager::adTimer, 7) << "answered before a frame began";
    tw.Step();
    EXPECT_EQ(OrboManager::IsGameParamInfoGot, c.got);
    // A failed fetch leaves the old timer alone; the 90 applies only when a reply came but its
    // value was unusable.
    EXPECT_EQ(OrboManager::adTimer, c.got ? c.adTimer : 7);
    EXPECT_EQ(tw.log.Contains("后台数据配置有问题，解析出现错误!"), c.errorLine);
    EXPECT_TRUE(tw.log.Contains(std::string("GetGameParamInfo,result: ") + (c.got ? "True" : "False") + ",jg:"));
    // Asked once per run.
    if (c.got) {
        // Emptying the log first means that a match below could only come from the second request.
        tw.log.Clear();
        OrboManager::GetServerConfig();
        tw.Step();
        EXPECT_FALSE(tw.log.Contains("GetGameParamInfo"));
    }
}

// A file that is an object always counts as got, even if jg is absent or unusable: "4.5" gives 90
// and the error line. A file that is not JSON, or does not exist, is not got, and then no error
// line appears either.
INSTANTIATE_TEST_SUITE_P(Jg, ServerConfigTest,
                         ::testing::Values(JgCase{"valid", R"({"jg": "45"})", true, 45, false},
                                           JgCase{"number", R"({"jg": 60})", true, 60, false},
                                           JgCase{"words", R"({"jg": "ninety"})", true, 90, true},
                                           JgCase{"fraction", R"({"jg": "4.5"})", true, 90, true},
                                           JgCase{"huge", R"({"jg": "99999999999999"})", true, 90, true},
                                           JgCase{"missing", R"({"other": "1"})", true, 90, true},
                                           JgCase{"not_json", "jg=45", false, 0, false},
                                           JgCase{"no_file", nullptr, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's own host is used with no file set, so the value comes from the configuration
// shipped with the game.
TEST_F(PlatformFixture, ThePackagedServerConfigurationGivesJg90) {
    OrboManager::adTimer = 7;
    OrboManager::GetServerConfig();
    tw.Step();
    EXPECT_TRUE(OrboManager::IsGameParamInfoGot);
    EXPECT_EQ(OrboManager::adTimer, 90);
    EXPECT_EQ(desktop->serverConfig().at("jg"), "90");
}

TEST_F(PlatformFixture, ThePackagedGameConfigXmlGivesTheCustomerServiceLine) {
    const std::string serve = OrboManager::GetOppoConfig();
    EXPECT_NE(serve.find("客服"), std::string::npos) << serve;
    EXPECT_EQ(OrboManager::GetVivoConfig(), serve);
    // An unknown key reads as empty text, not as an error.
    EXPECT_EQ(Orbo::CoreManager::Instance()->getGameConfigXmlByKey("no_such_key"), "");
}

struct XmlCase {
    const char* name;
    // A std::string rather than a literal, because two of the documents are built at run time.
    std::string xml;
    const char* key;
    const char* value;
    const char* logged;  // "" for nothing
};

class GameConfigXmlTest : public ::testing::TestWithParam<XmlCase> {};

// Get answers with an empty string both for a refused document and for a key that is not directly
// under root; only the log tells the two apart.
TEST_P(GameConfigXmlTest, ReadsElementsUnderRootAndRefusesTheRest) {
    const XmlCase& c = GetParam();
    testkit::LogCapture log;
    const auto config = Orbo::GameConfigXml::Parse(c.xml, "GameConfig.xml");
    EXPECT_EQ(config.Get(c.key), c.value);
    // Tests the first character: an empty text means that the parser must not have logged
    // anything.
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    } else {
        EXPECT_TRUE(log.lines().empty());
    }
}

// The 300000 letters exceed 256 KB, which is 262144 bytes, so that file is refused by size. The
// 100000 opening brackets stay below the limit and have to fail as plain bad XML, without
// exhausting the stack.
INSTANTIATE_TEST_SUITE_P(
    Files, GameConfigXmlTest,
    ::testing::Values(XmlCase{"plain", "<root><serve>QQ 1</serve><x>2</x></root>", "serve", "QQ 1", ""},
                      XmlCase{"nested_is_not_direct_text", "<root><a><serve>no</serve></a></root>", "serve", "", ""},
                      XmlCase{"first_of_repeated", "<root><k>1</k><k>2</k></root>", "k", "1", ""},
                      XmlCase{"no_root", "<config><serve>1</serve></config>", "serve", "", "no \"root\" element"},
                      XmlCase{"not_xml", "<root><serve>1</root>", "serve", "", "not XML"},
                      XmlCase{"empty", "", "serve", "", "not XML"},
                      XmlCase{"too_big", "<root><serve>" + std::string(300000, 'a') + "</serve></root>", "serve", "",
                              "larger than 256 KB"},
                      XmlCase{"deep", std::string(100000, '<') + "a", "serve", "", "not XML"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drapa
