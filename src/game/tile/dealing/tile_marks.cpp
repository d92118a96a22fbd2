/*
 * Chooses which tiles carry a bonus face, gold or an activity's icon. GenBonusLayer sets faces
 * outright, while the other three build a list of candidates and mark from it until the wanted
 * number is reached or the list ends. They work on copies of the lists they are given, but the
 * tiles behind the pointers are the board's own.
 */
#include "game/tile/dealing/tile_marks.h"

#include <algorithm>

#include "engine/core/ordered_map.h"
#include "framework/utils/random_picks.h"

namespace velmora {
namespace {

bool IsSpecial(const M3ItemPtr& tile) {
  return tile->TwinsM3Item() || tile->IsCurtain() || tile->IsGiftBox() || tile->IsGiftChild ||
         tile->CurCardEnum == CardEnum::Wrap;
}

M3ItemList WithoutBoxes(M3ItemList tiles) {
  std::erase_if(tiles, [](const M3ItemPtr& tile) { return tile->IsGiftBox(); });
  return tiles;
}

int Gild(const M3ItemList& tiles, int most) {
  int gilded = 0;
  for (; gilded < most && gilded < std::ssize(tiles); ++gilded) tiles[gilded]->AddGoldCard(tiles[gilded]->Type());
  return gilded;
}

}  // namespace

void GenBonusLayer(const GenBonusLayerData& bonus, const M3LayerList& layerList) {
  if (bonus.IsInValid()) return;
  std::vector<int> faces;
  for (size_t i = 0; i < bonus.Types.size(); ++i) {
    // A negative count adds nothing. Types {7, 8} with counts {2, 1} give 7, 7, 8 before the
    // shuffle.
    faces.insert(faces.end(), std::max(bonus.TypeNums[i], 0), bonus.Types[i]);
  }
  ExtendMethods::Shuffle(faces);

  for (const int fromTop : bonus.BonusGenLayers) {
    // Counted from 1 at the end of the list: of 5 layers, 1 names index 4 and 5 names index 0.
    // Other numbers are passed over.
    if (fromTop < 1 || fromTop > std::ssize(layerList)) continue;
    for (const M3ItemPtr& tile : WithoutBoxes(layerList[layerList.size() - fromTop]->itemList)) {
      if (faces.empty()) return;
      tile->SetType(faces.back());
      faces.pop_back();
    }
  }
}

int GenGoldenTileLucky::GenMatch3Golden(const M3ItemList& leftItemList, int goldenCount) {
  OrderedMap<int, M3ItemList> byFace;
  for (const M3ItemPtr& tile : leftItemList) byFace[tile->Type()].push_back(tile);

  M3ItemList candidates;
  for (const auto& [face, tiles] : byFace) {
    // A kind with a single set is dropped whole if one of its tiles is special, since its gold
    // could not be complete. Other kinds lose just the special tiles.
    if (tiles.size() == M3Const::kM3MatchCount && std::ranges::any_of(tiles, IsSpecial)) continue;
    std::ranges::remove_copy_if(tiles, std::back_inserter(candidates), IsSpecial);
  }
  return Gild(candidates, goldenCount);
}

int GenGoldenTileDefault::GenMatch3Golden(const M3ItemList& leftItemList, int goldenCount) {
  M3ItemList tiles = WithoutBoxes(leftItemList);
  const M3ItemPtr picked = IListExtensions::RandomPickOne(tiles);
  std::erase_if(tiles, [&](const M3ItemPtr& tile) { return !tile->IsSameCard(picked.get()); });
  return Gild(tiles, goldenCount);
}

int GenCollectTile::GenMatch3Collect(const M3ItemList& leftItemList, const M3ItemList& topItemList, int collectCount,
                                     const SpritePtr& collectIcon) {
  M3ItemList covered = leftItemList;
  std::erase_if(covered, [&](const M3ItemPtr& tile) { return std::ranges::count(topItemList, tile) > 0; });

  int marked = 0;
  // The count runs on from one pass to the next: with 5 wanted and 3 covered candidates, 2 of the
  // top tiles are marked.
  for (M3ItemList candidates : {WithoutBoxes(covered), WithoutBoxes(topItemList)}) {
    for (; marked < collectCount && !candidates.empty(); ++marked) {
      const auto tile = candidates.begin() + Random::Range(0, static_cast<int>(candidates.size()));
      (*tile)->AddCollectCard(collectIcon);
      candidates.erase(tile);
    }
  }
  return marked;
}

}  // namespace velmora
