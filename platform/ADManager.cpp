// ADManager: callbacks per position, the audio hold and the report.
#include "platform/ADManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/OrboVideoStr.h"

namespace drapa::Orbo {

namespace {
// A broken layout must not turn into an out-of-range conversion.
std::string Pixels(float v) {
    // std::clamp hands NaN back unchanged and the result of lround on it is unspecified, so NaN
    // and infinities are turned into "0" before either runs.
    if (!std::isfinite(v)) return "0";
    // The bound keeps the rounded value inside int. Halves round away from zero: 10.5 becomes "11"
    // and -10.5 becomes "-11".
    v = std::clamp(v, -1e6f, 1e6f);
    return std::to_string(int(std::lround(v)));
}
}  // namespace

// The receiver holds a Ref instead of a bare pointer, so a message that finds the manager gone is
// dropped.
void ADManager::Awake() {
    platform();
    host::HostMessages::SetReceiver("ADManager", "VideoCallBack",
                                    [self = engine::Ref<ADManager>(this)](const std::string& param) {
                                        if (ADManager* m = self.Get()) m->VideoCallBack(param);
                                    });
}

void ADManager::OnDestroy() {
    host::HostMessages::RemoveReceiver("ADManager", "VideoCallBack");
    // The report that would normally release the audio can no longer reach this object, so a hold
    // still open is undone here.
    if (audioHeld_) engine::AudioListener::SetPause(audioWasPaused_);
    audioHeld_ = false;
}

BridgePlatform& ADManager::platform() {
    // Created on first use, so the other methods don't depend on Awake having run.
    if (!platform_) platform_ = BridgePlatform::Create("AD");
    return *platform_;
}

bool ADManager::IsAdReady(const std::string& adName) {
    return platform().CallBool("isAdReady", {adName});
}

void ADManager::OpenAd(const std::string& adName, ADCallback callback) {
    engine::Log::Info("ADManger OpenAd : " + adName);
    if (!IsAdReady(adName)) {
        // Answered before OpenAd returns, with an empty ADParam; the audio is untouched and the
        // host is not asked to open anything.
        if (callback) callback(ADResult::NotReady, ADParam{});
        return;
    }
    if (callback) {
        // Only the first hold saves the earlier state. If A and then B are opened, saving again
        // for B would record the pause made for A, and the game would stay silent after both
        // reports.
        if (!audioHeld_) {
            audioWasPaused_ = engine::AudioListener::pause();
            audioHeld_ = true;
            engine::AudioListener::SetPause(true);
        }
        // Queued before the host is called, so a report arriving during that call already finds
        // its callback.
        callbacks_[adName].push_back(std::move(callback));
    }
    platform().Call("openAd", {adName});
}

void ADManager::StopWaiting(std::map<std::string, engine::Coroutine>& waits, const std::string& adName) {
    if (auto it = waits.find(adName); it != waits.end()) {
        StopCoroutine(it->second);
        // The entry goes too, because its mere presence makes OpenYsAdWhenReady refuse and Update
        // skip the position.
        waits.erase(it);
    }
}

// Cancels the readiness poll, the pending draw and the redraw record, so none of them can bring
// the ad back after closeAd.
void ADManager::CloseAd(const std::string& adName) {
    StopWaiting(waitingNative_, adName);
    StopWaiting(drawing_, adName);
    drawn_.erase(adName);
    platform().Call("closeAd", {adName});
}

void ADManager::OpenYsAd(const engine::ui::RectTransform* rect, const std::string& adName) {
    if (!rect) {
        engine::Log::Warning("OpenYsAd " + adName + ": no rectangle to draw in");
        return;
    }
    // The latest request wins: a draw still pending for this position is replaced, not added to.
    StopWaiting(drawing_, adName);
    engine::Coroutine c = StartCoroutine(DrawAfterLayout(const_cast<engine::ui::RectTransform*>(rect), adName));
    if (c) drawing_[adName] = c;
}

// The parameters are held by value because the coroutine resumes after its caller has returned;
// the Ref also reveals a rectangle destroyed meanwhile.
engine::Routine ADManager::DrawAfterLayout(engine::Ref<engine::ui::RectTransform> rect, std::string adName) {
    co_await engine::WaitForEndOfFrame{};
    drawing_.erase(adName);
    if (engine::ui::RectTransform* r = rect.Get()) Draw(*r, adName);
}

void ADManager::Draw(engine::ui::RectTransform& rect, const std::string& adName) {
    const engine::ui::Rect px = rect.GetScreenRect();
    platform().Call("openYsAd",
                    {Pixels(px.width()), Pixels(px.height()), Pixels(px.min.x), Pixels(px.min.y), adName});
    // Update compares this size with the current one to decide whether the ad must be measured
    // again.
    drawn_[adName] = {engine::Ref<engine::ui::RectTransform>(&rect), engine::ui::Canvas::screenSize()};
}

void ADManager::Update() {
    // A new screen size is laid out later in this frame: measure again after the layout.
    const glm::vec2 screen = engine::ui::Canvas::screenSize();
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        engine::ui::RectTransform* r = it->second.rect.Get();
        if (!r) {
            it = drawn_.erase(it);
            continue;
        }
        const std::string name = it->first;
        ++it;
        // An entry in drawing_ may be a newer request for another rectangle; calling OpenYsAd here
        // would replace it with the old one.
        if (drawn_.at(name).screen != screen && !drawing_.count(name)) OpenYsAd(r, name);
    }
}

void ADManager::OpenYsAdWhenReady(const engine::ui::RectTransform* rect, const std::string& adName) {
    if (waitingNative_.count(adName)) {
        engine::Log::Warning("Don't open same positionName repeated!");
        return;
    }
    if (IsAdReady(adName)) {
        OpenYsAd(rect, adName);
        return;
    }
    // Unlike OpenYsAd, a repeated request during the wait is refused, so the first rectangle is
    // kept.
    engine::Coroutine c = StartCoroutine(WaitAndOpenYsAd(const_cast<engine::ui::RectTransform*>(rect), adName));
    if (c) waitingNative_[adName] = c;
}

engine::Routine ADManager::WaitAndOpenYsAd(engine::Ref<engine::ui::RectTransform> rect, std::string adName) {
    // Real time: the quit dialog freezes game time, and the native ad still loads behind it.
    while (true) {
        // Waits before asking, since the caller has just been told no. An ad ready after 2.3
        // seconds is noticed at about 3.
        co_await engine::WaitForSecondsRealtime{kReadyPollSeconds};
        if (IsAdReady(adName)) break;
    }
    // Cleared first, so the position can be requested again; from here CloseAd cancels through
    // drawing_.
    waitingNative_.erase(adName);
    OpenYsAd(rect.Get(), adName);
}

bool ADManager::IsAdBeOpenInLevel(const std::string& adName, int level) {
    return platform().CallBool("isAdBeOpenInLevel", {adName, std::to_string(level)});
}

size_t ADManager::PendingCallbacks(const std::string& adName) const {
    auto it = callbacks_.find(adName);
    return it == callbacks_.end() ? 0 : it->second.size();
}

void ADManager::VideoCallBack(const std::string& param) {
    // The whole report goes to the log only when it is of a sane size.
    engine::Log::Info("adlog param = " + (param.size() <= ADParam::kMaxReportBytes
                                              ? param
                                              : param.substr(0, 64) + "... (" + std::to_string(param.size()) +
                                                    " bytes)"));
    std::string error;
    const std::optional<ADParam> p = ADParam::Parse(param, &error);
    if (!p) {
        engine::Log::Error("ad report ignored: " + error);
        return;
    }
    if (!OrboVideoStr::IsPosition(p->GetPositionName())) {
        engine::Log::Error("ad report ignored: unknown position '" + p->GetPositionName().substr(0, 64) + "'");
        return;
    }
    auto it = callbacks_.find(p->GetPositionName());
    // Nobody is waiting, as when the ad was opened without a callback.
    if (it == callbacks_.end()) return;
    // List and entry are detached before any callback runs, so a callback may open the same
    // position again; it then joins a fresh list and waits for the next report.
    std::vector<ADCallback> waiting = std::move(it->second);
    callbacks_.erase(it);
    // With A and B both waiting, A's report leaves the audio paused and B's restores it. Doing
    // this before the callbacks lets one that opens another ad start a new hold.
    if (audioHeld_ && callbacks_.empty()) {
        engine::AudioListener::SetPause(audioWasPaused_);
        audioHeld_ = false;
    }
    for (const ADCallback& cb : waiting)
        cb(ADResult(p->GetResult()), *p);
}

}  // namespace drapa::Orbo
