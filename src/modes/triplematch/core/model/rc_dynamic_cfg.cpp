// Levels past the designed ones: a difficulty cycle over the coming levels, and for each level either a special
// designed layout in turn or a layout drawn from the design tables, kept until the level is won.
#include <algorithm>
#include <cmath>
#include <functional>

#include "economy/utils/value_helpers.h"
#include "engine/core/random.h"
#include "engine/data/json.h"
#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/utils/random_picks.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/model/rc_model.h"

namespace velmora {

namespace {

using Rc::IntList;
using Rc::ItemRc;
using Rc::LayoutRc;
using ItemRow = RowPtr<ItemRc>;

// The pattern is known only at run time, hence fmt::runtime; a pattern that does not match its
// argument throws here instead of failing the build.
std::string Key(std::string_view format, int level) { return fmt::format(fmt::runtime(format), level); }

// A uniform draw from `min` up to but not including `max`, from the game's shared generator.
int Draw(int min, int max) { return Random::Range(min, max); }
// A [min, max] column, both ends included; 0 for a column that holds no range.
int DrawRange(const IntList& range) {
  // A column of [3, 5] becomes Draw(3, 6) and gives 3, 4 or 5, while [4] gives 4 without drawing.
  // Entries after the second are not read.
  if (range.empty()) return 0;
  if (range.size() == 1) return range[0];
  return Draw(range[0], range[1] + 1);
}

using Difficulty = RcModel::RcDifficulty;

// The difficulties are kept in the preferences by their numbers; a number of none reads as normal where a column is
// chosen, and adds no other kinds.
Difficulty DifficultyOf(int number) { return static_cast<Difficulty>(number); }
int NumberOf(Difficulty difficulty) { return static_cast<int>(difficulty); }
// Relies on Normal having the lowest and Demon the highest number of the difficulties, with no
// gaps between them.
bool IsKnown(Difficulty difficulty) { return difficulty >= Difficulty::Normal && difficulty <= Difficulty::Demon; }

// The result refers to one of the arguments, so it must be used or copied before they go; the
// callers here pass table columns.
template <class T>
const T& ByDifficulty(Difficulty difficulty, const T& normal, const T& hard, const T& demon) {
  return difficulty == Difficulty::Demon ? demon : difficulty == Difficulty::Hard ? hard : normal;
}

// Items are compared by id, not by pointer, so two rows with the same id count as one item.
bool Holds(const std::vector<ItemRow>& list, int id) {
  return std::any_of(list.begin(), list.end(), [id](const ItemRow& item) { return item->Id == id; });
}

// The items that may stand in a generated level.
std::vector<ItemRow> UsableItems() {
  std::vector<ItemRow> usable;
  for (const auto& item : TMatchConfigManager::Instance().ItemRcList()) {
    if (!item->Forbid) usable.push_back(item);
  }
  return usable;
}

// One of the usable items that passes `fits` and is in none of `placed`; failing that, one of those in none of
// `placed`; null when every usable item is placed.
ItemRow Pick(const std::vector<ItemRow>& usable, const std::vector<const std::vector<ItemRow>*>& placed,
             const std::function<bool(const ItemRc&)>& fits) {
  // Works in two passes: first the usable items not yet placed, then those of them that pass
  // `fits`. The second pass is a preference, not a demand, so callers can get an item that does
  // not fit.
  std::vector<ItemRow> free;
  for (const auto& item : usable) {
    if (std::none_of(placed.begin(), placed.end(), [&](const auto* list) { return Holds(*list, item->Id); })) {
      free.push_back(item);
    }
  }
  std::vector<ItemRow> candidates;
  if (fits)
    std::copy_if(free.begin(), free.end(), std::back_inserter(candidates), [&](const auto& i) { return fits(*i); });
  // With no fitting item, or no `fits` at all, the whole free list becomes the choice.
  if (candidates.empty()) candidates = std::move(free);
  // Must come before the draw, as an empty list has no index to draw.
  if (candidates.empty()) return nullptr;
  return candidates[Draw(0, static_cast<int>(candidates.size()))];
}

int Sum(const IntList& counts) {
  int total = 0;
  for (const int count : counts) total += count;
  return total;
}

// Looks at the ids alone; the counts beside them are not checked. NormalItemId may be absent and
// then reads as empty.
bool AllItemsKnown(const LayoutRc& layout) {
  for (const IntList* ids : {&layout.TargetItemId, &layout.RandomItemId}) {
    for (const int id : *ids) {
      if (!RcModel::GetItem(id)) return false;
    }
  }
  for (const int id : layout.NormalItemId.value_or(IntList())) {
    if (!RcModel::GetItem(id)) return false;
  }
  return true;
}

}  // namespace

RowPtr<Rc::ItemRc> RcModel::GetItem(int id) { return TMatchConfigManager::Instance().FindItem(id); }

RcModel::ItemColor RcModel::GetItemColor(const Rc::ItemRc& item) { return static_cast<ItemColor>(item.ColorClass()); }

// A designed row counts only if it is for this level and the player's own group, so the same level
// can be designed for one group and generated for another.
bool RcModel::isDynamicCfg(int level) const {
  const int group = GetGroupId();
  const auto& rows = TMatchConfigManager::Instance().LevelList();
  return std::none_of(rows.begin(), rows.end(),
                      [&](const auto& row) { return row->LevelId == level && row->LevelUserGroup == group; });
}

// Removes the stored text alone. The level's planned difficulty has its own key and stays, and an
// entry already in dynamicCfgs goes on answering GetDynamicCfg.
void RcModel::DeleteDynamicCfgCache(int level) { Preferences::DeleteKey(Key(TMatchCacheKeyDynamicCfg, level)); }

// Reads a level back from the preferences. An empty result, for whatever reason, makes
// GetDynamicCfg draw the level anew and write over the stored text.
std::optional<RcModel::TMatchDynamicCfg> RcModel::CachedDynamicCfg(int level) {
  const std::string key = Key(TMatchCacheKeyDynamicCfg, level);
  if (!Preferences::HasKey(key)) return std::nullopt;
  TMatchDynamicCfg cfg;
  // Covers both the parsing and the filling, so a damaged text counts as no stored level and does
  // not reach the caller as an exception.
  try {
    FillFromJson(cfg, Json::Parse(Preferences::GetString(key)));
  } catch (const std::exception&) {
    DebugUtil::LogError("can not Deserialize dynamic cfg!");
    return std::nullopt;
  }
  // GenerateDynamicCfg can give a cfg without layouts when no target can be drawn; such a one is
  // dropped without an error in the log.
  if (!cfg.EasierLayoutRc) return std::nullopt;
  // The pointers are tested before AllItemsKnown dereferences them. An id that has left the item
  // table since the level was stored makes the level be drawn again.
  if (!cfg.Level || !cfg.NormalLayoutRc || !AllItemsKnown(*cfg.NormalLayoutRc) || !AllItemsKnown(*cfg.EasierLayoutRc)) {
    DebugUtil::LogError("dynamicData inValid from local cache!");
    return std::nullopt;
  }
  return cfg;
}

// Looks in memory, then in the preferences, and generates last. The result points into
// dynamicCfgs, so the caller does not own it; it is null when no design band covers the level.
const RcModel::TMatchDynamicCfg* RcModel::GetDynamicCfg(int level) {
  if (const auto found = dynamicCfgs.find(level); found != dynamicCfgs.end()) return &found->second;
  std::optional<TMatchDynamicCfg> cfg = CachedDynamicCfg(level);
  if (!cfg) {
    const auto& bands = TMatchConfigManager::Instance().LayoutDesignList();
    // Both ends of a band belong to it, and where bands overlap the first in the table wins.
    const auto band = std::find_if(bands.begin(), bands.end(), [level](const auto& row) {
      return row->LevelMin <= level && level <= row->LevelMax;
    });
    if (band == bands.end()) return nullptr;
    cfg = GenerateDynamicCfg(level, **band);
    // Stored at once, because the level comes from random draws: without this the next start would
    // build a different one under the same number.
    Preferences::SetString(Key(TMatchCacheKeyDynamicCfg, level), ToJsonText(*cfg, {.skipNulls = true}));
  }
  return &(dynamicCfgs[level] = std::move(*cfg));
}

// Not a pure function: besides drawing from the shared generator it writes the cycle plan, the
// previous difficulty and the special index to the preferences. A second call for the same level
// moves these on and gives another layout, which is why GetDynamicCfg calls it only after both
// caches fail.
RcModel::TMatchDynamicCfg RcModel::GenerateDynamicCfg(int level, const Rc::LayoutDesign& design) {
  const int group = GetGroupId();
  TMatchDynamicCfg cfg;
  auto row = std::make_shared<Rc::Level>();
  row->Id = row->LevelId = level;
  row->LevelUserGroup = TMatchLevelConfigManager::kDefaultGroup;
  row->LayoutId = TMatchDynamicCfg::TMatchDynamicNormalLayoutId;
  row->EasierLayoutId = TMatchDynamicCfg::TMatchDynamicEasierLayoutId;
  row->ReduceGradeThreshold = design.ReduceGradeThreshold;
  cfg.Level = row;

  // The planned difficulty: a level that starts a cycle plans n normal levels, then a hard and a demon one.
  Difficulty difficulty = Difficulty::Normal;
  // A key for this level means that an earlier level already planned it.
  if (const std::string key = Key(TMatchCacheKeyDynamicN, level); Preferences::HasKey(key)) {
    difficulty = DifficultyOf(Preferences::GetInt(key, NumberOf(Difficulty::Normal)));
  } else {
    // With level 101 and a draw of 3, levels 101 to 103 are planned normal, 104 hard and 105
    // demon. Level 106 then finds no key and starts the next cycle.
    const int n = DrawRange(design.DifficultyValue);
    for (int j = level; j < level + n; ++j)
      Preferences::SetInt(Key(TMatchCacheKeyDynamicN, j), NumberOf(Difficulty::Normal));
    Preferences::SetInt(Key(TMatchCacheKeyDynamicN, level + n), NumberOf(Difficulty::Hard));
    Preferences::SetInt(Key(TMatchCacheKeyDynamicN, level + n + 1), NumberOf(Difficulty::Demon));
  }
  // Read before either branch below overwrites it with this level's difficulty.
  const Difficulty previous =
      DifficultyOf(Preferences::GetInt(TMatchCacheKeyPreDifficult, NumberOf(Difficulty::Normal)));
  // Gives 1 to 100, so SpecialRatio works as a percentage: 30 lets the rolls 1 to 30 through, and
  // 0 lets none.
  const int roll = Draw(1, 101);

  // No special layout follows directly on a demon level, whether that one was generated or was
  // itself a special one marked as demon.
  if (previous != Difficulty::Demon && roll <= design.SpecialRatio) {
    std::vector<RowPtr<LayoutRc>> specials;
    for (const auto& layout : TMatchConfigManager::Instance().LayoutRcList()) {
      const auto& groups = layout->SpecialUserGroup;
      if (layout->SpecialType == 1 && std::find(groups.begin(), groups.end(), group) != groups.end()) {
        specials.push_back(layout);
      }
    }
    // Without a special layout for the group the level is drawn like any other.
    if (!specials.empty()) {
      // The index stored is the one to use next. With three specials it runs 0, 1, 2, then 3 is
      // read, lies past the end and starts again at 0. The same test covers a list that has become
      // shorter.
      int index = Preferences::GetInt(TMatchCacheKeyDynamicSpecialIndex, 0);
      if (index < 0 || index > static_cast<int>(specials.size()) - 1) index = 0;
      Preferences::SetInt(TMatchCacheKeyDynamicSpecialIndex, index + 1);
      cfg.NormalLayoutRc = specials[index];
      cfg.EasierLayoutRc = TMatchConfigManager::Instance().FindLayout(specials[index]->SpecialEasierLayoutId);
      // The layout's own mark is recorded, not the planned difficulty, since the next level's
      // check asks what was really played.
      Preferences::SetInt(TMatchCacheKeyPreDifficult, specials[index]->DifficultyMark);
      return cfg;
    }
  }

  Preferences::SetInt(TMatchCacheKeyPreDifficult, NumberOf(difficulty));
  const Difficulty d = difficulty;
  auto normal = std::make_shared<LayoutRc>();
  auto easier = std::make_shared<LayoutRc>();
  normal->Id = TMatchDynamicCfg::TMatchDynamicNormalLayoutId;
  easier->Id = TMatchDynamicCfg::TMatchDynamicEasierLayoutId;
  // Both layouts carry the same type and mark. Type 2 is the one whose Random columns
  // CheckLayoutValid examines, and `place` fills those columns for demon levels alone.
  for (LayoutRc* layout : {normal.get(), easier.get()}) {
    layout->LevelType = d == Difficulty::Demon ? 2 : 1;
    layout->DifficultyMark = NumberOf(d);
  }

  // Targets: the first from the difficulty's layers, the second of its theme, the rest akin to either by colour or
  // layer.
  const std::vector<ItemRow> usable = UsableItems();
  std::vector<ItemRow> targets, unTargets;
  // These lists hold pointers to the vectors, so each Pick sees what the earlier picks have added.
  const std::vector<const std::vector<ItemRow>*> inTargets{&targets};
  const std::vector<const std::vector<ItemRow>*> inEither{&targets, &unTargets};
  const auto& targetDesigns = TMatchConfigManager::Instance().TargetDesignList();
  const auto targetDesign = std::find_if(targetDesigns.begin(), targetDesigns.end(),
                                         [d](const auto& row) { return row->Difficulty == NumberOf(d); });
  // Without a design row for the difficulty the list is empty, no item fits, and Pick falls back
  // to any usable item.
  const IntList firstLayers = targetDesign == targetDesigns.end() ? IntList() : (*targetDesign)->FirstTargetLayer;
  const ItemRow a = Pick(usable, inTargets, [&](const ItemRc& item) {
    return std::find(firstLayers.begin(), firstLayers.end(), item.Layer) != firstLayers.end();
  });
  // Null only when there is no usable item at all. The cfg then goes back with its Level row and
  // no layouts.
  if (!a) return cfg;
  targets.push_back(a);
  // `a` is already among the targets, so it cannot be picked again here.
  const ItemRow b = Pick(usable, inTargets, [&](const ItemRc& item) { return item.ThemeId == a->ThemeId; });
  if (b) targets.push_back(b);
  // `b` is null only if `a` was the sole usable item; `second` then stands for `a`, so the code
  // below needs no null check.
  const ItemRow& second = b ? b : a;
  const int moreTargets =
      DrawRange(ByDifficulty(d, design.TargetTypeNormal, design.TargetTypeHard, design.TargetTypeDemon));
  for (int i = 0; i < moreTargets; ++i) {
    // Gives 1 to 4 with equal chance. It is drawn outside the lambda so that all items are judged
    // by one rule within a pick.
    const int by = Draw(1, 5);
    const ItemRow next = Pick(usable, inTargets, [&](const ItemRc& item) {
      switch (by) {
        case 1: return GetItemColor(item) == GetItemColor(*a);
        case 2: return item.Layer == a->Layer;
        case 3: return GetItemColor(item) == GetItemColor(*second);
        default: return item.Layer == second->Layer;
      }
    });
    // Once the usable items run out the level simply has fewer targets than drawn.
    if (next) targets.push_back(next);
  }
  for (const auto& target : targets) {
    normal->TargetItemId.push_back(target->Id);
    // A draw that rounds to no copies would leave a target that can never be taken: every target has a triple.
    normal->TargetItemCnt.push_back(
        std::max(3, CommonUtils3::UpToMultipleOf3(Draw(design.TargetCntMin, design.TargetCntMax + 1))));
  }
  // The easier layout has the same targets and copies, and later the same time; the two differ
  // only in the other kinds placed below.
  easier->TargetItemId = normal->TargetItemId;
  easier->TargetItemCnt = normal->TargetItemCnt;

  // The other kinds: some of a target's colour, the rest of a target's theme, with counts spread about a mean.
  int kinds = 0, amount = 0;
  // These defaults hold where no row is found: no group row means a factor of 1 and no kinds
  // picked by colour.
  float lower = 0, garble = 0, untargetFactor = 1;
  if (IsKnown(d)) {
    kinds = DrawRange(ByDifficulty(d, design.UntargetTypeNormal, design.UntargetTypeHard, design.UntargetTypeDemon));
    amount = DrawRange(ByDifficulty(d, design.UntargetCntNormal, design.UntargetCntHard, design.UntargetCntDemon));
    lower = ByDifficulty(d, design.UntargetNormalLower, design.UntargetHardLower, design.UntargetDemonLower);
  }
  const auto& groupDesigns = TMatchConfigManager::Instance().LayoutGroupDesignList();
  const auto groupDesign = std::find_if(groupDesigns.begin(), groupDesigns.end(),
                                        [group](const auto& row) { return row->LevelUserGroup == group; });
  if (groupDesign != groupDesigns.end()) {
    untargetFactor = (*groupDesign)->UntargetCntValue;
    garble = ByDifficulty(d, (*groupDesign)->GarbleNormalValue, (*groupDesign)->GarbleHardValue,
                          (*groupDesign)->GarbleDemonValue);
  }
  // Both totals are cut to whole numbers, and the easier one is taken from the normal one: a
  // factor of 1.5 on 100 gives 150, and a lower value of 0.5 then gives 75.
  const int totalNormal = static_cast<int>(untargetFactor * static_cast<float>(amount));
  const int totalEasy = static_cast<int>(lower * static_cast<float>(totalNormal));
  // The mean number of copies per kind. The test on kinds keeps the division from a zero divisor.
  const auto base = [kinds](int total) {
    return kinds > 0
               ? CommonUtils3::UpToMultipleOf3(static_cast<int>(static_cast<float>(total) / static_cast<float>(kinds)))
               : 0;
  };
  // Multiples of 3, so a base that is one stays one, and each run of five adds up to 0, which
  // keeps the mean.
  constexpr int kOffsets[] = {6, 3, 0, -3, -6};
  IntList countNormal, countEasy;
  for (int i = 0; i < kinds; ++i) {
    const int normalCount = base(totalNormal) + kOffsets[i % 5];
    const int easyCount = base(totalEasy) + kOffsets[i % 5];
    // Anything of 3 or less becomes 3, so no kind has zero or negative copies: a base of 6 gives
    // 12, 9, 6, 3 and 0, and the last is raised to 3. A count of exactly 3 is also what `place`
    // looks for on demon levels.
    countNormal.push_back(normalCount < 4 ? 3 : normalCount);
    countEasy.push_back(easyCount < 4 ? 3 : easyCount);
  }
  // With 9 kinds and a garble value of 0.5, 4 kinds go by colour and the other 5 by theme. The
  // minimum holds the number to `kinds` if the value is above 1.
  const int byColour = std::min(kinds, static_cast<int>(garble * static_cast<float>(kinds)));
  for (int i = 0; i < byColour; ++i) {
    // An even choice between the first two targets; the theme loop below draws among all of them.
    const ItemRow& like = Draw(0, 2) == 0 ? a : second;
    if (const ItemRow next =
            Pick(usable, inEither, [&](const ItemRc& item) { return GetItemColor(item) == GetItemColor(*like); })) {
      unTargets.push_back(next);
    }
  }
  for (int i = byColour; i < kinds; ++i) {
    const ItemRow& like = targets[Draw(0, static_cast<int>(targets.size()))];
    if (const ItemRow next =
            Pick(usable, inEither, [&](const ItemRc& item) { return item.ThemeId == like->ThemeId; })) {
      unTargets.push_back(next);
    }
  }

  // A demon level keeps its kinds of three copies apart: with more of their like they form a pool that every kind of
  // must stand in.
  const auto place = [&](LayoutRc& layout, const IntList& counts) {
    // Both columns must be present even if they stay empty: the total below dereferences them, and
    // CheckLayoutValid refuses a layout that has just one.
    layout.NormalItemId.emplace();
    layout.NormalItemCnt.emplace();
    // The counts go by position in unTargets. That list can be shorter than the counts when items
    // ran out, but never longer.
    for (size_t i = 0; i < unTargets.size(); ++i) {
      if (d == Difficulty::Demon && counts[i] == 3) continue;
      layout.NormalItemId->push_back(unTargets[i]->Id);
      layout.NormalItemCnt->push_back(counts[i]);
    }
    if (d != Difficulty::Demon) return;
    std::vector<ItemRow> pool;
    for (size_t i = 0; i < unTargets.size(); ++i) {
      if (counts[i] == 3) pool.push_back(unTargets[i]);
    }
    const int c = static_cast<int>(pool.size());
    // Up to 2c kinds join the first c: with c = 4 the pool grows to 12. The candidates are
    // gathered anew each turn because the last one drawn is now in the pool; when none are left,
    // the remaining turns add nothing.
    for (int turn = 0; turn < 2 * c; ++turn) {
      std::vector<ItemRow> candidates;
      for (const auto& item : usable) {
        if (!Holds(targets, item->Id) && !Holds(unTargets, item->Id) && !Holds(pool, item->Id)) {
          candidates.push_back(item);
        }
      }
      if (!candidates.empty()) pool.push_back(candidates[Draw(0, static_cast<int>(candidates.size()))]);
    }
    IntList ids;
    for (const auto& item : pool) ids.push_back(item->Id);
    // Only the first t ids are used below, so the order settled here decides which kinds stand in
    // the level.
    CommonUtils::ListRandom(ids);
    // A pool shorter than the draw gives what it holds.
    const int t = std::min(Draw(c, c + 4), static_cast<int>(ids.size()));
    // With c = 4 the draw gives 4 to 7 kinds. With c = 0 the pool is empty, t is 0 and the Random
    // columns stay empty.
    for (int i = 0; i < t; ++i) {
      layout.RandomItemId.push_back(ids[i]);
      layout.RandomItemCnt.push_back(3);
      layout.RandomItemCntRange.push_back(0);
      layout.RandomItemMustHold.push_back(1);
    }
    // Minimum and maximum both equal the list's size, which also keeps within the limit that
    // CheckLayoutValid sets for the maximum.
    layout.RandomItemIdCntMin = layout.RandomItemIdCntMax = static_cast<int>(layout.RandomItemId.size());
  };
  // Each call draws its own pool, so on a demon level the two layouts can hold different random
  // kinds. The lower counts of the easier one can also send more kinds into its pool.
  place(*normal, countNormal);
  place(*easier, countEasy);

  // The time is reckoned from the copies of the normal layout alone.
  const int total = Sum(normal->TargetItemCnt) + Sum(*normal->NormalItemCnt) + Sum(normal->RandomItemCnt);
  const float perItem = IsKnown(d) ? ByDifficulty(d, design.TimeNormal, design.TimeHard, design.TimeDemon) : 1.0f;
  const int time = static_cast<int>(perItem * static_cast<float>(total));
  // Rounds up to a multiple of 5 in whole numbers: 91 becomes 95, while 90 stays 90.
  normal->LevelTimes = easier->LevelTimes = (time + 4) / 5 * 5;
  // The layouts are attached only when complete, so the early return above leaves both pointers
  // null.
  cfg.NormalLayoutRc = normal;
  cfg.EasierLayoutRc = easier;
  return cfg;
}

// Checks the tables it is given, not those of the config manager. Faults of shape end the check at
// the first one; unknown ids and overlaps are gathered so that one run reports them together.
// `faults` may be null, and the log gets the texts either way.
bool RcModel::CheckLayoutValid(const Rows<Rc::LayoutRc>& layouts, const Rows<Rc::ItemRc>& items, int layoutId,
                               std::vector<std::string>* faults) {
  const auto report = [&](std::string text) {
    // The text goes in as an argument, so braces within it are not read as a format. It is logged
    // before it is moved away.
    DebugUtil::LogError("{0}", text);
    if (faults) faults->push_back(std::move(text));
  };
  const auto found = std::find_if(layouts.begin(), layouts.end(), [&](const auto& row) { return row->Id == layoutId; });
  if (found == layouts.end()) {
    report(fmt::format("layout : {0} can not find", layoutId));
    return false;
  }
  const LayoutRc& layout = **found;
  const int id = layout.Id;
  // Comes first so that the ids and counts can be treated as pairs.
  if (layout.TargetItemId.size() != layout.TargetItemCnt.size()) {
    report(fmt::format("layout : {0} TargetItemId.size != TargetItemCnt.size", id));
    return false;
  }
  for (size_t i = 0; i < layout.TargetItemCnt.size(); ++i) {
    const int count = layout.TargetItemCnt[i];
    // A target needs copies, so 0 is refused here; the normal and random counts below may be 0.
    if (count == 0 || count % 3 != 0) {
      report(fmt::format("layout : {0} TargetItemCnt index {1}, value is {2}", id, i, count));
      return false;
    }
  }
  for (size_t i = 0; i < layout.TargetItemId.size(); ++i) {
    if (std::count(layout.TargetItemId.begin(), layout.TargetItemId.end(), layout.TargetItemId[i]) > 1) {
      report(fmt::format("layout : {0} TargetItemId has same value!", id));
      return false;
    }
  }
  // The two columns must be both present or both absent. The sizes are compared only once that is
  // known, so neither is dereferenced while empty.
  if (layout.NormalItemId.has_value() != layout.NormalItemCnt.has_value() ||
      (layout.NormalItemId && layout.NormalItemId->size() != layout.NormalItemCnt->size())) {
    report(fmt::format("layout : {0} NormalItemId.size != NormalItemCnt.size", id));
    return false;
  }
  const IntList normalIds = layout.NormalItemId.value_or(IntList());
  const IntList normalCounts = layout.NormalItemCnt.value_or(IntList());
  for (size_t i = 0; i < normalCounts.size(); ++i) {
    if (normalCounts[i] % 3 != 0) {
      report(fmt::format("layout : {0} NormalItemCnt index {1}, value is {2}", id, i, normalCounts[i]));
      return false;
    }
  }
  // Other types skip the checks on the counts, but their RandomItemId still goes through the id
  // and overlap checks below.
  if (layout.LevelType == 2) {
    const size_t size = layout.RandomItemId.size();
    if (layout.RandomItemCnt.size() != size || layout.RandomItemCntRange.size() != size ||
        layout.RandomItemMustHold.size() != size) {
      report(
          fmt::format("layout : {0} RandomItemId.size != RandomItemCnt.size ||"
                      "RandomItemId.size != RandomItemCntRange.size ||RandomItemId.size != RandomItemMustHold.size ||",
                      id));
      return false;
    }
    if (layout.RandomItemIdCntMax > static_cast<int>(size)) {
      report(fmt::format("layout : {0} RandomItemIdCntMax > RandomItemId.Count", id));
      return false;
    }
    for (size_t i = 0; i < size; ++i) {
      if (layout.RandomItemCnt[i] % 3 != 0) {
        report(fmt::format("layout : {0} RandomItemCnt index {1}, value is {2}", id, i, layout.RandomItemCnt[i]));
        return false;
      }
    }
  }
  const auto known = [&](int itemId) {
    return std::any_of(items.begin(), items.end(), [itemId](const auto& row) { return row->Id == itemId; });
  };
  // From here on faults no longer return at once, so that all the bad ids are reported.
  bool valid = true;
  for (const auto& [name, ids] : {std::pair<const char*, const IntList*>{"TargetItemId", &layout.TargetItemId},
                                  {"NormalItemId", &normalIds},
                                  {"RandomItemId", &layout.RandomItemId}}) {
    for (const int itemId : *ids) {
      if (known(itemId)) continue;
      report(fmt::format("layout : {0} {1} : {2} can not find in items", id, name, itemId));
      valid = false;
    }
  }
  // The overlap check runs only on a layout whose ids are all known.
  if (!valid) return false;
  // A target may stand in no other column. Generated layouts keep to this because Pick and the
  // demon pool leave out the targets.
  for (const int target : layout.TargetItemId) {
    if (std::find(normalIds.begin(), normalIds.end(), target) != normalIds.end()) {
      report(fmt::format("layout : {0} TargetItemId : {1} should not exist in NormalItemId", id, target));
      valid = false;
    }
    if (std::find(layout.RandomItemId.begin(), layout.RandomItemId.end(), target) != layout.RandomItemId.end()) {
      report(fmt::format("layout : {0} TargetItemId : {1} should not exist in RandomItemId", id, target));
      valid = false;
    }
  }
  return valid;
}

}  // namespace velmora
