/*
 * Composes a status text from the stored push-pack data and shows it on an overlay that starts out
 * transparent. ShowInfoEvent picks the chain and has DealMag run once or repeatedly; DealMag takes
 * its text from MessageOf and reveals the overlay. Where Awake found a release build or CloseDebug
 * set, ShowInfoEvent returns at once and the overlay stays transparent.
 */
#include "debug/push_pack_log.h"

#include <fmt/format.h>

#include "debug/debug_model.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "framework/core/debug_util.h"
#include "network/api_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/shop_records.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

Ref<SmartAILogInfo> instance;

std::string Chain(int shopItemId, int linkIndex) {
  return fmt::format(" {}，当前礼包链index: {}", shopItemId, linkIndex);
}

}  // namespace

Ref<SmartAILogInfo> SmartAILogInfo::Instance() { return instance; }

void SmartAILogInfo::Awake() {
  if (!instance) instance = this;
  canvasGroup = OwnNode().GetOrAdd<CanvasGroup>();
  text = Child<Text>("Text");
  // Read once here, so a later change of CloseDebug does not affect this overlay.
  isRelease = !DebugUtil::kDebugBuild || DebugModel::Instance().CloseDebug;
  canvasGroup->SetAlpha(0);
  canvasGroup->SetBlocksTouches(false);
  if (isRelease) canvasGroup->SetInteractable(false);
  Child<Button>("ButtonClose")->onClick += Bind(this, &SmartAILogInfo::ClearCurTrackingMsg);
}

void SmartAILogInfo::OnDestroy() {
  // Only the registered overlay clears the reference; destroying a later one leaves the first
  // reachable.
  if (instance.Get() == this) instance = {};
}

void SmartAILogInfo::ShowInfoEvent(SmartAIType type, bool updatePerSecond) {
  constexpr float kEverySecond = 1;
  if (isRelease) return;
  // Ends an earlier repeat first, so that a one-time request is not followed by further refreshes.
  CancelCalls();
  curSmartAIType = type;
  if (updatePerSecond) {
    CallRepeating(0, kEverySecond, Bind(this, &SmartAILogInfo::DealMag));
  } else {
    DealMag();
  }
}

void SmartAILogInfo::ClearCurTrackingMsg() {
  CancelCalls();
  curSmartAIType = SmartAIType::None;
}

std::string SmartAILogInfo::MessageOf(SmartAIType type) {
  const StoragePushPackData& packs = StorageManager::GetStorage<StorageHome>()->PushPackData();
  if (type == SmartAIType::None) return "";
  if (type == SmartAIType::WhenNewerPack)
    return "检测到新手特卖。当前shopItemID:" + Chain(packs.NewBeeCurShopItemID(), packs.NewBeeLinkIndex());

  // Any type that gets this far and is not WhenRevive is treated as the energy chain.
  const bool revive = type == SmartAIType::WhenRevive;
  const auto config = AdConfigHandle::Instance().GetGlobalPushPack();
  const int coolDown = config ? (revive ? config->ReviveCd : config->EnergyCd) : 0;
  const int64_t changed = revive ? packs.ReviveCurChangeTime() : packs.EnergyCurChangeTime();
  // The change time is in milliseconds and the cooldown in seconds: 1,000,000 + 600 * 1000 -
  // 1,300,000 leaves 300 seconds. Without a config the cooldown is 0, so a past change gives a
  // negative result.
  const float left =
      static_cast<float>(changed + int64_t{coolDown} * 1000 - APIManager::Instance().GetServerTime()) / 1000;
  if (left < 0) {
    return revive ? "检测到复活礼包，但复活礼包轮换时间已过 或 刚刚购买了礼包（需要再次弹板后刷新信息）"
                  : "检测到体力礼包，但体力礼包轮换时间已过 或 刚刚购买了礼包（需要再次弹板后刷新信息）";
  }
  // The format is chosen at run time, hence fmt::runtime; both variants must take the same two
  // arguments.
  const std::string head = fmt::format(
      fmt::runtime(revive ? "检测到复活礼包。距离复活礼包轮换剩余：{:.0f}秒（总计：{}秒）。当前shopItemID:"
                          : "检测到体力礼包。距离体力礼包轮换剩余：{:.0f}秒（总计：{}秒）。当前shopItemID:"),
      left, coolDown);
  return revive ? head + Chain(packs.ReviveCurShopItemID(), packs.ReviveCurLinkIndex())
                : head + Chain(packs.EnergyCurShopItemID(), packs.EnergyCurLinkIndex());
}

void SmartAILogInfo::DealMag() {
  text->SetText(MessageOf(curSmartAIType));
  canvasGroup->SetAlpha(1);
  canvasGroup->SetInteractable(true);
  canvasGroup->SetBlocksTouches(true);
}

}  // namespace velmora
