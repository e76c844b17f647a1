// Application: platform identity, the persistent data folder, the frame rate the game asks for, and
// quit / pause / focus state. Depends on nothing but the standard library.
#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Android };

class Application {
public:
    static RuntimePlatform platform() { return platform_; }
    static void SetPlatform(RuntimePlatform p) { platform_ = p; }
    static bool isAndroid() { return platform_ == RuntimePlatform::Android; }

    // $XDG_DATA_HOME/drapa, else ~/.local/share/drapa, unless overridden (--data-dir); created on demand.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The default location from the environment, without creating it.
    static std::string DefaultDataPath();

    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The status for content that cannot make what the game needs (a broken or missing file): the
    // run stops with one error naming the file instead of retrying forever.
    static constexpr int kContentFailureStatus = 6;

    static void Quit() { quitRequested_ = true; }
    // Quits with a process status for the caller of the executable; the first failure wins, so the
    // status names the cause rather than a consequence.
    static void QuitWithStatus(int status) {
        if (exitStatus_ == 0) exitStatus_ = status;
        quitRequested_ = true;
    }
    static int exitStatus() { return exitStatus_; }
    static bool quitRequested() { return quitRequested_; }
    static bool isPaused() { return paused_; }
    static bool isFocused() { return focused_; }
    // The loop's side: the state as the device reported it.
    static void SetPaused(bool paused) { paused_ = paused; }
    static void SetFocused(bool focused) { focused_ = focused; }
    static void ResetForTests();

private:
    static inline RuntimePlatform platform_ = RuntimePlatform::Desktop;
    static inline std::string dataPath_;
    static inline int targetFrameRate_ = -1;
    static inline bool quitRequested_ = false;
    static inline int exitStatus_ = 0;
    static inline bool paused_ = false;
    static inline bool focused_ = true;
};

}  // namespace engine
