// render_bench: 2 000 instanced balls (eight skin colours), a road of 40 pieces, blob shadows, gate
// labels and a full UI draw list with Chinese text, drawn offscreen on Mesa's llvmpipe with the
// window's multisampling. The balls are the game's "Sphere"; each frame culls and picks the level of
// detail the way the render system's collect step does (ViewSelection), and a second case draws
// every instance at full detail for comparison. A frame ends as the game's does, with a buffer swap,
// and then waits for the rasteriser; a third case reads the whole frame back instead (what a
// screenshot costs: the multisample resolve, the copy and the row flip). Prints the frame time, the
// process's CPU time (llvmpipe's threads; steadier than wall time on a busy machine) and the draw
// calls; set DRAPA_BENCH_SCREENSHOT=file.png to keep one frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlRenderServer.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshLods.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/TextLayout.h"
#include "engine/render/ViewSelection.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

struct Scene {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderServer> server;
    std::vector<Material> ballMaterials;
    Material road{MaterialKind::Lit}, sky{MaterialKind::Gradient}, gate{MaterialKind::Lit};
    MeshDrawInfo sphere, cube;
    RenderFrame frame;
    // What the scene holds; the frame's instances are chosen from it.
    std::vector<InstanceDesc> scene;
    std::vector<const MeshDrawInfo*> sceneMeshes;
};

MeshDrawInfo Upload(RenderServer& server, const std::shared_ptr<const Mesh>& mesh) {
    MeshDrawInfo info;
    info.id = server.CreateMesh(*mesh);
    const Bounds bounds = mesh->ComputeBounds();
    info.centre = bounds.center;
    info.radius = glm::length(bounds.extents);
    if (const MeshLodChain* chain = MeshLods::Find(mesh))
        for (const MeshLod& lod : *chain)
            info.lods.push_back({lod.belowPixels, server.CreateMesh(*lod.mesh)});
    return info;
}

// The collect step's choice: culled instances dropped, the rest at their level of detail.
void SelectInstances(Scene& s, bool select) {
    const FrameSettings& fs = s.frame.settings;
    const ViewSelection view(fs.camera.view, fs.camera.projection,
                             static_cast<float>(s.server->GetDrawableSize().y));
    s.frame.instances.clear();
    for (size_t i = 0; i < s.scene.size(); ++i) {
        InstanceDesc d = s.scene[i];
        d.mesh = select ? view.Select(*s.sceneMeshes[i], d.world) : s.sceneMeshes[i]->id;
        if (d.mesh.IsValid()) s.frame.instances.push_back(d);
    }
}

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
    if (const char* v = std::getenv("DRAPA_BENCH_SAMPLES")) options.samples = std::atoi(v);
    s->window = Window::Create(options);
    if (!s->window) return s;
    s->server = GlRenderServer::Create(*s->window);
    if (!s->server) return s;
    s->sphere = Upload(*s->server, MeshLibrary::Find("Sphere"));
    s->cube = Upload(*s->server, MeshLibrary::Find("Cube"));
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
            s->scene.push_back({s->sphere.id, &s->ballMaterials[(b / 6) % 8], w, glm::vec4(1.0f), true});
            s->sceneMeshes.push_back(&s->sphere);
        }
    for (int i = 0; i < 40; ++i) {
        glm::mat4 w = glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, -0.25f, i * 5.0f - 10.0f}),
                                 {10.0f, 0.5f, 4.9f});
        s->scene.push_back({s->cube.id, &s->road, w, glm::vec4(1.0f), false});
        s->sceneMeshes.push_back(&s->cube);
    }
    for (int i = 0; i < 4; ++i) {
        glm::mat4 w = glm::scale(
            glm::translate(glm::mat4(1.0f), {-2.5f + 5.0f * (i % 2), 1.0f, 15.0f + 20.0f * (i / 2)}),
            {4.8f, 2.0f, 0.2f});
        s->scene.push_back({s->cube.id, &s->gate, w, glm::vec4(1.0f), false});
        s->sceneMeshes.push_back(&s->cube);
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

// range(0): 1 culls and picks levels of detail (what the game does), 0 draws every full mesh.
// range(1): 0 swaps and waits, 1 reads the frame back.
void BM_RenderDrapaFrame(benchmark::State& state) {
    Scene& s = GetScene();
    if (!s.server) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const bool select = state.range(0) != 0;
    const bool readBack = state.range(1) != 0;
    for (auto _ : state) {
        SelectInstances(s, select);
        s.server->DrawFrame(s.frame);
        // Waiting for the rasteriser makes the figure the whole frame, not its submission.
        if (readBack) {
            s.server->ReadPixels();
        } else {
            s.window->SwapBuffers();
            s.server->WaitForFrame();
        }
    }
    const RenderStats stats = s.server->GetStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["batches"] = stats.batches;
    state.counters["msaa"] = s.window->GetContextInfo().samples;
    if (const char* path = std::getenv("DRAPA_BENCH_SCREENSHOT"); path && select)
        WritePng(path, s.server->ReadPixels());
}
BENCHMARK(BM_RenderDrapaFrame)->ArgNames({"selected", "readback"})->Args({1, 0})->Args({1, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime()->UseRealTime();

// The same frame on the null server: the cost the headless game pays for collecting and grouping.
void BM_GroupInstancesOnly(benchmark::State& state) {
    Scene& s = GetScene();
    InstanceBatcher batcher;
    SelectInstances(s, true);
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
