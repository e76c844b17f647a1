// Screen: the drawable's size in pixels and its dots per inch, as the game reads them. The app sets
// them from the window each frame; headless runs keep the portrait default. Depends on nothing.
#pragma once

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // Sizes below one pixel and non-positive dpi are ignored, so divisions by them stay safe.
    static void SetSize(int width, int height) {
        if (width > 0 && height > 0) {
            width_ = width;
            height_ = height;
        }
    }
    static void SetDpi(float dpi) {
        if (dpi > 0.0f) dpi_ = dpi;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 96.0f;
};

}  // namespace engine
