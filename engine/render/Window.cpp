// Window: SDL's video subsystem is reference-counted, so each window takes its own init and quit
// and several windows (tests open a GL and an ES one) can come and go in one process.
#include "engine/render/Window.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

// Opens an SDL window with a GL context, records what the driver gave, and tears both down in
// reverse order. Create fills an Impl step by step and wraps it in a Window once both handles
// exist, so the Window methods use them without null checks. On an early return the Impl's
// destructor releases just what was reached: the context before its window, and the video
// subsystem last, only if this Impl's own init succeeded.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInitialised = false;
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header, because unique_ptr needs the complete Impl to delete
// it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    auto impl = std::make_unique<Impl>();
    // SDL picks its video driver when the subsystem starts, so the hint has to come before the
    // init.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: SDL video failed to start: ") + SDL_GetError());
        return nullptr;
    }
    impl->videoInitialised = true;

    // GL attributes are global to SDL; without the reset, values set for an earlier window would
    // carry over into this one.
    SDL_GL_ResetAttributes();
    if (options.api == GraphicsApi::OpenGLES30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Keeps each side at one point or more: a request of 0 x 960 becomes 1 x 960.
    const glm::ivec2 size = glm::max(options.size, glm::ivec2(1));
    // Multisampled first; a driver without such a configuration gets a second, plain try.
    const int samples = std::clamp(options.samples, 0, 16);
    // With samples = 4, attempt 0 asks for 4 and attempt 1 for none; with samples = 0 the loop
    // starts at attempt 1, so the plain try runs once.
    for (int attempt = samples > 0 ? 0 : 1; attempt < 2; ++attempt) {
        // Set before SDL_CreateWindow, since the window's pixel format is chosen from the
        // attributes at creation.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt == 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt == 0 ? samples : 0);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.x, size.y, flags);
        if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
        // The last attempt leaves the loop even on failure, keeping whatever was made, so the
        // checks below can tell a missing window from a missing context.
        if (impl->context || attempt == 1) break;
        // The window goes too, not just the context: its pixel format was picked for
        // multisampling.
        if (impl->window) SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
        Log::Info(std::string("Window: no multisampled context (") + SDL_GetError() + "), trying without");
    }
    if (!impl->window) {
        Log::Error(std::string("Window: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    if (!impl->context) {
        Log::Error(std::string("Window: cannot create the ") +
                   (options.api == GraphicsApi::OpenGLES30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                   " context: " + SDL_GetError());
        return nullptr;
    }
    // The epoxy queries, glGetString and the swap interval below all act on the current context.
    SDL_GL_MakeCurrent(impl->window, impl->context);

    std::unique_ptr<Window> window(new Window(std::move(impl)));
    ContextInfo& info = window->context_;
    info.api = options.api;
    info.isEs = !epoxy_is_desktop_gl();
    info.version = epoxy_gl_version();
    auto text = [](GLenum name) {
        // glGetString returns null on error, and building a std::string from null is undefined, so
        // that case becomes an empty string.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    info.versionText = text(GL_VERSION);
    info.renderer = text(GL_RENDERER);
    const char* driver = SDL_GetCurrentVideoDriver();
    info.videoDriver = driver ? driver : "";
    GLint sampleCount = 0;
    glGetIntegerv(GL_SAMPLES, &sampleCount);
    // A count of 1 means one sample per pixel, which is reported as 0 like no multisampling.
    info.samples = sampleCount > 1 ? sampleCount : 0;
    // Adaptive vsync first (a late frame tears instead of waiting a whole interval), then plain.
    window->vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Set explicitly, because a fresh context may start with an interval of 1.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    Log::Info("Window: " + info.versionText + " on " + info.renderer + " (" + info.videoDriver + "), vsync " +
              (window->vsync_ ? "on" : "off") + ", " +
              (info.samples ? std::to_string(info.samples) + "x MSAA" : "no MSAA"));
    return window;
}

glm::ivec2 Window::GetSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(impl_->window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::GetDrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(impl_->window, &size.x, &size.y);
    return size;
}

float Window::GetDotsPerInch() const {
    constexpr float kFallbackDpi = 96.0f;
    float diagonal = 0.0f;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    // The index is tested first, so a negative one never reaches the DPI query; the negated
    // comparison also rejects NaN.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0.0f)) {
        // Static, so the message appears once per process, not once per window.
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::Info("Window: the display does not report its dots per inch; using 96");
        }
        return kFallbackDpi;
    }
    return diagonal;
}

// GL calls go to the thread's current context, so with several windows open this must precede
// drawing into this one.
void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}
void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}
void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}
uint32_t Window::GetId() const {
    return SDL_GetWindowID(impl_->window);
}

}  // namespace engine
