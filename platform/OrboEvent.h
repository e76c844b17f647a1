// OrboEvent: the analytics event names sent through the publisher SDK; each value equals its name.
// Depends on nothing.
#pragma once

namespace drapa {

struct OrboEvent {
    static constexpr const char* ad_video_ready = "ad_video_ready";
    static constexpr const char* app_loading_show = "app_loading_show";
    static constexpr const char* app_home_show = "app_home_show";
    static constexpr const char* self_Start = "self_Start";
    static constexpr const char* self_InGame = "self_InGame";
    static constexpr const char* upgrade = "upgrade";
    static constexpr const char* unlock = "unlock";
};

}  // namespace drapa
