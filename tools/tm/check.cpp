/*
 * Checks the tables behind the triple-match levels and then plays the levels to see whether they
 * can be won. Check starts the game, prints what FindTableFaults returns and, for each group that
 * UseGroup can set, plays designed levels and then generated ones. The games share the singletons,
 * the stored level and the random generator, so these are set again before each game to keep one
 * result from leaning on the last. Outcomes gather in a Tally per level, which is added to the
 * totals that decide the result.
 */
#include "tm/check.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "drive/driver.h"
#include "drive/tm_play.h"
#include "engine/core/random.h"
#include "engine/data/preferences.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "storage/records/activities/storage_activity.h"

namespace velmora::tm {
namespace {

TMatchConfigManager& Tables() { return TMatchConfigManager::Instance(); }

// The level user group the mode reads from its segment settings, as the server would send them.
bool UseGroup(int group) {
  // The default group is what an empty mapping stands for here; another group, such as 300,
  // becomes [{"Id": 1, "UserGroup": 300, "LevelUserGroup": 300}]. The doubled braces in the format
  // strings come out as single ones.
  const std::string mapping = group == TMatchLevelConfigManager::kDefaultLevelUserGroup
                                  ? "[]"
                                  : fmt::format(R"([{{"Id": 1, "UserGroup": {0}, "LevelUserGroup": {0}}}])", group);
  TMatchLevelConfigManager::Instance().InitConfig(
      MetaData{.GroupId = group},
      fmt::format(R"({{"mapping": {}, "store": [], "recharge": [], "revivemapping": []}})", mapping));
  // Asks the model instead of trusting the settings just passed in, so the caller learns whether
  // the group really took hold.
  return RcModel::Instance().GetGroupId() == group;
}

// Forgets the generated levels, so that a seed draws them afresh from the first.
void ForgetGeneratedLevels() {
  for (const std::string& key : Preferences::Keys()) {
    // The keys come with either spelling of the prefix, so both have to be matched.
    if (key.starts_with("TMacthCache") || key.starts_with("TMatchCache")) Preferences::DeleteKey(key);
  }
}

int ItemsIn(const Rc::LayoutRc& layout) {
  int total = 0;
  for (const int count : layout.TargetItemCnt) total += count;
  // A layout may leave out its normal items, which then count as none.
  for (const int count : layout.NormalItemCnt.value_or(Rc::IntList())) total += count;
  for (const int count : layout.RandomItemCnt) total += count;
  return total;
}

// Sums of game outcomes. Time is added for won games only, so LeftPercent weighs what was left
// against the limits of those same games: wins with 30 of 100 and 60 of 200 seconds left give 100
// * 90 / 300 = 30.
struct Tally {
  int played = 0, won = 0, spacedOut = 0, timedOut = 0;
  double secondsLeft = 0, limit = 0;

  void Add(const TMatchPlayer::Outcome& outcome, int levelTimes) {
    ++played;
    won += outcome.won;
    spacedOut += outcome.spacedOut;
    timedOut += outcome.timedOut;
    if (outcome.won) {
      secondsLeft += outcome.secondsLeft;
      limit += levelTimes;
    }
  }
  void Add(const Tally& other) {
    played += other.played;
    won += other.won;
    spacedOut += other.spacedOut;
    timedOut += other.timedOut;
    secondsLeft += other.secondsLeft;
    limit += other.limit;
  }
  // Whole-number division rounds down, so 2 wins in 3 games show as 66; the test keeps an empty
  // tally from dividing by zero.
  int WinPercent() const { return played ? 100 * won / played : 0; }
  // Of the time the won levels gave.
  int LeftPercent() const { return limit > 0 ? static_cast<int>(100 * secondsLeft / limit) : 0; }
};

void PrintLevel(int group, int level, std::string_view kind, const Rc::LayoutRc& layout, const Tally& tally) {
  fmt::print("{:5}  {:5}  {:9}  {:4}  {:5}  {:4}  {:3}/{:<3}  {:3}  {:3}  {:4}%\n", group, level, kind,
             layout.DifficultyMark, ItemsIn(layout), layout.LevelTimes, tally.won, tally.played, tally.spacedOut,
             tally.timedOut, tally.LeftPercent());
}

TMatchPlayer::Outcome Play(Driver& game, int level, const RowPtr<Rc::LayoutRc>& layout, double secondsPerTap) {
  // The stored level and failure count are overwritten before each game, so that neither carries
  // over from the one before.
  RcModel::StorageTMatch().SetMainLevel(level);
  RcModel::StorageTMatch().SetMainLevelFailCnt(0);
  FsmParsForRc enter;
  enter.level = level;
  enter.LayoutRcCfg = layout;
  return TMatchPlayer::PlayLevel(enter, [&] { game.Step(); }, secondsPerTap);
}

}  // namespace

std::vector<std::string> FindTableFaults() {
  std::vector<std::string> faults;
  for (const auto& layout : Tables().LayoutRcList()) {
    RcModel::CheckLayoutValid(Tables().LayoutRcList(), Tables().ItemRcList(), layout->Id, &faults);
    if (layout->LevelTimes <= 0) faults.push_back(fmt::format("layout : {} gives no time", layout->Id));
  }
  // The groups to test further down are those that the level rows name, plus the default one,
  // which must work even if no row names it.
  std::set<int> groups;
  int lastDesigned = 0;
  for (const auto& level : Tables().LevelList()) {
    groups.insert(level->LevelUserGroup);
    lastDesigned = std::max(lastDesigned, level->LevelId);
    for (const int id : {level->LayoutId, level->EasierLayoutId}) {
      if (!Tables().FindLayout(id)) faults.push_back(fmt::format("level row {} names no layout {}", level->Id, id));
    }
  }
  groups.insert(TMatchLevelConfigManager::kDefaultLevelUserGroup);

  // Every level past the designed ones falls in one band.
  std::vector<RowPtr<Rc::LayoutDesign>> bands(Tables().LayoutDesignList().begin(), Tables().LayoutDesignList().end());
  // Sorting lets one pass find both gaps and overlaps. next is the lowest level not yet covered:
  // with designed levels up to 30 it starts at 31, so bands 31 to 50 and 61 to 80 report a gap
  // from 51 to 60, while a second band from 45 reports an overlap at 45.
  std::ranges::sort(bands, {}, [](const auto& band) { return band->LevelMin; });
  int next = lastDesigned + 1;
  for (const auto& band : bands) {
    if (band->LevelMin > next)
      faults.push_back(fmt::format("no design band for levels {} to {}", next, band->LevelMin - 1));
    if (band->LevelMin < next) faults.push_back(fmt::format("design bands overlap at level {}", band->LevelMin));
    if (band->DifficultyValue.size() != 2)
      faults.push_back(fmt::format("band {}: DifficultyValue is no range", band->LevelMin));
    if (band->TargetCntMin < 2) faults.push_back(fmt::format("band {}: TargetCntMin below 2", band->LevelMin));
    // The maximum keeps next from moving back when a band lies inside an earlier one: after 31 to
    // 100, a band 40 to 50 leaves it at 101.
    next = std::max(next, band->LevelMax + 1);
  }
  if (next <= 99999) faults.push_back(fmt::format("no design band from level {}", next));

  for (const int difficulty : {1, 2, 3}) {
    const auto& rows = Tables().TargetDesignList();
    if (std::ranges::none_of(rows, [&](const auto& row) { return row->Difficulty == difficulty; })) {
      faults.push_back(fmt::format("no target design for difficulty {}", difficulty));
    }
  }
  // A group without special layouts is a fault only if some design band can ask for one.
  const bool specialsWanted =
      std::ranges::any_of(Tables().LayoutDesignList(), [](const auto& band) { return band->SpecialRatio > 0; });
  for (const int group : groups) {
    const auto& rows = Tables().LayoutGroupDesignList();
    const auto row = std::ranges::find_if(rows, [&](const auto& each) { return each->LevelUserGroup == group; });
    if (row == rows.end()) {
      faults.push_back(fmt::format("no group design for level user group {}", group));
    } else {
      for (const float share : {(*row)->GarbleNormalValue, (*row)->GarbleHardValue, (*row)->GarbleDemonValue}) {
        if (share < 0 || share > 1)
          faults.push_back(fmt::format("group design {}: a colour share of {}", group, share));
      }
    }
    int specials = 0;
    for (const auto& layout : Tables().LayoutRcList()) {
      if (layout->SpecialType != 1 ||
          std::ranges::find(layout->SpecialUserGroup, group) == layout->SpecialUserGroup.end())
        continue;
      ++specials;
      // This runs per group, so a layout listed for two groups reports a missing easier layout
      // twice.
      if (!Tables().FindLayout(layout->SpecialEasierLayoutId)) {
        faults.push_back(
            fmt::format("special layout {} names no easier layout {}", layout->Id, layout->SpecialEasierLayoutId));
      }
    }
    if (specialsWanted && specials == 0) faults.push_back(fmt::format("no special layout for group {}", group));
  }
  return faults;
}

bool Check(const CheckOptions& options) {
  Driver game{{.data = options.data, .server = false}};
  game.StartInterface();
  const std::vector<std::string> faults = FindTableFaults();
  for (const std::string& fault : faults) fmt::print(stderr, "{}\n", fault);
  fmt::print("{} faults in the tables\n", faults.size());
  // Table faults don't stop the play, but they make the final result false either way.
  if (!options.play) return faults.empty();

  fmt::print("group  level  kind       mark  items  time  won      full  late  left\n");
  Tally designed, generated;
  std::map<int, Tally> byMark;
  bool groupsHeld = true;
  for (const int group : options.groups) {
    if (!UseGroup(group)) {
      fmt::print(stderr, "the segment settings do not give level user group {}\n", group);
      // A group that can't be set is skipped, yet still fails the whole check.
      groupsHeld = false;
      continue;
    }
    for (const auto& row : Tables().LevelList()) {
      if (row->LevelUserGroup != group || row->LevelId > options.designedUpTo) continue;
      const auto layout = Tables().FindLayout(row->LayoutId);
      // Nothing more to report here, as FindTableFaults has already listed the row's missing
      // layout.
      if (!layout) continue;
      Tally tally;
      for (int seed = 1; seed <= options.seeds; ++seed) {
        Random::Seed(seed);
        tally.Add(Play(game, row->LevelId, layout, options.secondsPerTap), layout->LevelTimes);
      }
      PrintLevel(group, row->LevelId, "designed", *layout, tally);
      designed.Add(tally);
    }
    // Each seed draws the levels from the first, as a new player meets them.
    std::map<int, Tally> levels;
    std::map<int, std::pair<std::string, RowPtr<Rc::LayoutRc>>> last;
    for (int seed = 1; seed <= options.seeds; ++seed) {
      ForgetGeneratedLevels();
      // A new model for each seed goes with the cleared preferences, so levels drawn under the
      // last seed are not held over in either place.
      RcModel model;
      for (int level = options.generatedFrom; level <= options.generatedTo; ++level) {
        // Gives each pair of seed and level its own number, so a level's draw doesn't hang on the
        // levels before it using up random numbers: seed 2 and level 31 give 200037.
        Random::Seed(seed * 100003 + level);
        if (!model.isDynamicCfg(level)) continue;
        const auto* cfg = model.GetDynamicCfg(level);
        if (!cfg || !cfg->NormalLayoutRc) {
          fmt::print(stderr, "group {} level {}: nothing generated\n", group, level);
          // Counts as a game played and not won, so a failed generation lowers the generated win
          // rate. If no seed yields a layout, the level gets no printed line but still enters the
          // total.
          levels[level].played += 1;
          continue;
        }
        const bool special = cfg->NormalLayoutRc->Id != Rc::LayoutRc::kDynamicNormalId;
        // Seeded again because generation has used up random numbers; the play starts from the
        // same point however many it took.
        Random::Seed(seed);
        const TMatchPlayer::Outcome outcome = Play(game, level, cfg->NormalLayoutRc, options.secondsPerTap);
        levels[level].Add(outcome, cfg->NormalLayoutRc->LevelTimes);
        byMark[cfg->NormalLayoutRc->DifficultyMark].Add(outcome, cfg->NormalLayoutRc->LevelTimes);
        // Each seed may draw another layout, so the printed mark, items and time are those of the
        // last seed that gave one, while the wins cover all seeds.
        last[level] = {special ? "special" : "generated", cfg->NormalLayoutRc};
      }
    }
    for (const auto& [level, tally] : levels) {
      if (last.contains(level)) PrintLevel(group, level, last[level].first, *last[level].second, tally);
      generated.Add(tally);
    }
  }
  fmt::print("designed: {} of {} won ({}%), {}% of the time left\n", designed.won, designed.played,
             designed.WinPercent(), designed.LeftPercent());
  fmt::print("generated: {} of {} won ({}%), {}% of the time left\n", generated.won, generated.played,
             generated.WinPercent(), generated.LeftPercent());
  for (const auto& [mark, tally] : byMark) {
    fmt::print("  difficulty {}: {} of {} won ({}%), {}% of the time left\n", mark, tally.won, tally.played,
               tally.WinPercent(), tally.LeftPercent());
  }
  // Designed levels allow no loss, generated ones one in ten. Multiplying keeps the test in whole
  // numbers: of 700 games, 630 wins pass (6300 >= 6300) and 629 fail.
  return faults.empty() && groupsHeld && designed.won == designed.played && generated.won * 10 >= generated.played * 9;
}

}  // namespace velmora::tm
