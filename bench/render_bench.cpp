// render_bench: 2 000 instanced balls (eight skin colours), a road of 40 pieces, blob shadows, gate
// labels and a full UI draw list with Chinese text, drawn offscreen on Mesa's llvmpipe. Prints the
// frame time and the draw calls; set DRAPA_BENCH_SCREENSHOT=file.png to keep one frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlRenderServer.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

struct Scene {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderServer> server;
    std::vector<Material> ballMaterials;
    Material road{MaterialKind::Lit}, sky{MaterialKind::Gradient}, gate{MaterialKind::Lit};
    MeshId sphere, cube;
    RenderFrame frame;
};

void BuildUi(Scene& s, glm::ivec2 size) {
    std::shared_ptr<const Font> font = s.server->GetDefaultFont();
    DrawList2D& ui = s.frame.ui;
    QuadItem top;
    top.rect = {{0, 0}, {static_cast<float>(size.x), 90}};
    top.color = {0, 0, 0, 0.35f};
    ui.AddQuad(top);
    QuadItem progress;
    progress.rect = {{60, 110}, {static_cast<float>(size.x) - 60, 130}};
    progress.color = {1, 1, 1, 0.5f};
    ui.AddQuad(progress);
    progress.color = {1.0f, 0.8f, 0.1f, 1.0f};
    progress.fill = FillMethod::Horizontal;
    progress.fillAmount = 0.4f;
    ui.AddQuad(progress);
    QuadItem ring;
    ring.rect = {{20, 20}, {70, 70}};
    ring.color = {0.3f, 0.9f, 1.0f, 1.0f};
    ring.fill = FillMethod::Radial360;
    ring.fillAmount = 0.7f;
    ui.AddQuad(ring);
    if (!font) return;
    const char* texts[] = {"第 12 关", "钻石 1280", "点击开始游戏", "无限金币", "设置", "商店"};
    glm::vec2 at[] = {{200, 30}, {380, 30}, {150, 780}, {40, 860}, {200, 860}, {360, 860}};
    int sizes[] = {36, 30, 44, 26, 26, 26};
    for (int i = 0; i < 6; ++i) {
        TextLayoutOptions options;
        options.pixelSize = sizes[i];
        GlyphRunItem run;
        run.layout = LayOutText(font, texts[i], options);
        run.origin = at[i];
        run.color = {1, 1, 1, 1};
        run.outlineColor = {0.1f, 0.1f, 0.2f, 1.0f};
        ui.AddText(run);
    }
}

Scene* BuildScene() {
    auto s = new Scene;
    WindowOptions options;
    options.offscreen = true;
    options.hidden = true;
    options.vsync = false;
    s->window = Window::Create(options);
    if (!s->window) return s;
    s->server = GlRenderServer::Create(*s->window);
    if (!s->server) return s;
    s->sphere = s->server->CreateMesh(MakeSphere(0.5f, 16, 12));
    s->cube = s->server->CreateMesh(MakeCube());
    const glm::ivec2 size = s->server->GetDrawableSize();

    for (int i = 0; i < 8; ++i) {
        Material m(MaterialKind::Lit);
        glm::vec3 c = glm::mix(glm::vec3(1.0f, 0.25f, 0.35f), glm::vec3(0.2f, 0.5f, 1.0f), i / 7.0f);
        m.SetColor("_BaseColor", glm::vec4(c, 1.0f));
        m.SetColor("_EmissionColor", glm::vec4(c * 0.5f, 0.5f));
        s->ballMaterials.push_back(m);
    }
    s->road.SetColor("_BaseColor", {0.85f, 0.8f, 0.95f, 1.0f});
    s->gate.SetColor("_BaseColor", {0.2f, 0.8f, 0.4f, 0.6f});
    s->sky.SetColor("_TopColor", {0.35f, 0.6f, 1.0f, 1.0f});
    s->sky.SetColor("_BottomColor", {0.95f, 0.8f, 0.9f, 1.0f});

    FrameSettings& fs = s->frame.settings;
    fs.camera.position = {0.0f, 9.0f, -12.0f};
    fs.camera.view = glm::lookAtLH(fs.camera.position, glm::vec3(0.0f, 0.0f, 8.0f), {0, 1, 0});
    fs.camera.projection =
        glm::perspectiveLH(glm::radians(60.0f), static_cast<float>(size.x) / size.y, 0.3f, 300.0f);
    fs.camera.backgroundColor = {0.95f, 0.8f, 0.9f, 1.0f};
    fs.fog = {{0.95f, 0.8f, 0.9f}, 40.0f, 140.0f};

    // The drapa: 40 columns x 50 balls.
    for (int c = 0; c < 40; ++c)
        for (int b = 0; b < 50; ++b) {
            glm::vec3 p{(c - 19.5f) * 0.22f, 0.1f, 4.0f - b * 0.7f * 0.3f};
            glm::mat4 w = glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(0.2f));
            s->frame.instances.push_back(
                {s->sphere, &s->ballMaterials[(b / 6) % 8], w, glm::vec4(1.0f), true});
        }
    for (int i = 0; i < 40; ++i) {
        glm::mat4 w = glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, -0.25f, i * 5.0f - 10.0f}),
                                 {10.0f, 0.5f, 4.9f});
        s->frame.instances.push_back({s->cube, &s->road, w, glm::vec4(1.0f), false});
    }
    for (int i = 0; i < 4; ++i) {
        glm::mat4 w = glm::scale(
            glm::translate(glm::mat4(1.0f), {-2.5f + 5.0f * (i % 2), 1.0f, 15.0f + 20.0f * (i / 2)}),
            {4.8f, 2.0f, 0.2f});
        s->frame.instances.push_back({s->cube, &s->gate, w, glm::vec4(1.0f), false});
        WorldLabel label;
        label.text = i % 2 ? "+3" : "x2";
        label.position = {-2.5f + 5.0f * (i % 2), 1.2f, 14.8f + 20.0f * (i / 2)};
        label.size = 1.4f;
        s->frame.labels.push_back(label);
    }
    WorldLabel counter;
    counter.text = "2000";
    counter.position = {0.0f, 2.0f, 4.5f};
    counter.size = 1.0f;
    counter.outlineColor = {0, 0, 0, 1};
    s->frame.labels.push_back(counter);
    fs.ballCount = 2000;
    BuildUi(*s, size);
    return s;
}

Scene& GetScene() {
    static Scene* scene = BuildScene();
    return *scene;
}

void BM_RenderDrapaFrame(benchmark::State& state) {
    Scene& s = GetScene();
    if (!s.server) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) {
        s.server->DrawFrame(s.frame);
        // Reading one pixel waits for the GPU, so the figure is the whole frame, not its submission.
        s.server->ReadPixels();
    }
    const RenderStats stats = s.server->GetStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["batches"] = stats.batches;
    if (const char* path = std::getenv("DRAPA_BENCH_SCREENSHOT")) WritePng(path, s.server->ReadPixels());
}
BENCHMARK(BM_RenderDrapaFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frame on the null server: the cost the headless game pays for collecting and grouping.
void BM_GroupInstancesOnly(benchmark::State& state) {
    Scene& s = GetScene();
    InstanceBatcher batcher;
    for (auto _ : state) {
        batcher.Clear();
        for (const InstanceDesc& d : s.frame.instances)
            batcher.Add(d.mesh, d.material, d.world, d.tint);
        batcher.Finish();
        benchmark::DoNotOptimize(batcher.GetData().data());
    }
    state.counters["batches"] = static_cast<double>(batcher.GetBatches().size());
}
BENCHMARK(BM_GroupInstancesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
