/*
 * Gathers the screw mode's small helpers for spending, pictures, drawing order, time text and
 * banner room. A spend checks the wallet and either reports success or opens a window for the
 * shortfall. Pictures given by id go through the resource table to a path, which names either a
 * single sprite or an atlas and its sprite. Most helpers keep no state of their own and work
 * through the game's shared managers, so those have to be up before the calls that use them.
 */
#include "modes/screw/core/utils/client_utils.h"

#include <cmath>
#include <exception>

#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "sdk/ads/ad_logic_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/ads/banner_room.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts::ClientUtils {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;

// The window that a shortfall opens, if any; a shortfall of screw coins may go to the gift offer instead.
void OpenShortfallWindow(ResourceId resource, ConsumeSource source) {
  // The choice depends on the resource first, and the source matters only for screw coins. A
  // resource without a case opens nothing, and its caller learns of the shortfall through onFail
  // alone.
  UIManager& windows = UIManager::Instance();
  switch (resource) {
    case ResourceId::AddEmptyHole:
    case ResourceId::Hammer:
    case ResourceId::AddCanPlaceScrewBox:
      windows.OpenWindow(SMUINameConst::UIPop_BuyItem, {ItemPurchaseView{ToInt(resource)}});
      return;
    case ResourceId::SMKey: windows.OpenWindow(SMUINameConst::UIShop); return;
    case ResourceId::SMEnergy: windows.OpenWindow(SMUINameConst::UIBuyEnergy); return;
    case ResourceId::SMCoin: {
      // The offer is asked only for a known source and only once its callback is set. When it
      // answers true it has taken over, and the shop stays closed so that two windows do not open
      // at once.
      const bool offered = source != ConsumeSource::Other && showThreeGiftPack && showThreeGiftPack(source);
      if (!offered) windows.OpenWindow(SMUINameConst::UIShop);
      return;
    }
    default: return;
  }
}

// Gives a list in both cases so that callers can loop without a null check; without children it
// holds one component or none.
template <class Component>
std::vector<Ref<Component>> OnOrBelow(Node& node, bool includeChild) {
  if (includeChild) return node.GetAllInChildren<Component>(/*includeInactive=*/true);
  const Ref<Component> own = node.Get<Component>();
  return own ? std::vector<Ref<Component>>{own} : std::vector<Ref<Component>>{};
}

}  // namespace

void ConsumeResource(ResourceId resourceType, int count, Action<bool> onSuccess, Action<> onFail,
                     bool immediatelConsume, const ItemChangeReasonArgs& reason, ConsumeSource checkSourceType) {
  // Comes before the balance check, so unlimited energy succeeds even with an empty wallet.
  if (resourceType == ResourceId::SMEnergy && EnergyModel::Instance().IsEnergyUnlimited()) {
    if (onSuccess) onSuccess(immediatelConsume);
    return;
  }
  UserData& wallet = UserData::Instance();
  // Having exactly count is enough. With the flag false nothing is taken or set aside, so the
  // balance may have changed by the time the caller really spends.
  if (wallet.GetRes(resourceType) >= count) {
    if (immediatelConsume) wallet.CosumeRes(resourceType, count, reason);
    if (onSuccess) onSuccess(immediatelConsume);
    return;
  }
  // The window is opened before onFail runs, so the callback can count on the request having been
  // made.
  OpenShortfallWindow(resourceType, checkSourceType);
  if (onFail) onFail();
}

std::string GetResourcePath(int resourceId) {
  // A configuration that is not there yet gives the same empty path as an unknown id, and the
  // loaders below treat that as nothing to load.
  if (resourceId == -1 || !GameGlobal::ConfigMgr()) return {};
  const auto row = GameGlobal::ConfigMgr()->GetConfig<TableResourceConfig>(resourceId);
  return row ? row->path : std::string();
}

template <class T>
std::shared_ptr<T> LoadAsset(int resourceId) {
  const std::string path = GetResourcePath(resourceId);
  return path.empty() ? nullptr : ResourcesManager::Instance().LoadResource<T>(path);
}
// The template's body is in this source file, so other files can link only against the types
// instantiated here. Another asset type needs its own line.
template std::shared_ptr<Layout> LoadAsset<Layout>(int);

// Takes the path whole, unlike SceneLoadHelp::LoadSprite, which puts a folder in front.
SpritePtr LoadSprite(std::string_view path) {
  return path.empty() ? nullptr : ResourcesManager::Instance().LoadResource<Sprite>(path);
}

SpritePtr LoadAtlasSprite(std::string_view atlasName, std::string_view imgName, bool forceBundle, bool ignoreErrorLog) {
  return ResourcesManager::Instance().GetSpriteVariant(atlasName, imgName, forceBundle, ignoreErrorLog);
}

void SetImg(Image* img, int resourceId, bool setNativeSize) {
  const std::string path = GetResourcePath(resourceId);
  if (!img || path.empty()) return;
  const size_t comma = path.find(',');
  if (comma == std::string::npos) return SetImg(img, LoadSprite(path), setNativeSize);
  // A path "icons,coin,x" gives atlas "icons" and sprite "coin"; whatever follows a second comma
  // is ignored. The views point into path, which outlives the call below.
  const std::string_view rest = std::string_view(path).substr(comma + 1);
  SetImg(img, LoadAtlasSprite(std::string_view(path).substr(0, comma), rest.substr(0, rest.find(','))), setNativeSize);
}

void SetImg(Image* img, SpritePtr sprite, bool setNativeSize) {
  // A missing sprite ends the call before the image is touched, so a failed load leaves the old
  // picture and size.
  if (!img || !sprite) return;
  img->SetSprite(std::move(sprite));
  // Has to follow SetSprite, as the native size is that of the picture being shown.
  if (setNativeSize) img->SetNativeSize();
}

Ref<Node> PlayEffect(std::string_view resourcePath, Vec3 pos, float duration) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(resourcePath);
  if (!layout) return nullptr;
  const Ref<Node> effect = layout->Instantiate(nullptr);
  effect->SetPosition(pos);
  // Without a timer nothing here removes the effect, and the caller has only the returned
  // reference to do it with.
  if (Framework::Timer* timer = GameGlobal::Timer()) {
    timer->Register(duration, false, 1, false, {}, {}, [effect] {
      // The effect may have gone before the time is up, so the reference is tested again when the
      // timer fires.
      if (effect) effect->Destroy();
    });
  }
  return effect;
}

void SetPositionZ(Node& node, float posZ) {
  // Works on Position, not LocalPosition, so posZ does not count from the parent.
  const Vec3 position = node.Position();
  node.SetPosition({position.x, position.y, posZ});
}

void SetOrderInLayer(Node& node, int value, bool overlay, bool includeChild) {
  const auto apply = [&](SortedComponent& sorted) {
    // For an order of 3 and a value of 100, overlay gives 100 and otherwise the result is 103.
    // Adding builds up over repeated calls, while overlay does not.
    sorted.SetSortingOrder(overlay ? value : sorted.SortingOrder() + value);
  };
  for (const Ref<SpriteRenderer>& sprite : OnOrBelow<SpriteRenderer>(node, includeChild)) apply(*sprite);
  for (const Ref<SortingGroup>& group : OnOrBelow<SortingGroup>(node, includeChild)) apply(*group);
}

void SetSortingLayer(Node& node, std::string_view sortingLayer, bool includeChild) {
  for (const Ref<SpriteRenderer>& sprite : OnOrBelow<SpriteRenderer>(node, includeChild))
    sprite->SetSortingLayerName(sortingLayer);
  for (const Ref<SortingGroup>& group : OnOrBelow<SortingGroup>(node, includeChild))
    group->SetSortingLayerName(sortingLayer);
}

void PlayAni(Animator& animator, std::string_view aniName, float normalizedTime) {
  animator.Play(aniName, normalizedTime);
}

// The engine draws an underlay as an outline of the glyphs: dilating by 1 widens them by a quarter of the font size.
void SetTMPUGUIUnderLay(Text& text, float dilate, Color color) {
  constexpr float kWidthAtFullDilate = 0.25f;
  text.SetOutlineColor(color);
  // The width follows the font size, so it has to be set again when the size changes. At size 40 a
  // dilate of 0.5 gives 40 * 0.25 * 0.5 = 5.
  text.SetOutlineWidth(text.FontSize() * kWidthAtFullDilate * dilate);
}

std::string FormatTime(int sec) {
  // Each unit is the remainder of the next larger one, cut down to whole units. 93784 seconds
  // split into 1 day, 2 hours, 3 minutes and 4 seconds, and since there is a day only "1" and "2"
  // are shown.
  const int days = sec / kSecondsPerDay;
  const int hours = sec % kSecondsPerDay / kSecondsPerHour;
  const int minutes = sec % kSecondsPerHour / kSecondsPerMinute;
  const int seconds = sec % kSecondsPerMinute;
  // 3599 seconds still take this form as 59 and 59, and 3600 moves on to the one with hours.
  if (days == 0 && hours == 0) return Localized("UI_TimeFormatWithMinute", minutes, seconds);
  if (days == 0) return Localized("UI_TimeFormatWithHour", hours, minutes, seconds);
  return Localized("UI_TimeFormatWithDay", days, hours);
}

// Reaching the level is enough; it need not be passed.
bool IsUnlocked(int unlcokLevel) { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() >= unlcokLevel; }

float Round(float value, int digits) {
  if (value == 0) return 0;
  const float scale = std::pow(10.f, static_cast<float>(digits));
  // Rounding the magnitude and restoring the sign afterwards treats both signs alike: -0.25 to one
  // digit goes 2.5, 3.0, 3 and comes back as -0.3. The scaled magnitude has to fit an int, so more
  // digits leave a smaller range.
  const float rounded = static_cast<float>(static_cast<int>(std::floor(std::abs(value) * scale + 0.5f))) / scale;
  return value < 0 ? -rounded : rounded;
}

Vec2 ToVector2(const SimpleVector2& point) { return {point.x, point.y}; }

SimpleVector2 ToSimpleVector2(Vec2 point) { return {point.x, point.y}; }

std::vector<Vec2> ToVector2(const std::vector<SimpleVector2>& points) {
  std::vector<Vec2> converted;
  for (const SimpleVector2& point : points) converted.push_back(ToVector2(point));
  return converted;
}

std::vector<SimpleVector2> ToSimpleVector2(const std::vector<Vec2>& points) {
  std::vector<SimpleVector2> converted;
  for (const Vec2 point : points) converted.push_back(ToSimpleVector2(point));
  return converted;
}

bool IsPointerOverUI() {
  try {
    return !EventSystem::RaycastAll(Input::MousePosition()).empty();
  } catch (const std::exception& failure) {
    // A failed raycast is logged and counts as no interface under the pointer, so the exception
    // does not reach the caller.
    DebugUtil::Log("Error: ClientUtils.IsPointerOverUI() Ex: {0}", failure);
    return false;
  }
}

void Vibrate(HapticTypes hapticType) { ShakeManager::Instance().Shake(hapticType); }

float GetAdaptiveBannerHeight() {
  if (!AdLogicManager::Instance().ShouldShowBanner("1", true)) return 0;
  // HasInstance is asked before Instance, and without a root or its canvas the interface height
  // passed on is 0.
  const bool hasRoot = UIRoot::HasInstance() && UIRoot::Instance().mRootCanvas;
  const float uiHeight = hasRoot ? UIRoot::Instance().mRootCanvas->OwnNode().GetRect()->LocalRect().height : 0;
  return BannerRoom(uiHeight, {.withoutHeight = 110});
}

bool AdaptiveBanner(Node* viewGo) {
  if (!AdSubSystem::Instance().CanPlayBannderForSM("") || !viewGo) return false;
  const float height = GetAdaptiveBannerHeight();
  const Ref<Node> root = viewGo->Find("Root");
  if (!root) return false;
  // The child has to carry a RectTransform, as the result is used without a test.
  RectTransform& rect = *root->GetRect();
  // Only a window that spans the screen makes room: one of its own size in the middle keeps clear of the banner's
  // band, and giving it a left edge and a foot on its middle anchor would halve it and pull it off to the side.
  if (rect.AnchorMin() == rect.AnchorMax()) return false;
  // Sets the left edge to 0 and the foot to the height outright, so repeated calls do not lift the
  // window further. True means the offset was written, even where the height came out as 0.
  rect.SetOffsetMin({0, height});
  return true;
}

}  // namespace velmora::ScrewScripts::ClientUtils
