#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/core/resource_id.h"
#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/data/enum_names.h"
#include "engine/data/fields.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/audio/haptics.h"

namespace velmora {
class Animator;
class Image;
class Node;
class Text;
struct Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;
}  // namespace velmora

namespace velmora::ScrewScripts {

// A point of a level file.
struct SimpleVector2 {
  float x = 0;
  float y = 0;

  FIELDS(SimpleVector2, x, y);
};

// What the booster purchase window is opened with.
struct ItemPurchaseView {
  int itemId = 0;
};

// Where a spend was asked for, which decides the window of a shortfall of screw coins.
enum class ConsumeSource { Other = 0, BoosterPurchase = 1, KeepPlaying = 2 };

// The mode's one place to spend a resource with its shortfall windows, to find a resource's picture and to format a
// countdown, among other small jobs.
namespace ClientUtils {

// Whether the three-gift-pack offer shows itself for a shortfall of screw coins from that source. Its activity sets it.
inline Callback<bool(ConsumeSource)> showThreeGiftPack;

// Spends the resource, or checks only when `immediatelConsume` is false, and answers with that flag. Unlimited lives
// are never spent. A shortfall opens the resource's window, if it has one, and then calls onFail.
void ConsumeResource(ResourceId resourceType, int count, Action<bool> onSuccess, Action<> onFail = {},
                     bool immediatelConsume = true, const ItemChangeReasonArgs& reason = {},
                     ConsumeSource checkSourceType = ConsumeSource::Other);

// Empty for -1 and for an id that the resource table lacks.
std::string GetResourcePath(int resourceId);
template <class T>
std::shared_ptr<T> LoadAsset(int resourceId);
SpritePtr LoadSprite(std::string_view path);
SpritePtr LoadAtlasSprite(std::string_view atlasName, std::string_view imgName, bool forceBundle = false,
                          bool ignoreErrorLog = false);
// A path "atlas,sprite" names a sprite of an atlas. Either form leaves the image as it was when there is nothing.
void SetImg(Image* img, int resourceId, bool setNativeSize = false);
void SetImg(Image* img, SpritePtr sprite, bool setNativeSize = false);
// An instance of the layout at the point, destroyed after that many seconds of game time. Empty when it cannot load.
Ref<Node> PlayEffect(std::string_view resourcePath, Vec3 pos, float duration = 1);

void SetPositionZ(Node& node, float posZ);
// On the node's sprites and sorting groups, or on all of them below it too.
void SetOrderInLayer(Node& node, int value, bool overlay = true, bool includeChild = false);
void SetSortingLayer(Node& node, std::string_view sortingLayer, bool includeChild = false);
void PlayAni(Animator& animator, std::string_view aniName, float normalizedTime = 0);
void SetTMPUGUIUnderLay(Text& text, float dilate, Color color);

// "12:05", "3:02:05" or "2d 4h" in the player's language.
std::string FormatTime(int sec);
// -1 for a name that no member has; case counts.
template <class E>
int GetEnumValue(std::string_view enumStr) {
  const std::optional<E> value = TryParseEnum<E>(enumStr);
  return value ? static_cast<int>(*value) : -1;
}
bool IsUnlocked(int unlcokLevel);
// Halves away from zero.
float Round(float value, int digits = 1);
Vec2 ToVector2(const SimpleVector2& point);
SimpleVector2 ToSimpleVector2(Vec2 point);
std::vector<Vec2> ToVector2(const std::vector<SimpleVector2>& points);
std::vector<SimpleVector2> ToSimpleVector2(const std::vector<Vec2>& points);

// Whether any part of the interface lies under the pointer.
bool IsPointerOverUI();
// Unless the player switched vibration off.
void Vibrate(HapticTypes hapticType);

// What a screw window leaves free at its bottom for the banner, in interface units; 0 when no banner is wanted.
float GetAdaptiveBannerHeight();
// Lifts the window's "Root" by the banner's height; false when no banner may show or there is no such child.
bool AdaptiveBanner(Node* viewGo);

}  // namespace ClientUtils
}  // namespace velmora::ScrewScripts
