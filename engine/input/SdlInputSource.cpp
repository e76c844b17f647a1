// SdlInputSource: mouse coordinates are window points and touch coordinates are fractions of the
// window; both become drawable pixels here, so high-DPI screens and phones agree with the renderer.
#include "engine/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// One window's size in two units, so a position can be scaled from one to the other. FromPoints
// divides by points, so neither component of it may be zero.
struct ScreenScale {
    glm::vec2 points{1.0f};
    glm::vec2 pixels{1.0f};
};

ScreenScale GetScreenScale(uint32_t windowId, glm::ivec2 fallback) {
    ScreenScale scale;
    // The fallback is raised to at least 1 x 1, which keeps the later division valid. Both sizes
    // start equal, so without a window one point counts as one pixel.
    scale.points = scale.pixels = glm::vec2(glm::max(fallback, glm::ivec2(1)));
    SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) return scale;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // If the GL query yields no usable size, the window's own pixel size is asked for. If that
    // fails too, pixels falls back to points and the scale becomes 1.
    if (pw <= 0 || ph <= 0) SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (w > 0 && h > 0) scale.points = {w, h};
    scale.pixels = pw > 0 && ph > 0 ? glm::vec2(pw, ph) : scale.points;
    return scale;
}

// SDL measures y downwards from the top, so y is flipped after scaling. In a window of 400 x 800
// points and 800 x 1600 pixels, (100, 200) becomes (200, 1600 - 400) = (200, 1200).
glm::vec2 FromPoints(const ScreenScale& s, int x, int y) {
    const glm::vec2 perPoint = s.pixels / s.points;
    return {static_cast<float>(x) * perPoint.x, s.pixels.y - static_cast<float>(y) * perPoint.y};
}

// The flip happens on the fraction here: (0.25, 0.25) on 800 x 1600 pixels gives (200, 0.75 *
// 1600) = (200, 1200).
glm::vec2 FromFraction(const ScreenScale& s, float x, float y) {
    return {x * s.pixels.x, (1.0f - y) * s.pixels.y};
}

}  // namespace

SdlInputSource::SdlInputSource() {
    // SDL counts subsystem starts, so this works whether or not events are already running. The
    // flag makes the destructor give back only a start that succeeded.
    eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!eventsStarted_)
        Log::Error(std::string("SdlInputSource: SDL events failed to start: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInputSource::Collect(std::vector<RawInputEvent>& out) {
    if (!eventsStarted_) return;
    SDL_Event e;
    // Drains the queue and appends to out without clearing it. Inside the switch, break leads to
    // the push at the bottom, while continue drops the event and polls the next one.
    while (SDL_PollEvent(&e)) {
        RawInputEvent raw;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
                raw.kind = e.type == SDL_MOUSEBUTTONDOWN ? RawInputKind::MouseDown : RawInputKind::MouseUp;
                raw.position =
                    FromPoints(GetScreenScale(e.button.windowID, fallbackSize_), e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                raw.kind = RawInputKind::MouseMove;
                raw.position =
                    FromPoints(GetScreenScale(e.motion.windowID, fallbackSize_), e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                raw.kind = e.type == SDL_FINGERDOWN ? RawInputKind::TouchDown
                           : e.type == SDL_FINGERUP ? RawInputKind::TouchUp
                                                    : RawInputKind::TouchMove;
                raw.position =
                    FromFraction(GetScreenScale(e.tfinger.windowID, fallbackSize_), e.tfinger.x, e.tfinger.y);
                raw.finger = static_cast<int64_t>(e.tfinger.fingerId);
                break;
            case SDL_KEYDOWN:
                // A held key repeats its key-down event; without this check, holding F3 or F8
                // would flip its toggle over and over.
                if (e.key.repeat) continue;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    raw.kind = RawInputKind::Back;
                else if (e.key.keysym.sym == SDLK_F3)
                    raw.kind = RawInputKind::DebugToggle;
                else if (e.key.keysym.sym == SDLK_F8)
                    raw.kind = RawInputKind::ConnectionToggle;
                else
                    continue;
                break;
            case SDL_WINDOWEVENT:
                // Minimising can raise both of these events, so a consumer may see FocusLost twice
                // in a row. The same goes for FocusGained on restore.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    raw.kind = RawInputKind::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    raw.kind = RawInputKind::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    raw.kind = RawInputKind::Resize;
                    // For a resize, position carries the new drawable size in pixels, not a point
                    // on the screen.
                    raw.position = GetScreenScale(e.window.windowID, fallbackSize_).pixels;
                } else {
                    continue;
                }
                break;
            // App switches on phones map to the same kinds as desktop focus changes, so consumers
            // need only one path for both.
            case SDL_APP_WILLENTERBACKGROUND:
                raw.kind = RawInputKind::FocusLost;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                raw.kind = RawInputKind::FocusGained;
                break;
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                raw.kind = RawInputKind::Quit;
                break;
            default:
                continue;
        }
        out.push_back(raw);
    }
}

}  // namespace engine
