/*
 * Shows the gold on a tile as an animator state picked by a step count. RefreshGoldView ties it to
 * a view and sets the step, and each M3_ITEM_UPDATE_GOLD event then moves a light gold tile on by
 * one. At the configured limit the tile's CardType turns Normal, which ends the wear.
 */
#include "game/tile/tiles/m3_item_gold.h"

#include <fmt/format.h>

#include <array>

#include "configs/m3_config_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "framework/scene/node_extensions.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {
namespace {

// Indexed by step, as is the table below: step 1 plays AniGold1 and rests in GoldNormal2.
// RefreshGoldState checks the range of this table only, so both must stay equally long.
constexpr std::array kStepStates{"full", "AniGold1", "AniGold2", "AniGold3", "AniGold4"};
constexpr std::array kRestingStates{"GoldNormal1", "GoldNormal2", "GoldNormal3", "GoldNormal4", "null"};

// A face without gold pictures of its own borrows those of the first.
SpritePtr GoldSprite(int type, int number) {
  // With a sum of 12, picture 3 is "12_003".
  const auto name = [number](int face) { return fmt::format("{}_00{}", face + M3Const::kM3ItemTypeOffset, number); };
  const SpritePtr own = TileSprite(name(type), true);
  return own ? own : TileSprite(name(1));
}

}  // namespace

void M3ItemGold::OnEnable() {
  BoardEvents().AddEvent(Game::M3GameEvent::M3_ITEM_UPDATE_GOLD, Bind(this, &M3ItemGold::UpdateGoldView));
}

void M3ItemGold::OnDisable() {
  BoardEvents().RemoveEvent(Game::M3GameEvent::M3_ITEM_UPDATE_GOLD, Bind(this, &M3ItemGold::UpdateGoldView));
}

void M3ItemGold::RefreshGoldView(M3ItemView* view, int goldType, int step) {
  _view = view;
  const bool isGold = view->Owner()->itemInfo.CardType == CardEnum::Gold;
  SetActive(isGold);
  // Step and type keep their old values on a tile without gold.
  if (!isGold) return;

  _step = step;
  _type = goldType;
  int number = 0;
  for (const auto& icon : CommonUtils::FindChildren<SpriteRenderer>(GetNode(), "Icon_")) {
    icon->SetSprite(GoldSprite(goldType, ++number));
  }
  view->ShowIcon(true);
  RefreshGoldState(true);
}

// With a limit of 4, the fourth event plays AniGold4 and then clears the gold; a fifth returns at
// the check. Covered tiles do not wear.
void M3ItemGold::UpdateGoldView() {
  if (!_view) return;
  M3Item& tile = *_view->Owner();
  if (tile.itemInfo.CardType != CardEnum::Gold || !tile.IsLight()) return;
  ++_step;
  RefreshGoldState(false);
  if (_step >= M3ConfigManager::Instance().GetNumValue("glod_icon_max_idx")) tile.itemInfo.CardType = CardEnum::Normal;
}

void M3ItemGold::RefreshGoldState(bool isInit) {
  // A step beyond the tables leaves the animation as it is.
  if (_step >= 0 && _step < std::ssize(kStepStates)) PlayAction(isInit ? kRestingStates[_step] : kStepStates[_step]);
}

void M3ItemGold::GoldDrop() {
  const Vec3 position = OwnNode().Position();
  SendBoardEvent(Game::M3GameEvent::M3_ITEM_COLLECT_GOLD, {.Floats = {position.x, position.y}});
  PlayAction("null");
}

void M3ItemGold::PlayAction(std::string_view state) {
  if (const auto animator = Get<Animator>()) animator->Play(state);
}

}  // namespace velmora
