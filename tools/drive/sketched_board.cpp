/*
 * Turns a hand-written list of tiles into a level and runs the real board on it. Open loads the
 * configs, puts this host in place, stores the layout and the sketch, and only then creates the
 * game screen, whose added component drives the board's update every frame. DealFaces later hands
 * the sketch's faces to the board's tiles one by one, so the order of the sketch decides which
 * tile gets which face.
 */
#include "drive/sketched_board.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "assets/resources_manager.h"
#include "configs/m3_config_manager.h"
#include "game/tile/board/m3_game_manager.h"

namespace velmora {
namespace {

// 'a' gives type 1 and 'c' gives 3, so a face never becomes type 0.
int TypeOf(char face) { return face == '$' ? M3Const::kCoinFace : face - 'a' + 1; }

// Does for the board what the game's scene does.
class TapReader : public Component {
  void Update() override { M3GameManager::Instance().GameUpdate(); }
};

}  // namespace

M3LevelLayout LayoutOf(const BoardSketch& sketch) {
  constexpr int kGiftCode = 600;

  M3LevelLayout layout;
  for (const SketchedTile& tile : sketch) {
    // A first tile in layer 2 makes layers 0 to 2, with the lower two left empty until tiles come
    // for them.
    if (tile.layer >= std::ssize(layout.l)) layout.l.resize(tile.layer + 1);
    const int children = static_cast<int>(tile.faces.size());
    // The child count is added to the gift's code: a box with three faces becomes 603.
    const int code = tile.card == CardEnum::Gift ? kGiftCode + children : static_cast<int>(tile.card);
    layout.l[tile.layer].t.push_back({tile.x, tile.y, 0, code});
  }
  return layout;
}

BoardSketch InRows(std::string_view faces) {
  constexpr int kPerRow = 7;

  BoardSketch sketch;
  for (int i = 0; i < std::ssize(faces); ++i) {
    // Index 8 falls in the second column of the second row, at x = -200 and y = 200.
    sketch.push_back({0, i % kPerRow * 100 - 300, 300 - i / kPerRow * 100, {faces[i]}});
  }
  return sketch;
}

SketchedBoard& SketchedBoard::Open(BoardSketch sketch) {
  M3ConfigManager::Instance().InitConfigs();
  SketchedBoard& host = boardHost.Emplace<SketchedBoard>();
  host.layout = std::make_shared<M3LevelLayout>(LayoutOf(sketch));
  host.sketch = std::move(sketch);
  // The layout groups tiles by layer, so the faces must be read in that order too; a stable sort
  // keeps the given order within a layer.
  std::ranges::stable_sort(host.sketch, {}, &SketchedTile::layer);
  M3GameManager::CreateGameScreen(nullptr);
  M3GameManager::gameScreen->Add<TapReader>();
  return host;
}

void SketchedBoard::DealFaces(M3GameManager& board, const M3LevelLayout&) {
  std::string faces;
  for (const SketchedTile& tile : sketch) faces += tile.faces;
  size_t next = 0;
  for (const M3ItemPtr& tile : board.Model().AllItems()) {
    // A box takes no letter itself, and at() throws if the sketch has too few letters for the
    // other tiles.
    if (!tile->IsGiftBox()) tile->SetType(TypeOf(faces.at(next++)));
    board.LeftItemList().push_back(tile);
  }
}

int SketchedBoard::MarkGold(M3GameManager& board, int) {
  int marked = 0;
  for (const M3ItemPtr& tile : board.LeftItemList()) {
    if (std::ranges::count(goldFaces, tile->Type(), TypeOf) == 0 || tile->CurCardEnum != CardEnum::Normal) continue;
    tile->AddGoldCard(tile->Type());
    ++marked;
  }
  return marked;
}

void SketchedBoard::OnLevelReady(M3GameManager& board, bool) { board.ShowCollection(0); }

std::optional<Vec3> SketchedBoard::TrayAnchor() { return Vec3(0, -3.85f, 0); }

BoardHost::Backdrop SketchedBoard::GetBackdrop(bool) {
  return {ResourcesManager::Instance().GetSpriteVariant(fmt::format("Theme{}Atlas", theme), "background"),
          fmt::format("Prefabs/Match/Theme{}Effect", theme), true};
}

}  // namespace velmora
