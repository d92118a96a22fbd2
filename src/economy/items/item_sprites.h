#pragma once

#include <string_view>

#include "economy/items/item_config.h"
#include "engine/render/sprite.h"

namespace velmora {
class Node;
class Text;
}  // namespace velmora

namespace velmora::CommonUtils3 {

// Null for an unknown item.
SpritePtr GetItemSprite(int itemId, ResourceIconTypeTMTM iconTypeTmtm = ResourceIconTypeTMTM::Normal);
SpritePtr GetTMatchItemSprite(std::string_view spriteName);
SpritePtr GetCommonSprite(std::string_view spriteName);
// The default portrait stands in for a missing one.
SpritePtr GetPortraitSprite(std::string_view spriteName);
SpritePtr GetAvatarSprite(std::string_view spriteName);
SpritePtr GetRewardImage(std::string_view imgName);
SpritePtr GetMapCommonSprite(std::string_view spriteName);
SpritePtr GetSprite(std::string_view atlasName, std::string_view spriteName, bool forceBundle = false,
                    bool ignoreErrorLog = false);
// Decorations have no icons of their own.
inline SpritePtr LoadDecoItemIconSprite(int /*worldId*/, int /*areaId*/, std::string_view /*iconName*/) {
  return nullptr;
}

// Gives every image below the node whose name ends in "_ReplaceDiff" the variant of its sprite for that difficulty,
// from 1 to 3. Throws std::out_of_range for another.
void TMatchRefreshImageByDifficulty(Node* transform, int difficulty);
// Texts look the same at every difficulty.
inline void TMatchRefreshTextByDifficulty(Text* /*text*/, int /*difficulty*/) {}

}  // namespace velmora::CommonUtils3
