/*
 * Builds the face list in two steps: first the faces past the count remembered from the last pick,
 * then faces drawn from shuffled copies of the group pools, one group after another. A face leaves
 * its pool when taken, so it is not drawn again. The remembered count is the only state that lasts
 * between calls.
 */
#include "game/tile/progress/face_picker.h"

#include <algorithm>
#include <set>

#include "framework/utils/random_picks.h"
#include "game/tile/progress/collection_model.h"

namespace velmora {

std::vector<int> FacePicker::Pick(int kinds, bool isLevelSecond) {
  const CollectionModel& collection = CollectionModel::Instance();
  OrderedMap<int, std::vector<int>> pools = collection.UnlockTileDict();
  for (auto& [group, pool] : pools) ExtendMethods::Shuffle(pool);

  std::vector<int> faces;
  std::set<int> groupsOfNewFaces;
  const std::vector<int>& collected = collection.UnlockTiles();
  // A count of 0 means there is no earlier pick to compare with. These faces all go in, even
  // beyond `kinds`.
  for (size_t i = _facesSeen; _facesSeen > 0 && i < collected.size(); ++i) {
    const int group = collection.GetTileGroupId(collected[i]);
    faces.push_back(collected[i]);
    std::erase(pools.at(group), collected[i]);
    groupsOfNewFaces.insert(group);
  }
  _facesSeen = collected.size();

  std::vector<int> turns = pools.Keys();
  std::vector<int> stocked = turns;
  std::erase_if(stocked, [&](int group) { return pools.at(group).empty(); });
  ExtendMethods::Shuffle(turns);
  const int groups = static_cast<int>(turns.size());
  const int start = Random::Range(0, groups);

  for (int i = static_cast<int>(faces.size()); i < std::max(kinds, 1) && !stocked.empty(); ++i) {
    int turn = (start + i) % groups;
    // Passes over groups that just gave a new face, unless isLevelSecond is set. If all of them
    // did, the probes go full circle and end where they began.
    for (int probe = 0; !isLevelSecond && probe < groups && groupsOfNewFaces.contains(turns[turn]); ++probe) {
      turn = (turn + 1) % groups;
    }
    // An empty group hands its turn to a stocked one for the rest of the pick.
    if (pools.at(turns[turn]).empty()) turns[turn] = IListExtensions::RandomPickOne(stocked);
    std::vector<int>& pool = pools.at(turns[turn]);
    faces.push_back(pool.front());
    pool.erase(pool.begin());
    if (pool.empty()) std::erase(stocked, turns[turn]);
  }
  return faces;
}

}  // namespace velmora
