// ADManager: the bridge's ad side. Asks the host whether a position is loaded, opens and closes
// ads, draws native ads inside screen rectangles, and turns the host's seven-field report into the
// waiting callback of that position (callbacks waiting on one position are all answered by its
// next report). Game audio is paused while a reported ad plays and restored by the report. A
// native ad on screen is drawn again where its rectangle went when the screen changes size (a
// window resized or a phone turned).
// Depends on PersistentSingleton, BridgePlatform, ADParam, engine/ui/RectTransform.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "platform/ADParam.h"
#include "platform/BridgePlatform.h"
#include "platform/PersistentSingleton.h"

namespace drapa::Orbo {

using ADCallback = std::function<void(ADResult result, const ADParam& param)>;

class ADManager : public PersistentSingleton<ADManager> {
public:
    static constexpr const char* kTypeName = "ADManager";
    static constexpr float kReadyPollSeconds = 1.0f;
    static void Reflect(engine::TypeBuilder<ADManager>&) {}

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool IsAdReady(const std::string& adName);
    void OpenAd(const std::string& adName, ADCallback callback = {});
    void CloseAd(const std::string& adName);
    // The rectangle is measured after this frame's layout, so a panel shown this frame is drawn
    // where it ends up; the host is asked at the end of the frame.
    void OpenYsAd(const engine::ui::RectTransform* rect, const std::string& adName);
    void OpenYsAdWhenReady(const engine::ui::RectTransform* rect, const std::string& adName);
    bool IsAdBeOpenInLevel(const std::string& adName, int level);

    // The host's report; also reached as the host message "ADManager.VideoCallBack".
    void VideoCallBack(const std::string& param);

    size_t PendingCallbacks(const std::string& adName) const;
    bool IsWaitingForReady(const std::string& adName) const { return waitingNative_.count(adName) > 0; }

private:
    BridgePlatform& platform();
    engine::Routine WaitAndOpenYsAd(engine::Ref<engine::ui::RectTransform> rect, std::string adName);
    engine::Routine DrawAfterLayout(engine::Ref<engine::ui::RectTransform> rect, std::string adName);
    void StopWaiting(std::map<std::string, engine::Coroutine>& waits, const std::string& adName);

    std::unique_ptr<BridgePlatform> platform_;
    std::map<std::string, std::vector<ADCallback>> callbacks_;
    std::map<std::string, engine::Coroutine> waitingNative_;
    std::map<std::string, engine::Coroutine> drawing_;
    // Native ads the host was asked to draw, with the screen size they were measured for.
    struct DrawnAd {
        engine::Ref<engine::ui::RectTransform> rect;
        glm::vec2 screen{0.0f};
    };
    std::map<std::string, DrawnAd> drawn_;
    void Draw(engine::ui::RectTransform& rect, const std::string& adName);
    // Whether the game's audio was paused before the first waiting ad paused it.
    bool audioWasPaused_ = false;
    bool audioHeld_ = false;
};

}  // namespace drapa::Orbo
