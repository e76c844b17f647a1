// OrboVideoStr: the ad position names the publisher's console knows; each value equals its name.
// Depends on nothing.
#pragma once

#include <array>
#include <string_view>

namespace drapa {

// Keeps the ad position names in one place and tests whether a string is one of them. The
// constants are plain C strings, and All holds the same constants as views. IsPosition searches
// only All, so a new constant is not recognised until it is listed there too.
struct OrboVideoStr {
    static constexpr const char* banner = "banner";
    static constexpr const char* mini_video = "mini_video";
    static constexpr const char* load_msg = "load_msg";
    static constexpr const char* game_win = "game_win";
    static constexpr const char* game_fail = "game_fail";
    static constexpr const char* exit_game = "exit_game";
    static constexpr const char* level_up_mfzs = "level_up_mfzs";
    static constexpr const char* dj_mfzs = "dj_mfzs";
    static constexpr const char* shop_mfzs = "shop_mfzs";
    static constexpr const char* double_mfzs = "double_mfzs";
    static constexpr const char* skin_mfzs = "skin_mfzs";
    static constexpr const char* gift_mfzs = "gift_mfzs";
    static constexpr const char* out_mfzs = "out_mfzs";
    static constexpr const char* extra_mfzs = "extra_mfzs";
    static constexpr const char* upgrade_dj_mfzs = "upgrade_dj_mfzs";
    static constexpr const char* extra_win = "extra_win";
    static constexpr const char* extra_fail = "extra_fail";

    // The size goes with the list: an 18th name fails to compile, while dropping one and keeping
    // 17 leaves an empty view at the end, which makes IsPosition("") true.
    static constexpr std::array<std::string_view, 17> All = {
        banner,   mini_video, load_msg,   game_win,   game_fail,  exit_game,       level_up_mfzs, dj_mfzs,  shop_mfzs,
        double_mfzs, skin_mfzs, gift_mfzs, out_mfzs, extra_mfzs, upgrade_dj_mfzs, extra_win,     extra_fail};

    static constexpr bool IsPosition(std::string_view name) {
        // Views compare by characters, not by pointer, so a name built at run time matches; case
        // counts.
        for (std::string_view p : All)
            if (p == name) return true;
        return false;
    }
};

}  // namespace drapa
