/*
 * Shows test builds how the game is running: frame rate, player and device ids, ad state, build
 * age and network state, each written into text nodes of a plate. ShowFPS and ShowNetwork look up
 * their texts in Awake, then refresh them every frame or on a timer by reading the managers and
 * storages afresh. FpsButtonController reaches ShowFPS only through DebugModel, whose CloseFPS
 * flag it flips and whose id lines ShowFPS switches to match. In a release configuration ShowFPS
 * stops early in both Awake and Update, and ShowNetwork switches its node off.
 */
#include "debug/info_overlays.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "account/login/account_manager.h"
#include "debug/commands/debug_cmd_execute.h"
#include "debug/debug_model.h"
#include "engine/assets/assets.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "engine/core/files.h"
#include "engine/data/enum_names.h"
#include "engine/data/preferences.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/settings/configuration_controller.h"
#include "framework/utils/utils.h"
#include "network/api_manager.h"
#include "network/remote/changeable_config.h"
#include "sdk/ads/ad_logic_manager.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "sdk/plugins/core/native_bridge.h"
#include "shop/iap/iap_manager.h"
#include "storage/records/ad_records.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

bool IsRelease() { return ConfigurationController::Instance().IsRelease(); }

// Gives 0 while the common storage cannot be found, so the overlays can print an id at any moment.
uint64_t PlayerId() {
  const StorageCommon* common = StorageManager::FindStorage<StorageCommon>();
  return common ? common->PlayerId() : 0;
}

}  // namespace

std::optional<std::string> BuildTimestamp::Read() {
  const auto text = Files::TryRead(Assets::ContentFolder() / kFile);
  if (!text) return std::nullopt;
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object. One
  // check therefore covers broken text, a wrong root and a missing or non-string stamp, and all of
  // them read as no stamp.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object() || !json.contains("timestamp") || !json["timestamp"].is_string()) return std::nullopt;
  return json["timestamp"].get<std::string>();
}

std::optional<BuildTimestamp::Age> BuildTimestamp::AgeOf(std::string_view stamp, DateTime now) {
  const auto parsed = DateTime::TryParseExact(stamp, "MMdd/HH:mm");
  if (!parsed) return std::nullopt;
  // The stamp has no year. A build is never made after the moment it runs, so a stamp later in the year than now, as
  // a December build seen in January, was made the year before.
  const auto builtIn = [&](int year) {
    // The stamp's day may not exist in the year tried: 29 February falls back to the 28th in a
    // common year, so a valid date is built.
    const int day = std::min(parsed->Day(), DateTime::DaysInMonth(year, parsed->Month()));
    return DateTime(year, parsed->Month(), day, parsed->Hour(), parsed->Minute(), 0);
  };
  DateTime built = builtIn(now.Year());
  // With a stamp of "1231/23:50" read on 1 January at 00:10:00, this year's date lies ahead of
  // now. The previous year is taken instead, and the age comes out as 20 minutes rather than a
  // negative span.
  if (built > now) built = builtIn(now.Year() - 1);
  const TimeSpan span = now - built;

  Age age;
  // The largest unit that has reached one is shown with the next smaller one, and the rest is
  // dropped: 26 hours and 30 minutes give "1天2小时前的包". The branches must run from days down, since
  // a long span passes the later tests too.
  if (span.TotalDays() >= 1) {
    age.text = fmt::format("{}天{}小时前的包", span.Days(), span.Hours());
  } else if (span.TotalHours() >= 1) {
    age.text = fmt::format("{}小时{}分前的包", static_cast<int>(span.TotalHours()), span.Minutes());
  } else if (span.TotalMinutes() >= 1) {
    age.text = fmt::format("{}分{}秒前的包", static_cast<int>(span.TotalMinutes()), span.Seconds());
  } else {
    age.text = fmt::format("{}秒前的包", static_cast<int64_t>(span.TotalSeconds()));
  }
  // The upper bounds are exclusive: 59 minutes is green, exactly one hour is yellow, exactly three
  // is orange, and six or more is red.
  if (span.TotalHours() < 1) {
    age.color = {0, 1, 0, 1};
  } else if (span.TotalHours() < 3) {
    age.color = {1, 0.92156863f, 0.015686275f, 1};
  } else if (span.TotalHours() < 6) {
    age.color = {1, 0.65f, 0, 1};
  } else {
    age.color = {1, 0, 0, 1};
  }
  return age;
}

void FpsButtonController::Start() {
  OwnNode().Require<Button>()->onClick += Bind(this, &FpsButtonController::OnClick);
  // The saved number is the opposite of the flag: 0 means closed and 1 means open, as OnClick
  // writes it. A missing key is tested first, so that a player who never pressed the button keeps
  // the model's own value.
  if (Preferences::HasKey(CloseFPSSaveKey) && Preferences::GetInt(CloseFPSSaveKey) == 0)
    DebugModel::Instance().CloseFPS = true;
  OwnNode().SetActive(DebugUtil::kDebugBuild && !DebugModel::Instance().CloseDebug);
}

void FpsButtonController::OnClick() {
  DebugModel& model = DebugModel::Instance();
  model.CloseFPS = !model.CloseFPS;
  Preferences::SetInt(CloseFPSSaveKey, model.CloseFPS ? 0 : 1);
}

void ShowFPS::Awake() {
  const auto text = [this](std::string_view path) { return Child<Text>(path); };
  mFpsText = text("FpsText");
  timeSpanText = text("TimeSpanText");
  packOldTime = text("PackOldTime");
  uIDText = text("UidText");
  bigUserGroupText = text("BigUserGroupText");
  smallUserGroupText = text("SmallUserGroupText");
  adInfoText = text("AdInfoText");
  DebugInfoRoot = Child("DebugInfoRoot");
  mAndroidIDText = text("DebugInfoRoot/AndroidIDText");
  mDeviceIDText = text("DebugInfoRoot/DeviceIDText");
  // The two id texts are hidden and the method ends here, so in a release no id is put into them
  // and no build age timer is started.
  if (IsRelease()) {
    mAndroidIDText->OwnNode().SetActive(false);
    mDeviceIDText->OwnNode().SetActive(false);
    return;
  }
  constexpr float kBuildAgeSeconds = 5;
  mAndroidIDText->SetText(fmt::format("ANDROID_ID:{}\nPlayerId:{} === Uid:{}", TarnwellNativeBridge::getAndroidID(),
                                      PlayerId(), CommonUtils::PlayerIdToString(PlayerId())));
  mDeviceIDText->SetText("DEVICEID:" + TarnwellNativeBridge::getDeivceId());
  const auto stamp = BuildTimestamp::Read();
  packOldTime->SetText(stamp ? "构建于:" + *stamp : "构建时间错误");
  // The first run comes after five seconds, so the age text keeps its laid out content until then,
  // while the stamp itself is already shown.
  CallRepeating(kBuildAgeSeconds, kBuildAgeSeconds, Bind(this, &ShowFPS::UpdateBuildAge));
}

void ShowFPS::UpdateBuildAge() {
  const auto stamp = BuildTimestamp::Read();
  if (!stamp) return;
  const auto age = BuildTimestamp::AgeOf(*stamp, DateTime::Now());
  if (!age) return;
  timeSpanText->SetText(age->text);
  timeSpanText->SetColor(age->color);
}

void ShowFPS::Update() {
  if (IsRelease()) return;
  mTime += Time::DeltaTime();
  ++mFrameCount;
  // The rate is an average over a little more than one second. The starting values, 30 frames in 1
  // second, make the first update print at once: with a frame of 0.02 seconds it shows 31 / 1.02,
  // which is "fps:30". The later figures come from counted frames alone.
  if (mTime > fpsMeasuringDelta) {
    mFps = static_cast<float>(mFrameCount) / mTime;
    mFpsText->SetText(fmt::format("fps:{:.0f}", mFps));
    mFrameCount = 0;
    mTime = 0;
  }
  const DebugModel& model = DebugModel::Instance();
  const bool idLines = !model.CloseDebug && !model.CloseFPS;
  // The node is switched only when its state differs, as this runs every frame. Closing either the
  // debug tools or the frame rate hides the id lines; the rate text above is still refreshed.
  if (DebugInfoRoot->ActiveSelf() != idLines) DebugInfoRoot->SetActive(idLines);
  uIDText->SetText(std::to_string(PlayerId()));
  const StorageAdData& ads = StorageManager::GetStorage<StorageHome>()->AdData();
  bigUserGroupText->SetText(fmt::format("group:{}", ads.UserGroup()));
  smallUserGroupText->SetText(fmt::format("subGroup:{}", ads.SubUserGroup()));
  const Nexlet::AdsManager& adsManager = Nexlet::AdsManager::Instance();
  adInfoText->SetText(
      fmt::format("奖励视频: {}\n插屏广告情况: {}", adsManager.RewardVideoStatus(), adsManager.InterstitialStatus()));
}

void ShowNetwork::Awake() {
  mNetworkText = Child<Text>("NetworkText");
  if (IsRelease()) OwnNode().SetActive(false);
}

void ShowNetwork::Start() {
  // The text stays where the plate lays it out: every portrait screen counts as wide, and a step right would take it
  // off the plate.
  constexpr float kRefreshSeconds = 1;
  // Nothing else asks for the lines: they are read again every second.
  updateUI();
  CallRepeating(kRefreshSeconds, kRefreshSeconds, Bind(this, &ShowNetwork::updateUI));
}

void ShowNetwork::updateUI() {
  const StorageManager& profile = StorageManager::Instance();
  const Nexlet::AdsManager& ads = Nexlet::AdsManager::Instance();
  // The purchases may not exist yet, so the pointer is checked below and the line stays empty
  // until they do.
  const IAPManager* purchases = IAPManager::Current();
  std::string text;
  const auto line = [&text](std::string_view label, const auto& value) { text += fmt::format("{}{}\n", label, value); };
  line("PLAYERID: ", PlayerId());
  line("NETWORK: ", APIManager::Instance().HasNetwork() ? "True" : "False");
  line("LOGIN: ", EnumName(AccountManager::Instance().Status()));
  line("LOCAL_VER: ", profile.LocalVersion());
  line("REMOTE_ACK: ", profile.RemoteVersionACK());
  line("REMOTE_LOCAL: ", profile.RemoteVersionSYN());
  line("已拥有商品: ", purchases ? purchases->GetOwnedProductsFormatString() : "");
  line("奖励视频: ", ads.RewardVideoStatus());
  line("插屏广告情况: ", ads.InterstitialStatus());
  line("广告位曝光次数: ", AdLogicManager::Instance().ValidShouleTotalCnt);
  line("versionName: ", TarnwellNativeBridge::GetVersionName());
  line("versionCode: ", TarnwellNativeBridge::GetVersionCode());
  line("group: ", ChangeableConfig::Instance().GetRemoteStringValue("group").value_or(""));
  mNetworkText->SetText(text);
}

void GivesWayToTesterWindows::Update() {
  const UIManager& manager = UIManager::Instance();
  const bool covered =
      std::ranges::any_of(windows, [&](const std::string& path) { return manager.GetOpenedWindowByPath(path); });
  // The plate is hidden by its alpha and not by switching the node off, so this component goes on
  // looking and can bring the plate back. Touches must be let through as well, since a plate with
  // alpha 0 could still catch them.
  const Ref<CanvasGroup> plate = OwnNode().GetOrAdd<CanvasGroup>();
  plate->SetAlpha(covered ? 0 : 1);
  plate->SetBlocksTouches(!covered);
}

}  // namespace velmora
