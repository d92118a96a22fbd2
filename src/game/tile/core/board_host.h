#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configs/levels/level_layout.h"
#include "engine/core/math.h"
#include "engine/core/wiring.h"
#include "engine/render/sprite.h"
#include "proto/velmora_bi.enums.h"

namespace velmora {

class M3GameManager;
class M3Item;
class Node;
enum class Dungeon;

// The special tiles that have a level which teaches them, and the plain tap.
enum class TileLesson { Click, Twins, Curtain, Wrap, GiftBox };

// The game around the board: which level is played, who deals it, and who hears how it goes. The board's own rules know
// nothing else of it, so a test can play any layout with faces of its own choosing.
struct BoardHost {
  struct Targets {
    int coins = 0;
    int keys = 0;
  };

  struct CollectItems {
    int count = 0;
    SpritePtr icon;
  };

  struct Backdrop {
    SpritePtr sprite;
    std::string effectPrefab;
    // False for an activity's own picture.
    bool isTheme = false;
  };

  virtual ~BoardHost() = default;

  // The level

  virtual std::shared_ptr<const M3LevelLayout> Layout() { return nullptr; }
  // Counted over all levels, from 1.
  virtual int LevelNumber() { return 1; }
  virtual bool IsNormalLevel() { return true; }
  virtual std::optional<Dungeon> DungeonOfLevel() { return std::nullopt; }
  virtual bool IsLevelSecond() { return false; }
  // The level has one layout, or this is its second.
  virtual bool IsLastLayout() { return true; }
  virtual bool IsGoldLevel() { return false; }
  virtual bool IsCollectLevel() { return false; }
  // Nothing unless the level is one of the collection room's.
  virtual std::optional<CollectItems> ItemsToCollect() { return std::nullopt; }
  virtual Targets BonusTargets() { return {}; }
  virtual bool IsGamePause() { return false; }

  // Dealing

  virtual void OnBoardCreated(M3GameManager&) {}
  // Gives the tiles their faces and lists them as in play.
  virtual void DealFaces(M3GameManager&, const M3LevelLayout&) {}
  // Answers how many it could mark.
  virtual int MarkGold(M3GameManager&, int /*count*/) { return 0; }
  virtual void MarkCollectItems(M3GameManager&) {}
  virtual void ShuffleFaces(M3GameManager&) {}

  // The course of play

  virtual void PauseLevel() {}
  virtual void SpendLife() {}
  virtual void PlayLevelMusic() {}
  // The tiles are about to drop in.
  virtual void OnLevelBegun() {}
  // They have settled.
  virtual void OnLevelReady(M3GameManager&, bool /*retry*/) {}
  virtual void OnTileTapped() {}
  virtual void OnTileLeftBoard() {}
  virtual void OnGoldCollected() {}
  virtual void OnLastTileTaken() {}
  virtual void OnTriple(const std::vector<std::shared_ptr<M3Item>>&) {}
  virtual void OnNoMovesLeft() {}
  virtual void OnBoardWon() {}
  virtual void ReportStep(GameEventType) {}

  // The screen. Points and areas are in the board's world, except the tray's anchor, which is in the interface's.

  // Nothing while the level's window is not open.
  virtual std::optional<Vec3> TrayAnchor() { return std::nullopt; }
  // Nothing for a board that keeps its size.
  virtual std::optional<Rect> AreaToFit() { return std::nullopt; }
  // The lowest y of what hangs over a board that keeps its size: one whose tiles would reach above it is made smaller
  // below it. Nothing where nothing does.
  virtual std::optional<float> Ceiling() { return std::nullopt; }
  // On a screen lying on its side or square, where the bars grow with the width and a board of the design's size
  // stands small between them: the room across and from the foot of what hangs over the board down to the tray's
  // middle, which the board fills as far as it can above the super back's seats. Nothing on an upright screen.
  virtual std::optional<Rect> BandToFill() { return std::nullopt; }
  virtual Backdrop GetBackdrop(bool /*withDungeons*/) { return {}; }
  virtual std::string TileAtlas() { return "CellStyle1Atlas"; }
  virtual bool OffersExtraSeat() { return false; }
  virtual bool IsChoosingProgress() { return false; }

  // Guides

  virtual bool IsShowingGuide() { return false; }
  virtual bool IsShowingPropGuide() { return false; }
  virtual void ShowPropGuide() {}
  virtual void FinishGuide() {}
  virtual void RegisterLessonTarget(TileLesson, Node*) {}
  virtual void ShowClickLesson() {}
  virtual void ShowSpecialTileLesson() {}
  virtual void FinishSpecialTileLesson() {}
};

inline Port<BoardHost> boardHost{"BoardHost"};

}  // namespace velmora
