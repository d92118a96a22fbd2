#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "framework/events/game_event_names.h"

// The numbers and paths that the board, the generators and the level's windows share. Lengths are in board units, one
// to a tile, and times in seconds, unless they say otherwise.
namespace velmora::M3Const {

inline constexpr char kM3LayerPrefabPath[] = "Prefabs/Match/M3Layer";
inline constexpr char kM3ItemPrefabPath[] = "Prefabs/Match/M3Item";
// As the interface's loader wants it, without "Prefabs/".
inline constexpr char kM3GameScreenPrefabPath1[] = "Match/GameScreen";
inline constexpr char kM3BlockBagPath[] = "Prefabs/Match/block_bag";
inline constexpr char kM3BlockCurtainPath[] = "Prefabs/Match/block_curtain";
inline constexpr char kM3BlockGluePath[] = "Prefabs/Match/block_glue";
inline constexpr char kM3BlockGluebreakPath[] = "Prefabs/Match/block_glue_break";
inline constexpr char kM3BlockGluebreakEffectPath[] = "Prefabs/Match/block_glue_breakeffect";
inline constexpr char kM3BlockBoxPath[] = "Prefabs/Match/block_box";

// Within a layer, tiles nearer this point lie nearer the camera.
inline constexpr Vec2 kM3LayerAnchorPoint{5, -5};
inline constexpr Vec2 kLayerBirthPos{0, 30};
// A cell of the board's grid, in layout units; and a tile's width, in cells.
inline constexpr int kM3RowWidth = 10;
inline constexpr int kCheckLength = 10;

// The debug options may change these two.
inline std::vector<float> M3_COLLECTION_BANNER_SEAT_X{-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
inline int M3_BANNER_CACHE_ITEM_COUNT = 7;
inline constexpr int kM3MatchCount = 3;
inline constexpr float kM3CollectionBannerZOffset = -40;
inline constexpr std::array<float, 3> kM3SuperBackSeatX{-1, 0, 1};
inline constexpr float kM3SuperBackSeatYOffset = 1;
inline constexpr float kM3BackCollectionZOffset = -1;

// A face's sprite is named by its type plus this.
inline constexpr int kM3ItemTypeOffset = 100000;
inline constexpr int kM3ItemTypeMin = 2;
inline constexpr int kM3ItemTypeMax = 300;
inline constexpr int kCoinFace = 101;
inline constexpr int kKeyFace = 201;
inline constexpr int kM3LockItemCount = 5;
inline constexpr Color kM3ItemHideColor{1, 1, 1, 0};

// The event that each prop sends, by its resource id.
inline const std::map<int, std::string> kPropsEventDict{{1, Game::M3GameEvent::M3_BACK_STEP},
                                                        {2, Game::M3GameEvent::M3_SUPER_BACK_STEP},
                                                        {3, Game::M3GameEvent::M3_REFRESH_CURR_LEVEL},
                                                        {7, Game::M3GameEvent::M3_ADD_A_SEAT}};
// Milliseconds between two uses of a prop.
inline constexpr int kItemCDTime = 200;

// Units a second: in flight, and sliding in the tray.
inline constexpr int kMoveSpeed = 22;
inline constexpr int kAlignSpeed = 20;
inline constexpr float kItemScaleTo = 1.2f;
inline constexpr float kItemScaleDuration = 0.1f;
inline constexpr float kHideScaleTo = 1.2f;
inline constexpr float kHideScaleDuration = 0.1f;
inline constexpr float kHideScaleTo2 = 0.5f;
inline constexpr float kHideScaleToZeroTime = 0.08f;
inline constexpr float kLayerAppearDuration = 0.45f;
inline constexpr float kLayerAppearDelay = 0.1f;

// The scales of the special tiles' markers.
inline constexpr float kM3ItemPutDotSizeGlue = 0.714f;
inline constexpr float kM3ItemPutDotSizeGiftBox = 0.75f;
inline constexpr float kM3ItemPutDotSizeCurtain = 0.94f;
inline constexpr float kM3ItemPutDotSizeBag = 0.88f;

inline constexpr float kM3GameTopSliderDefault = 0.27f;
inline constexpr float kUIReviveShowOrHide = 0.3f;
inline constexpr int kDefaultThemeId = 1;
inline constexpr int kLevelContinueUnlock = 1;
inline constexpr int kLevelContinueMax = 5;
inline constexpr int kLevelContinueInterMax = 3;

}  // namespace velmora::M3Const
