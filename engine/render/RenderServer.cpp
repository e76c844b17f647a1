// RenderServer: picks the back end; a machine whose GL cannot run our shaders still runs the game.
#include "engine/render/RenderServer.h"

#include "engine/core/Log.h"
#include "engine/render/GlRenderServer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/Window.h"

namespace engine {

std::unique_ptr<RenderServer> CreateRenderServer(Window* window) {
    if (!window) return std::make_unique<NullRenderServer>();
    if (auto gl = GlRenderServer::Create(*window)) return gl;
    Log::Error("CreateRenderServer: falling back to the null renderer");
    return std::make_unique<NullRenderServer>(window->GetDrawableSize());
}

}  // namespace engine
