// The rails of every road piece, finish and level start stand flush on the road's edge and are
// square-ended, so that where two pieces join the rails meet and no sky shows between road and rail.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SourceDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Box {
    std::string name;
    float x = 0, z = 0, width = 1, length = 1;
    std::string mesh;
};

float At(const json& node, const char* key, int i, float fallback) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() <= size_t(i) || !(*it)[size_t(i)].is_number())
        return fallback;
    return (*it)[size_t(i)].get<float>();
}

bool HasComponent(const json& node, const char* type, std::string* mesh = nullptr) {
    const auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return false;
    for (const json& c : *it)
        if (c.value("type", "") == type) {
            if (mesh) *mesh = c.value("mesh", "");
            return true;
        }
    return false;
}

Box BoxOf(const json& node) {
    return Box{node.value("name", ""), At(node, "position", 0, 0), At(node, "position", 2, 0), At(node, "scale", 0, 1),
               At(node, "scale", 2, 1), {}};
}

// The road slabs and the rails among a piece's own children (the content keeps both there, unrotated
// about the vertical, so their local x and z are the piece's).
void Collect(const json& doc, std::vector<Box>& roads, std::vector<Box>& rails) {
    const auto it = doc.find("children");
    if (it == doc.end() || !it->is_array()) return;
    for (const json& child : *it) {
        std::string mesh;
        if (HasComponent(child, "RoadSegmentSettings")) roads.push_back(BoxOf(child));
        else if (child.value("name", "").find("Rail") != std::string::npos && HasComponent(child, "MeshFilter", &mesh)) {
            Box b = BoxOf(child);
            b.mesh = mesh;
            rails.push_back(b);
        }
    }
}

TEST(RoadRailsTest, EveryRailStandsSquareEndedOnTheEdgeOfTheRoadBesideIt) {
    const fs::path root = fs::path(DRAPA_SOURCE_DIR) / "content" / "prefabs";
    int checked = 0;
    for (const char* folder : {"pieces", "track", "levels"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const json doc = json::parse(text.str(), nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << entry.path();
            std::vector<Box> roads, rails;
            Collect(doc, roads, rails);
            const std::string file = fs::relative(entry.path(), root).string();
            for (const Box& rail : rails) {
                ++checked;
                EXPECT_EQ(rail.mesh, "Cube") << file << " / " << rail.name << ": rounded ends leave notches at joins";
                // The road beside it: the slab it runs along whose edge is nearest its inner face.
                float gap = 1e9f;
                for (const Box& road : roads) {
                    const bool alongside = std::abs(road.z - rail.z) < 0.5f * (road.length + rail.length);
                    if (!alongside) continue;
                    const bool left = rail.x < road.x;
                    const float inner = left ? rail.x + 0.5f * rail.width : rail.x - 0.5f * rail.width;
                    const float edge = left ? road.x - 0.5f * road.width : road.x + 0.5f * road.width;
                    if (std::abs(inner - edge) < std::abs(gap)) gap = inner - edge;
                }
                EXPECT_LT(std::abs(gap), 0.02f) << file << " / " << rail.name << ": " << gap
                                                 << " between the rail and the road's edge";
            }
        }
    }
    EXPECT_GT(checked, 100);  // the content has rails on every piece; a walk that finds none is wrong
}

}  // namespace
