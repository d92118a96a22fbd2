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

inline constexpr char M3_LAYER_PREFAB_PATH[] = "Prefabs/Match/M3Layer";
inline constexpr char M3_ITEM_PREFAB_PATH[] = "Prefabs/Match/M3Item";
// As the interface's loader wants it, without "Prefabs/".
inline constexpr char M3_GameScreen_PREFAB_PATH_1[] = "Match/GameScreen";
inline constexpr char M3_BLOCK_BAG_PATH[] = "Prefabs/Match/block_bag";
inline constexpr char M3_BLOCK_CURTAIN_PATH[] = "Prefabs/Match/block_curtain";
inline constexpr char M3_BLOCK_GLUE_PATH[] = "Prefabs/Match/block_glue";
inline constexpr char M3_BLOCK_GLUEBREAK_PATH[] = "Prefabs/Match/block_glue_break";
inline constexpr char M3_BLOCK_GLUEBREAK_EFFECT_PATH[] = "Prefabs/Match/block_glue_breakeffect";
inline constexpr char M3_BLOCK_BOX_PATH[] = "Prefabs/Match/block_box";

// Within a layer, tiles nearer this point lie nearer the camera.
inline constexpr Vec2 M3_LAYER_ANCHOR_POINT{5, -5};
inline constexpr Vec2 LayerBirthPos{0, 30};
// A cell of the board's grid, in layout units; and a tile's width, in cells.
inline constexpr int M3_ROW_WIDTH = 10;
inline constexpr int CheckLength = 10;

// The debug options may change these two.
inline std::vector<float> M3_COLLECTION_BANNER_SEAT_X{-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
inline int M3_BANNER_CACHE_ITEM_COUNT = 7;
inline constexpr int M3_MATCH_COUNT = 3;
inline constexpr float M3_COLLECTION_BANNER_Z_OFFSET = -40;
inline constexpr std::array<float, 3> M3_SUPER_BACK_SEAT_X{-1, 0, 1};
inline constexpr float M3_SUPER_BACK_SEAT_Y_OFFSET = 1;
inline constexpr float M3_BACK_COLLECTION__Z_OFFSET = -1;

// A face's sprite is named by its type plus this.
inline constexpr int M3_ITEM_TYPE_OFFSET = 100000;
inline constexpr int M3_ITEM_TYPE_MIN = 2;
inline constexpr int M3_ITEM_TYPE_MAX = 300;
inline constexpr int kCoinFace = 101;
inline constexpr int kKeyFace = 201;
inline constexpr int M3_LOCK_ITEM_COUNT = 5;
inline constexpr Color M3_ITEM_HIDE_COLOR{1, 1, 1, 0};

// The event that each prop sends, by its resource id.
inline const std::map<int, std::string> PropsEventDict{{1, Game::M3GameEvent::M3_BACK_STEP},
                                                       {2, Game::M3GameEvent::M3_SUPER_BACK_STEP},
                                                       {3, Game::M3GameEvent::M3_REFRESH_CURR_LEVEL},
                                                       {7, Game::M3GameEvent::M3_ADD_A_SEAT}};
// Milliseconds between two uses of a prop.
inline constexpr int ItemCDTime = 200;

// Units a second: in flight, and sliding in the tray.
inline constexpr int MoveSpeed = 22;
inline constexpr int AlignSpeed = 20;
inline constexpr float ItemScaleTo = 1.2f;
inline constexpr float ItemScaleDuration = 0.1f;
inline constexpr float HideScaleTo = 1.2f;
inline constexpr float HideScaleDuration = 0.1f;
inline constexpr float HideScaleTo2 = 0.5f;
inline constexpr float HideScaleToZeroTime = 0.08f;
inline constexpr float LayerAppearDuration = 0.45f;
inline constexpr float LayerAppearDelay = 0.1f;

// The scales of the special tiles' markers.
inline constexpr float M3ItemPutDotSize_Glue = 0.714f;
inline constexpr float M3ItemPutDotSize_GifxBox = 0.75f;
inline constexpr float M3ItemPutDotSize_Curtain = 0.94f;
inline constexpr float M3ItemPutDotSize_Bag = 0.88f;

inline constexpr float M3_Game_TopSliderDefault = 0.27f;
inline constexpr float UIReviveShowOrHide = 0.3f;
inline constexpr int DefautThemeId = 1;
inline constexpr int LevelCcontinueUnlock = 1;
inline constexpr int LevelContinueMax = 5;
inline constexpr int LevelContinueInterMax = 3;

}  // namespace velmora::M3Const
