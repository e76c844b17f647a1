// ShopFixture: a fresh data folder and shop per test, and a small catalogue builder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "game/meta/Shop.h"
#include "testkit/TestWorld.h"

namespace shoptest {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; the result is a new folder that no other test shares.
        std::string pattern = (fs::temp_directory_path() / "drapa-shop-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // With an error code remove_all reports trouble without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The name follows from the id, so Config(7) is called "Skin 7".
inline drapa::ItemConfig Config(int id, double baseValue = 0.0, double maxValue = 1.0, bool enable = true) {
    drapa::ItemConfig c;
    c.name = "Skin " + std::to_string(id);
    c.id = id;
    c.tags = {drapa::Label::Common};
    c.baseValue = baseValue;
    c.maxValue = maxValue;
    c.enable = enable;
    return c;
}

inline drapa::PagePtr MakePage(int identifier, bool unlockRandomly = false) {
    auto p = std::make_shared<drapa::Page>();
    p->name = "Page " + std::to_string(identifier);
    p->identifier = identifier;
    p->unlockRandomly = unlockRandomly;
    return p;
}

// The folder member exists before the constructor body runs and is deleted after the destructor
// body, so the shop and the data path are reset before the files vanish.
class ShopFixture : public ::testing::Test {
protected:
    ShopFixture() {
        drapa::Shop::ResetForTests();
        engine::Application::SetPersistentDataPath(folder.path.string());
        // A fixed seed makes random draws repeat from run to run.
        engine::Random::Global().InitState(1);
    }
    ~ShopFixture() override {
        drapa::Shop::ResetForTests();
        engine::Application::ResetForTests();
    }

    // One category holding the given pages.
    static drapa::ShopStructure OneCategory(std::vector<drapa::PagePtr> pages) {
        drapa::ShopStructure s;
        drapa::Category c;
        c.name = "Balls";
        c.pages = std::move(pages);
        s.categories.push_back(c);
        return s;
    }
    fs::path File(const std::string& name) const { return folder.path / (name + ".json"); }
    void WriteText(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text can be read back
        // right away.
        std::ofstream(File(name), std::ios::binary) << text;
    }
    // A missing file gives an empty string, just as an empty one does.
    std::string ReadText(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempFolder folder;
    testkit::LogCapture log;
};

}  // namespace shoptest
