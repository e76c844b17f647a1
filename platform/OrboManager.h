// OrboManager: the one door every screen uses to the publisher's services: ads (banner,
// interstitials, rewarded videos, native ads inside screen rectangles, the push ad and its vetoes),
// analytics and level tracking, the server configuration, the host's pages, the back key and the
// game's own quit dialog, and the log listener that sends errors as design events.
// The operations are static and work with or without the scene object; its editor fields (where
// native ads go, the quit dialog, the floating text) are used when it exists. The run's flags are
// class-wide, reset with the other singletons.
//
// Rewarded videos grant only from the host's report:
//   OrboManager::ShowRewardVideo(OrboVideoStr::double_mfzs, [](bool ok) { if (ok) Triple(); });
// Not ready: the message "暂无视频广告，请稍后重试!" and no callback. Failed: callback(false) and
// "视频播放失败!". Review build: callback(true) at once.
//
// Quit dialog seam: the screens own the dialog (ExitPanel). Set `quitObj` in the scene or call
// SetQuitDialog(object); its buttons call CloseQuit() and QuitGame(). Escape (the back key) opens
// it once the home screen was reported (ReportHomeShown), and time stands still while it is open.
// Depends on the bridge managers, OrboChannel, OrboPushItemLimit, UIFloatText, engine input/time.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace drapa {

class UIFloatText;
class OrboPushItemLimit;

class OrboManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OrboManager";
    static constexpr int kDefaultAdTimer = 90;
    static constexpr int kMaxTrackedSeconds = 500;
    static constexpr const char* kVideoFailed = "视频播放失败!";
    static constexpr const char* kNoVideo = "暂无视频广告，请稍后重试!";
    static constexpr const char* kBadServerConfig = "后台数据配置有问题，解析出现错误!";

    // Editor fields.
    engine::Ref<engine::ui::RectTransform> pushItem;  // where "mini_video" is drawn (start screen)
    engine::Ref<engine::ui::RectTransform> load_msg;  // where "load_msg" is drawn (popups, results)
    engine::Ref<engine::GameObject> quitObj;          // the game's quit dialog
    engine::Ref<engine::GameObject> vivoFkObj;        // the vivo channel's feedback panel
    engine::Ref<engine::ui::Text> vivoEmail;
    engine::Ref<UIFloatText> floatText;               // else the scene's UIFloatText
    engine::Ref<engine::GameObject> Banner;           // the editor's banner placeholder

    // The run's state.
    static inline int gameTime = 0;
    static inline bool reportInMain = false;
    static inline bool showBanner = false;
    static inline bool showQuitGame = false;
    static inline int adTimer = kDefaultAdTimer;
    static inline bool IsGameParamInfoGot = false;
    static inline bool FightToMianView = false;
    static inline std::vector<OrboPushItemLimit*> pushLimitArr;

    // The screens' say on the back key before the quit dialog: true when they used it (closed a
    // popup, left a result screen).
    static inline std::function<bool()> backKeyTaken;
    // Every rewarded video's outcome (position, granted), just before its callback runs.
    static inline engine::Event<const std::string&, bool> OnRewardVideoResult;

    static OrboManager* Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Ads.
    static bool IsADReady(const std::string& adName, bool videoAd);
    static void ShowRewardVideo(const std::string& adName, std::function<void(bool)> onComplete);
    static void ShowAD(const std::string& adName);
    static bool IsAdBeOpenInLevel(const std::string& adName, int level);
    static void ShowBanner();
    static void HideBanner();
    static void ShowNativeAd();
    static void HideNativeAd();

    // The push ad and the popups that veto it.
    static void SetPushItem(bool show);
    static void AddPushLimit(OrboPushItemLimit* item);
    static void LessAndCheckPush(OrboPushItemLimit* item);
    static bool CheckCanShowPush();
    static void CheckAndShowPush();

    static void ShowFloatText(const std::string& txt, const std::string& img = {});

    // Analytics.
    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, const std::map<std::string, std::string>& attributes);
    static void TrackGameStart(const std::string& lv);
    static void TrackGameEnd(bool success, const std::string& lv);
    // The start screen's first showing in a run: sets reportInMain (which arms the back key) and
    // sends "app_home_show" once.
    static void ReportHomeShown();

    // The back key and the quit dialog.
    static void OnBackKey();
    static void ShowQuit();
    static void CloseQuit();
    static void QuitGame();
    static void SetQuitDialog(engine::GameObject* dialog);

    // Host pages and configuration.
    static void OpenPrivacyPolicy();
    static void OpenUserAgree();
    static void OpenMoreGame();
    static std::string GetOppoConfig();
    static std::string GetVivoConfig();
    static void ShowVivoFk();
    static void HideVivoFk();
    static void GetServerConfig();

    void TrackLogMsg(engine::LogLevel type, std::string_view line);

    static void InitStateOnLoad();
    static void Reflect(engine::TypeBuilder<OrboManager>& b);

private:
    static void OnServerConfig(bool result);

    int logListener_ = 0;
    bool inLogListener_ = false;
};

}  // namespace drapa
