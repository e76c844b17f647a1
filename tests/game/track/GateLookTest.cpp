// Gates read good or bad at a glance: the shipped gate pair, rolled to a loss on one side and a gain
// on the other, drawn offscreen by the GL renderer; the loss side's panel is red, the gain side's is
// not, and the colour follows the amount when it changes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderServer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Window.h"
#include "game/track/GateLookBehaviour.h"
#include "game/track/MultiplierBehaviour.h"
#include "tests/game/ShippedContent.h"
#include "tests/testkit/TestWorld.h"

// Mesa keeps its caches for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\nleak:swrast_dri\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libLLVM\nleak:"
           "libglapi\nleak:libX11\nleak:libdbus\n";
}

namespace drapa {
namespace {

// Holding SDL's video and GL library open until exit keeps the driver loaded when the leak checker
// runs, so its allocations are named and the suppressions above match them.
class KeepVideoLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};
[[maybe_unused]] ::testing::Environment* const kKeepVideo =
    ::testing::AddGlobalTestEnvironment(new KeepVideoLoaded);

class GateLookTest : public ::testing::Test {
protected:
    void SetUp() override { fixtures::UseShippedContent(); }
    void TearDown() override { engine::Screen::SetSize(540, 960); }
    testkit::TestWorld test_;
};

std::vector<MultiplierBehaviour*> GatesOf(engine::GameObject* root) {
    std::vector<MultiplierBehaviour*> out;
    std::vector<engine::Transform*> stack{root->transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (auto* m = t->gameObject()->GetComponent<MultiplierBehaviour>()) out.push_back(m);
        for (int i = 0; i < t->childCount(); ++i)
            stack.push_back(t->GetChild(i));
    }
    return out;
}

bool IsRed(glm::u8vec4 c) {
    return c.r > c.g + 70 && c.r > c.b + 70;
}

TEST_F(GateLookTest, LossAndGainSidesOfAShippedPairDrawInDifferentColourFamilies) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::WindowOptions options;
    options.size = {270, 480};
    options.offscreen = true;
    options.hidden = true;
    options.vsync = false;
    auto window = engine::Window::Create(options);
    ASSERT_TRUE(window) << "no offscreen GL context";
    auto server = engine::GlRenderServer::Create(*window);
    ASSERT_TRUE(server);
    engine::Screen::SetSize(270, 480);
    engine::RenderSystem render(*server);
    test_.loop().AddSystem(&render);

    engine::GameObject* pair =
        engine::Instantiate(engine::Resources::Prefabs().Get("prefabs/track/gates_width_pair"));
    ASSERT_TRUE(pair);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 3, 2});
    cam->transform()->SetRotation(glm::quat(glm::radians(glm::vec3(5, 0, 0))));
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0.56f, 0.84f, 0.96f, 1.0f);
    std::vector<MultiplierBehaviour*> gates = GatesOf(pair);
    ASSERT_EQ(gates.size(), 2u);
    MultiplierBehaviour* left = gates[0]->transform()->position().x < 0 ? gates[0] : gates[1];
    MultiplierBehaviour* right = left == gates[0] ? gates[1] : gates[0];
    test_.Step();
    left->amount = -3;
    right->amount = 4;
    test_.Step(2);

    auto sample = [&](MultiplierBehaviour* gate) {
        engine::Image image = server->ReadPixels();
        // Low on the panel, clear of the number.
        const glm::vec3 at = gate->transform()->position() + glm::vec3(1.5f, 0.8f, 0.0f);
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(at);
        const int x = static_cast<int>(s.x), y = image.height - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height);
        return image.GetPixel(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
    };
    const glm::u8vec4 loss = sample(left), gain = sample(right);
    EXPECT_TRUE(IsRed(loss)) << int(loss.r) << "," << int(loss.g) << "," << int(loss.b);
    EXPECT_FALSE(IsRed(gain)) << int(gain.r) << "," << int(gain.g) << "," << int(gain.b);
    EXPECT_GT(int(gain.b), int(gain.r) + 40) << "a width gain is blue";

    // The colour follows the amount: the sides swap their looks.
    left->amount = 2;
    right->amount = -1;
    test_.Step(2);
    EXPECT_FALSE(IsRed(sample(left)));
    EXPECT_TRUE(IsRed(sample(right)));
    test_.loop().RemoveSystem(&render);
}

TEST_F(GateLookTest, ShippedGatesAllCarryTheirLook) {
    for (const char* name : {"gates_width_pair", "gates_length_pair", "gates_mixed_pair", "gate_single_width",
                             "gates_width_pair_indicators", "gates_length_pair_indicators",
                             "gates_mixed_pair_indicators", "gate_single_length_indicators"}) {
        engine::GameObject* root =
            engine::Instantiate(engine::Resources::Prefabs().Get(std::string("prefabs/track/") + name));
        ASSERT_TRUE(root) << name;
        for (MultiplierBehaviour* gate : GatesOf(root)) {
            auto* look = gate->gameObject()->GetComponent<GateLookBehaviour>();
            ASSERT_TRUE(look) << name;
            EXPECT_TRUE(look->Panel.Get()) << name;
            EXPECT_TRUE(look->Label.Get()) << name;
        }
        engine::Destroy(root);
    }
    test_.Step();
}

}  // namespace
}  // namespace drapa
