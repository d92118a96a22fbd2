#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/tile/core/board_host.h"

namespace velmora {

// A tile of a hand-made board. Faces are letters from 'a', or '$' for a coin; a gift box has one for each child, the
// last given first.
struct SketchedTile {
  int layer = 0;
  int x = 0;
  int y = 0;
  std::string faces = "a";
  CardEnum card = CardEnum::Normal;
};

using BoardSketch = std::vector<SketchedTile>;

M3LevelLayout LayoutOf(const BoardSketch& sketch);
// Side by side in the bottom layer, seven to a row.
BoardSketch InRows(std::string_view faces);

// The real board with a hand-made level on it and no game around it: for tests, pictures and benchmarks. It needs the
// interface's root, and notes what the board reports.
class SketchedBoard : public BoardHost {
 public:
  // Takes the place of the game's own host, and makes the board's screen.
  static SketchedBoard& Open(BoardSketch sketch);

  std::shared_ptr<const M3LevelLayout> Layout() override { return layout; }
  std::optional<Dungeon> DungeonOfLevel() override { return dungeon; }
  bool IsGoldLevel() override { return !goldFaces.empty(); }
  Targets BonusTargets() override { return targets; }
  void DealFaces(M3GameManager& board, const M3LevelLayout&) override;
  int MarkGold(M3GameManager& board, int count) override;
  void ShuffleFaces(M3GameManager&) override { ++shuffles; }
  void SpendLife() override { ++livesSpent; }
  void OnLevelReady(M3GameManager& board, bool) override;
  void OnGoldCollected() override { ++goldCollected; }
  void OnNoMovesLeft() override { ++revivesOffered; }
  void OnBoardWon() override { ++wins; }
  std::optional<Vec3> TrayAnchor() override;
  std::optional<Rect> AreaToFit() override { return area; }
  Backdrop GetBackdrop(bool) override;

  // Read at the end of the first frame, and at each replay.
  BoardSketch sketch;
  std::shared_ptr<const M3LevelLayout> layout;
  std::string goldFaces;
  Targets targets;
  std::optional<Dungeon> dungeon;
  std::optional<Rect> area;
  int theme = 1;

  int livesSpent = 0;
  int goldCollected = 0;
  int shuffles = 0;
  int revivesOffered = 0;
  int wins = 0;
};

}  // namespace velmora
