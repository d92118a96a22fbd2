/*
 * Finds the sprite for an item or a named picture by choosing the atlas it belongs to, and swaps
 * difficulty variants on window images. An item id is first turned into its config row and picture
 * name, then its kind decides the atlas. The named getters go through GetSprite, which asks
 * ResourcesManager, and nothing is kept here between calls.
 */
#include "economy/items/item_sprites.h"

#include "assets/resources_manager.h"
#include "economy/core/atlases.h"
#include "economy/items/item_model.h"
#include "engine/canvas/image.h"

namespace velmora::CommonUtils3 {
namespace {

// Indexed by difficulty minus one, so the order matters: difficulty 2 takes "_diffhard".
constexpr std::array<std::string_view, 3> kDifficultyEndings = {"_diffnormal", "_diffhard", "_diffsuperhard"};

// Cuts the name where the ending starts. An ending at position 0 is left alone, since cutting it
// would leave an empty name.
std::string_view WithoutDifficulty(std::string_view name) {
  for (const std::string_view ending : kDifficultyEndings) {
    const size_t at = name.rfind(ending);
    if (at != std::string_view::npos && at > 0) return name.substr(0, at);
  }
  return name;
}

}  // namespace

SpritePtr GetItemSprite(int itemId, ResourceIconTypeTMTM iconTypeTmtm) {
  const ItemModel& items = ItemModel::Instance();
  const auto config = items.GetConfigById(itemId);
  if (!config) return nullptr;
  const std::string& name = config->Picture(iconTypeTmtm);
  if (items.IsAvatar(itemId) || items.IsPet(itemId)) return GetAvatarSprite(name);
  if (items.IsPortrait(itemId) || items.IsPortraitFrame(itemId)) return GetPortraitSprite(name);
  return items.IsTMatch(itemId) ? GetTMatchItemSprite(name) : GetCommonSprite(name);
}

SpritePtr GetTMatchItemSprite(std::string_view spriteName) { return GetSprite(Atlases::kBoosters, spriteName); }

SpritePtr GetCommonSprite(std::string_view spriteName) { return GetSprite(Atlases::kItems, spriteName); }

SpritePtr GetPortraitSprite(std::string_view spriteName) {
  const SpritePtr sprite = GetSprite(Atlases::kPortraits, spriteName, /*forceBundle=*/false, /*ignoreErrorLog=*/true);
  return sprite ? sprite : GetSprite(Atlases::kPortraits, "Default");
}

SpritePtr GetAvatarSprite(std::string_view spriteName) { return GetSprite(Atlases::kAvatars, spriteName); }

SpritePtr GetRewardImage(std::string_view imgName) { return GetSprite(Atlases::kRewardImages, imgName); }

SpritePtr GetMapCommonSprite(std::string_view spriteName) { return GetSprite(Atlases::kMapIcons, spriteName); }

SpritePtr GetSprite(std::string_view atlasName, std::string_view spriteName, bool forceBundle, bool ignoreErrorLog) {
  return ResourcesManager::Instance().GetSpriteVariant(atlasName, spriteName, forceBundle, ignoreErrorLog);
}

void TMatchRefreshImageByDifficulty(Node* transform, int difficulty) {
  // Looked up before the loop, so a difficulty out of range throws before an image has changed.
  const std::string_view ending = kDifficultyEndings.at(difficulty - 1);
  for (const auto& image : transform->GetAllInChildren<Image>(true)) {
    if (!image->OwnNode().Name().ends_with("_ReplaceDiff") || !image->GetSprite()) continue;
    // The old ending goes first, so repeated calls do not pile endings up: "box_diffhard" at
    // difficulty 3 becomes "box", then "box_diffsuperhard".
    const std::string name = fmt::format("{}{}", WithoutDifficulty(image->GetSprite()->name), ending);
    image->SetSprite(GetSprite(Atlases::kTripleMatchWindows, name));
  }
}

}  // namespace velmora::CommonUtils3
