// Window: the SDL window and its GL context: portrait 540 x 960 by default, resizable, high-DPI
// aware, vsync asked for. Runs on SDL's offscreen video driver (Mesa, no X server) for tests and
// screenshots, and can start an OpenGL ES 3.0 context instead of desktop GL 3.3 core, which is the
// phone's path. No SDL type leaves this header. Depends on SDL2 and libepoxy (in the .cpp).
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

enum class GraphicsApi { OpenGL33, OpenGLES30 };

struct WindowOptions {
    std::string title = "drapa";
    glm::ivec2 size{540, 960};  // window points; the drawable may be larger on high-DPI screens
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool hidden = false;
    bool offscreen = false;  // SDL's offscreen driver, whatever SDL_VIDEODRIVER says
    // Multisampled anti-aliasing asked of the context; 0 turns it off. A context that cannot give
    // it is made without (ContextInfo.samples tells).
    int samples = 4;
    GraphicsApi api = GraphicsApi::OpenGL33;
};

struct ContextInfo {
    GraphicsApi api = GraphicsApi::OpenGL33;
    bool isEs = false;
    int version = 0;  // major * 10 + minor, as the driver reports it
    std::string versionText;
    std::string renderer;
    std::string videoDriver;
    int samples = 0;  // of the default framebuffer; 0 when it is not multisampled
};

class Window {
public:
    // Null and an error line naming SDL's complaint when the window or context cannot be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 GetSize() const;          // points
    glm::ivec2 GetDrawableSize() const;  // pixels
    // Screen dots per inch; falls back to 96 (logged once) where the driver cannot tell.
    float GetDotsPerInch() const;
    const ContextInfo& GetContextInfo() const { return context_; }
    bool HasVsync() const { return vsync_; }

    void MakeCurrent();
    void SwapBuffers();
    void SetTitle(const std::string& title);
    // The SDL window id, so input can tell which window an event is for.
    uint32_t GetId() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    ContextInfo context_;
    bool vsync_ = false;
};

}  // namespace engine
