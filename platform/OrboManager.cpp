// OrboManager: the glue's operations.
#include "platform/OrboManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIFloatText.h"
#include "platform/ADManager.h"
#include "platform/CoreManager.h"
#include "platform/OrboChannel.h"
#include "platform/OrboEvent.h"
#include "platform/OrboGameEvent.h"
#include "platform/OrboVideoStr.h"
#include "platform/PayManager.h"
#include "platform/TjManager.h"
#include "platform/host/GameAnalytics.h"

namespace drapa {

namespace {
// The first OrboManager to wake. It is null before that Awake and after that object's OnDestroy,
// so each static operation that needs the scene object checks Instance() for null.
engine::Ref<OrboManager> g_instance;
// Kept apart from quitObj so a screen can hand over its dialog even when no OrboManager exists.
engine::Ref<engine::GameObject> g_quitDialog;

// Accepts null because the editor fields may be unset; callers pass them straight in.
void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
engine::GameObject* ObjectOf(const engine::Ref<engine::ui::RectTransform>& r) {
    return r ? r->gameObject() : nullptr;
}
// A dialog given through SetQuitDialog wins over the scene's quitObj. Null means neither is there,
// and ShowQuit then refuses to open.
engine::GameObject* QuitDialog() {
    if (engine::GameObject* go = g_quitDialog.Get()) return go;
    OrboManager* m = OrboManager::Instance();
    return m ? m->quitObj.Get() : nullptr;
}
}  // namespace

OrboManager* OrboManager::Instance() {
    // Registered on the access path, so any use of the instance also arranges for the class-wide
    // state to be reset.
    RegisterSingletonReset<OrboManager>(&InitStateOnLoad);
    return g_instance.Get();
}

// These values are static and outlive the scene object, so each one has to be put back by hand. A
// new static flag for the run needs a line here too. The game-wide notices are cleared along with
// them.
void OrboManager::InitStateOnLoad() {
    g_instance.Reset();
    g_quitDialog.Reset();
    gameTime = 0;
    reportInMain = false;
    showBanner = false;
    showQuitGame = false;
    adTimer = kDefaultAdTimer;
    IsGameParamInfoGot = false;
    FightToMianView = false;
    pushLimitArr.clear();
    OrboGameEvent::Reset();
}

void OrboManager::Reflect(engine::TypeBuilder<OrboManager>& b) {
    b.Field("pushItem", &OrboManager::pushItem)
        .Field("load_msg", &OrboManager::load_msg)
        .Field("quitObj", &OrboManager::quitObj)
        .Field("vivoFkObj", &OrboManager::vivoFkObj)
        .Field("vivoEmail", &OrboManager::vivoEmail)
        .Field("floatText", &OrboManager::floatText)
        .Field("Banner", &OrboManager::Banner);
}

void OrboManager::Awake() {
    // The first object to wake keeps the role; a later one does not replace it.
    if (!Instance()) g_instance = this;
    engine::DontDestroyOnLoad(gameObject());
    SetActive(ObjectOf(pushItem), false);
    SetActive(ObjectOf(load_msg), false);
    SetActive(quitObj.Get(), false);
    SetActive(vivoFkObj.Get(), false);
    SetActive(Banner.Get(), false);
    engine::Log::Info("GA>>>初始化");
    // Comes before the log listener is added, because the listener forwards errors to
    // GameAnalytics.
    host::GameAnalytics::Initialize();
    logListener_ = engine::Log::AddListener(
        [self = engine::Ref<OrboManager>(this)](engine::LogLevel level, std::string_view line) {
            if (OrboManager* m = self.Get()) m->TrackLogMsg(level, line);
        });
    SendEvent(OrboEvent::app_loading_show);
}

void OrboManager::OnDestroy() {
    engine::Log::RemoveListener(logListener_);
    // Only the object that holds the role clears it, so destroying another copy leaves the
    // instance in place.
    if (g_instance.Get() == this) g_instance.Reset();
}

void OrboManager::Update() {
    engine::InputSystem* input = engine::InputSystem::GetMain();
    if (input && input->WasBackPressed()) OnBackKey();
}

// --- ads ---

bool OrboManager::IsADReady(const std::string& adName, bool videoAd) {
    // Answers before the ad manager is consulted, so a review build sends no ad_video_ready event.
    if (OrboChannel::IsPingCe()) return true;
    Orbo::ADManager* ad = Orbo::ADManager::Instance();
    const bool ready = ad && ad->IsAdReady(adName);
    // Sent on each ready answer for a video position, not once per run; polling this method with
    // videoAd true repeats the event.
    if (ready && videoAd) SendEvent(OrboEvent::ad_video_ready, {{"ad_pos", adName}});
    return ready;
}

// There are three ways out: granted at once in a review build, refused with a message when the
// position is not ready, or decided later by the result handed to OpenAd. Only the first and last
// run onComplete, so a caller must not leave its screen waiting on the callback.
void OrboManager::ShowRewardVideo(const std::string& adName, std::function<void(bool)> onComplete) {
    if (OrboChannel::IsPingCe()) {
        OnRewardVideoResult.Fire(adName, true);
        if (onComplete) onComplete(true);
        return;
    }
    Orbo::ADManager* ad = Orbo::ADManager::Instance();
    if (!ad || !ad->IsAdReady(adName)) {
        ShowFloatText(kNoVideo);
        OnRewardVideoResult.Fire(adName, false);
        return;
    }
    // The result may arrive after this method has returned, so the closure owns its own copy of
    // adName and takes over onComplete.
    ad->OpenAd(adName, [adName, onComplete = std::move(onComplete)](Orbo::ADResult result, const Orbo::ADParam&) {
        if (result == Orbo::ADResult::Success) {
            OnRewardVideoResult.Fire(adName, true);
            if (onComplete) onComplete(true);
            return;
        }
        // Any result other than Success lands here and counts as not granted.
        OnRewardVideoResult.Fire(adName, false);
        if (onComplete) onComplete(false);
        ShowFloatText(kVideoFailed);
    });
}

void OrboManager::ShowAD(const std::string& adName) {
    // No readiness check and no outcome for the caller: the result is only logged.
    if (Orbo::ADManager* ad = Orbo::ADManager::Instance())
        ad->OpenAd(adName, [](Orbo::ADResult, const Orbo::ADParam&) { engine::Log::Info("插屏回调"); });
}

bool OrboManager::IsAdBeOpenInLevel(const std::string& adName, int level) {
    Orbo::ADManager* ad = Orbo::ADManager::Instance();
    return ad && ad->IsAdBeOpenInLevel(adName, level);
}

void OrboManager::ShowBanner() {
    if (showBanner) return;
    // The placeholder stands in for the banner in the editor only; the host draws the real one.
    if (Orbo::ADManager* ad = Orbo::ADManager::Instance()) ad->OpenAd(OrboVideoStr::banner);
    // Records that the banner was asked for, even when no ADManager was there to take the request.
    // Until HideBanner clears it, further calls do nothing.
    showBanner = true;
    engine::Log::Info("展示Banner");
}

void OrboManager::HideBanner() {
    if (!showBanner) return;
    if (OrboManager* m = Instance()) SetActive(m->Banner.Get(), false);
    if (Orbo::ADManager* ad = Orbo::ADManager::Instance()) ad->CloseAd(OrboVideoStr::banner);
    showBanner = false;
}

void OrboManager::ShowNativeAd() {
    OrboManager* m = Instance();
    engine::ui::RectTransform* rect = m ? m->load_msg.Get() : nullptr;
    // The rectangle is activated before it is handed to the ad manager. Without a scene object
    // rect is null and the ad is still requested.
    if (rect) rect->gameObject()->SetActive(true);
    if (Orbo::ADManager* ad = Orbo::ADManager::Instance()) ad->OpenYsAd(rect, OrboVideoStr::load_msg);
}

void OrboManager::HideNativeAd() {
    if (OrboManager* m = Instance()) SetActive(ObjectOf(m->load_msg), false);
    if (Orbo::ADManager* ad = Orbo::ADManager::Instance()) ad->CloseAd(OrboVideoStr::load_msg);
}

// --- the push ad ---

void OrboManager::SetPushItem(bool show) {
    const bool visible = show && !OrboChannel::IsPingCe();
    OrboManager* m = Instance();
    engine::ui::RectTransform* rect = m ? m->pushItem.Get() : nullptr;
    if (rect) rect->gameObject()->SetActive(visible);
    Orbo::ADManager* ad = Orbo::ADManager::Instance();
    if (!ad) return;
    if (visible) {
        ad->OpenYsAdWhenReady(rect, OrboVideoStr::mini_video);
    } else {
        ad->CloseAd(OrboVideoStr::mini_video);
    }
}

void OrboManager::AddPushLimit(OrboPushItemLimit* item) {
    // One entry is added per call and LessAndCheckPush erases one per call, so the two must stay
    // paired, as OnEnable and OnDisable of the limit do. The pointers are only compared, not
    // dereferenced.
    pushLimitArr.push_back(item);
}

void OrboManager::LessAndCheckPush(OrboPushItemLimit* item) {
    auto it = std::find(pushLimitArr.begin(), pushLimitArr.end(), item);
    // An item that is not in the list is ignored, but the check below still runs.
    if (it != pushLimitArr.end()) pushLimitArr.erase(it);
    CheckCanShowPush();
}

// Doesn't show the ad itself: with no veto left it fires checkPush and leaves the showing to the
// listeners. With two popups open, closing the first returns false and closing the second fires.
// The result is true even when nobody listens.
bool OrboManager::CheckCanShowPush() {
    if (!pushLimitArr.empty()) return false;
    if (OrboGameEvent::checkPush.Count() > 0) OrboGameEvent::checkPush.Fire();
    return true;
}

void OrboManager::CheckAndShowPush() {
    if (pushLimitArr.empty()) SetPushItem(true);
}

void OrboManager::ShowFloatText(const std::string& txt, const std::string& img) {
    OrboManager* m = Instance();
    UIFloatText* ft = m ? m->floatText.Get() : nullptr;
    // Used when the field is unset or there is no instance. The search needs a current world, and
    // its result is not stored, so it runs again on the next call.
    if (!ft && engine::World::CurrentOrNull()) ft = engine::FindObjectOfType<UIFloatText>();
    if (!ft) {
        engine::Log::Warning("floating text without a widget: " + txt);
        return;
    }
    ft->ShowFloatTxt(txt, img);
}

// --- analytics ---

void OrboManager::SendEvent(const std::string& name) {
    // Without a TjManager the event is dropped, not queued.
    if (Orbo::TjManager* tj = Orbo::TjManager::Instance()) tj->TJCustomEvent(name);
}

void OrboManager::SendEvent(const std::string& name, const std::map<std::string, std::string>& attributes) {
    if (Orbo::TjManager* tj = Orbo::TjManager::Instance()) tj->TJCustomEvent(name, attributes);
}

void OrboManager::TrackGameStart(const std::string& lv) {
    FightToMianView = true;
    // Start time in whole seconds, read back by TrackGameEnd.
    gameTime = int(std::floor(engine::Time::time()));
    SendEvent(OrboEvent::self_Start, {{"level", lv}, {"start", "1"}});
    if (Orbo::TjManager* tj = Orbo::TjManager::Instance()) tj->StartLevel(lv);
}

void OrboManager::TrackGameEnd(bool success, const std::string& lv) {
    // A level started at 12.7 s stores 12; ending at 75.2 s gives 63.2, reported as 63. The clamp
    // turns a negative span into 0 and a 900-second one into 500.
    const int played = int(std::floor(engine::Time::time() - float(gameTime)));
    const int t = std::clamp(played, 0, kMaxTrackedSeconds);
    // The result attribute is "0" for a win and "1" for a loss.
    SendEvent(OrboEvent::self_InGame, {{"level", lv}, {"time", std::to_string(t)}, {"result", success ? "0" : "1"}});
    Orbo::TjManager* tj = Orbo::TjManager::Instance();
    if (!tj) return;
    if (success) {
        tj->FinishLevel(lv, "");
    } else {
        tj->FailLevel(lv, "");
    }
}

void OrboManager::ReportHomeShown() {
    if (reportInMain) return;
    reportInMain = true;
    SendEvent(OrboEvent::app_home_show);
}

// --- the back key and the quit dialog ---

void OrboManager::OnBackKey() {
    // The order matters: the screens may use the key first, then nothing happens until the home
    // screen was reported, then the host's own exit dialog is preferred over the game's.
    if (backKeyTaken && backKeyTaken()) return;
    if (!reportInMain) return;
    Orbo::PayManager* pay = Orbo::PayManager::Instance();
    if (pay && pay->IsSupportExit()) {
        pay->OpenExitGame();
    } else {
        ShowQuit();
    }
}

void OrboManager::ShowQuit() {
    // A second back key while the dialog is open must not request the ads again.
    if (showQuitGame) return;
    // Time stops only behind a dialog that can start it again.
    if (!QuitDialog()) {
        engine::Log::Warning("back key: no quit dialog in the scene; the game goes on");
        return;
    }
    SetPushItem(false);
    ShowNativeAd();
    ShowAD(OrboVideoStr::exit_game);
    showQuitGame = true;
    engine::Time::SetTimeScale(0.0f);
    SetActive(QuitDialog(), true);
}

// Undoes ShowQuit. Clearing showQuitGame lets the next back key open the dialog again, and the
// flag and the time scale are restored even if the dialog object is gone.
void OrboManager::CloseQuit() {
    SetActive(QuitDialog(), false);
    showQuitGame = false;
    HideNativeAd();
    engine::Time::SetTimeScale(1.0f);
}

void OrboManager::QuitGame() {
    // Restored before the quit request, so time is not left stopped if the process keeps running.
    engine::Time::SetTimeScale(1.0f);
    engine::Application::Quit();
}

void OrboManager::SetQuitDialog(engine::GameObject* dialog) {
    // Needed here as well as in Instance(), since a screen may set its dialog before anything asks
    // for the instance, and the reset must clear g_quitDialog.
    RegisterSingletonReset<OrboManager>(&InitStateOnLoad);
    g_quitDialog = dialog;
    // A dialog handed over while the quit state is on keeps its current visibility; otherwise it
    // starts hidden.
    if (dialog && !showQuitGame) dialog->SetActive(false);
}

// --- pages and configuration ---

void OrboManager::OpenPrivacyPolicy() {
    if (Orbo::CoreManager* core = Orbo::CoreManager::Instance()) core->OpenPrivacyPolicy();
}

void OrboManager::OpenUserAgree() {
    if (Orbo::CoreManager* core = Orbo::CoreManager::Instance()) core->OpenUserAgreementByWeb();
}

void OrboManager::OpenMoreGame() {
    if (Orbo::PayManager* pay = Orbo::PayManager::Instance()) pay->OpenMoreGame();
}

std::string OrboManager::GetOppoConfig() {
    Orbo::CoreManager* core = Orbo::CoreManager::Instance();
    return core ? core->getGameConfigXmlByKey("serve") : std::string();
}

std::string OrboManager::GetVivoConfig() {
    return GetOppoConfig();
}

void OrboManager::ShowVivoFk() {
    OrboManager* m = Instance();
    if (!m) return;
    // The text is filled in before the panel is shown. Without a CoreManager it is empty.
    if (engine::ui::Text* t = m->vivoEmail.Get()) t->text = GetVivoConfig();
    SetActive(m->vivoFkObj.Get(), true);
}

void OrboManager::HideVivoFk() {
    if (OrboManager* m = Instance()) SetActive(m->vivoFkObj.Get(), false);
}

void OrboManager::GetServerConfig() {
    // Only a successful answer sets this flag, so after a failed one the next call asks again.
    if (IsGameParamInfoGot) return;
    Orbo::CoreManager* core = Orbo::CoreManager::Instance();
    if (!core) return;
    // Set before the request, so a result delivered during InitGameConfig still reaches the
    // handler.
    core->getGameConfigCallFun = &OrboManager::OnServerConfig;
    core->InitGameConfig(true);
}

void OrboManager::OnServerConfig(bool result) {
    Orbo::CoreManager* core = Orbo::CoreManager::Instance();
    const std::string jg = core ? core->GetConfigValue("jg") : std::string();
    engine::Log::Info(std::string("GetGameParamInfo,result: ") + (result ? "True" : "False") + ",jg:" + jg);
    if (!result) return;
    // Set before the number is parsed: a malformed value counts as received and is not fetched
    // again.
    IsGameParamInfoGot = true;
    int value = 0;
    auto [end, ec] = std::from_chars(jg.data(), jg.data() + jg.size(), value);
    // The whole text must be one integer. "60" gives 60, while "60s" stops before the s, and an
    // empty text or a leading space fails; those fall back to kDefaultAdTimer, 90.
    if (jg.empty() || ec != std::errc() || end != jg.data() + jg.size()) {
        adTimer = kDefaultAdTimer;
        engine::Log::Error(kBadServerConfig);
        return;
    }
    adTimer = value;
}

// --- the log listener ---

void OrboManager::TrackLogMsg(engine::LogLevel type, std::string_view line) {
    // Only error lines are forwarded, so the warnings and notices logged by this class are not
    // sent.
    if (type != engine::LogLevel::Error || inLogListener_) return;
    // Sending may itself log; that line must not come back here.
    inLogListener_ = true;
    // The engine logs exceptions as errors that name them.
    const bool exception = line.find("exception") != std::string_view::npos ||
                           line.find("Exception") != std::string_view::npos;
    host::GameAnalytics::NewDesignEvent(exception ? "Exception" : "Error", std::string(line));
    inLogListener_ = false;
}

}  // namespace drapa
