/*
 * Turns the text of care level scripts into sheet rows, then tests the finished sheets against the
 * table rules. Read goes through the text once, line by line, and collects one level at a time in
 * a LevelReader, where steps, timelines and actions still refer to each other by name. Finish
 * swaps those names for ids and appends the rows, and runs when the next level begins and once
 * more at the end of the text. That delay lets a script use a name before the line that defines
 * it. A malformed line or unknown name stops reading with a ScriptError, while Check gathers its
 * findings and returns them together.
 */
#include "modes/asmr/configs/level_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "modes/asmr/configs/table_rules.h"

namespace velmora::ASMR::LevelScript {
namespace {

// Every ActionType has one word here. A new kind needs its entry as well, or KindId returns 0 for
// its word and Read refuses the action.
constexpr std::pair<std::string_view, int> kKinds[] = {
    {"show", kShowHide},
    {"spine", kEasySpineAnimation},
    {"skin", kEasySpineSetSkin},
    {"move", kMove},
    {"sound", kEasyAudioPlay},
    {"spine_pause", kEasySpineAnimationPause},
    {"spine_resume", kEasySpineAnimationResume},
    {"sound_stop", kEasyAudioPlayStop},
    {"spine_range", kSpineAnimation},
    {"stop", kStop},
    {"zoom", kCameraSizeChange},
    {"camera", kCameraSize},
    {"drag", kDragOrClick},
    {"attach", kAttach},
    {"detach", kDeAttach},
    {"tap", kClick},
    {"rub", kSwipeSingle},
    {"delay", kAutoRunTimeLine},
    {"pinch", kSwipeDouble},
    {"animate", kEasyAnimation},
    {"ending", kEndingShow},
    {"reset", kReset},
    {"video_tap", kEasyVideoPlayerClick},
    {"video_hint", kEasyVideoPlayerClickB},
    {"background", kCameraBackgroundColorChange},
    {"load_video", kLoadVideoClip},
};

// Level 12 gets timelines 12001, 12002 and so on, and actions numbered the same way. Check divides
// by this factor to get the level back, 12034 / 1000 = 12, which holds while a level has fewer
// than 1000 of each. A timeline and an action may share a number, since they stand in separate
// sheets.
constexpr int kIdsPerLevel = 1000;
// Steps are packed closer than the other rows: level 12 has steps 1201, 1202 and so on.
constexpr int kStepsPerLevel = 100;

// Splits at runs of spaces and tabs, so indentation means nothing. The words are views into the
// line, so whatever outlives the line must be copied into a string first.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    // Blanks at the end of a line leave start at the line's end, and this test keeps them from
    // adding an empty word.
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// An empty text gives no items, but empty items between or after commas are kept: "a,,b" gives
// "a", "" and "b", and "a," gives "a" and "". Read and Finish both split the s columns with this,
// so they see the same @names.
std::vector<std::string> Items(std::string_view list) {
  std::vector<std::string> items;
  if (list.empty()) return items;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    items.emplace_back(list.substr(start, comma == list.npos ? list.npos : comma - start));
    if (comma == list.npos) break;
    start = comma + 1;
  }
  return items;
}

// One level being read: its names and the rows they became.
struct LevelReader {
  // 0 means that no level has begun. Read then refuses other lines and Finish has nothing to add.
  int id = 0;
  // Timelines and actions have separate name tables, so a timeline and an action of one level may
  // both be called "wash".
  std::map<std::string, int, std::less<>> timeLineIds;
  std::map<std::string, int, std::less<>> actionIds;
  // Where each use of a name was, to report the ones that name nothing.
  struct Use {
    int line;
    std::string name;
    bool timeLine;
  };
  std::vector<Use> uses;
  // Rows with names still in them, resolved when the level is complete.
  struct PendingTimeLine {
    CustomerTimeLine row;
    // Names in the order of the entries, parallel to the row's start times and wait flags.
    std::vector<std::string> actions;
    std::vector<std::string> finishing;
  };
  std::vector<PendingTimeLine> timeLines;
  struct PendingStep {
    Step row;
    std::string start;
    std::string closing;
    int line;
  };
  std::vector<PendingStep> steps;
  std::vector<ASMRAction> actions;
  // Runs parallel to actions: entry i holds the column numbers, 1 to 8, and raw lists of action i.
  // They wait here because an @name may point to a timeline further down.
  std::vector<std::vector<std::pair<int, std::string>>> actionTexts;
};

// The one way script numbers are read, so that a bad one is reported with its line and with what
// it was meant for.
int NumberOf(int line, std::string_view text, std::string_view what) {
  const auto number = Numbers::TryParseInt(text);
  if (!number) throw ScriptError(line, fmt::format("{} \"{}\" is no whole number", what, text));
  return *number;
}

// The result is always a present list, even for an empty text. This is how "p=" differs from
// leaving p out, which keeps the column without a list.
IntList NumbersOf(int line, std::string_view list, std::string_view what) {
  std::vector<int> numbers;
  for (const std::string& item : Items(list)) numbers.push_back(NumberOf(line, item, what));
  return numbers;
}

// Fills one level row from its "level" line. Settings may come in any order, and one given twice
// keeps its last value. Columns whose setting is left out keep their defaults, which for a list is
// no list at all.
void ReadLevel(int line, const std::vector<std::string_view>& words, Level& level) {
  if (words.size() < 2) throw ScriptError(line, "a level needs its id");
  level.Id = level.LevelId = NumberOf(line, words[1], "the level's id");
  level.Platform = "android";
  for (size_t i = 2; i < words.size(); ++i) {
    // The first equals sign parts key and value, so a value may contain further ones.
    const size_t equals = words[i].find('=');
    if (equals == words[i].npos) throw ScriptError(line, fmt::format("\"{}\" is no setting", words[i]));
    const std::string_view key = words[i].substr(0, equals);
    const std::string_view value = words[i].substr(equals + 1);
    if (key == "res") {
      level.ResLevelId = NumberOf(line, value, "res");
    } else if (key == "object") {
      level.ResName = value;
    } else if (key == "icon") {
      level.Icon = value;
    } else if (key == "unlock") {
      level.UnlockLevelID = NumberOf(line, value, "unlock");
    } else if (key == "tiers") {
      // One entry a paid visit: a count out of reason would take all the memory there is.
      constexpr int kMostTiers = 100;
      const int tiers = NumberOf(line, value, "tiers");
      if (tiers < 0 || tiers > kMostTiers)
        throw ScriptError(line, fmt::format("tiers {} is not from 0 to {}", tiers, kMostTiers));
      // With parentheses this is a count and a value: tiers=3 gives 100, 100, 100. tiers=0 still
      // gives a present, empty list, and OfLevel then asks for the rewards too.
      level.LevelRewardsPercentage = std::vector<int>(tiers, 100);
    } else if (key == "rewards") {
      // The pairs are split into two parallel lists: "1:30,2:1" becomes ids 1, 2 and amounts 30,
      // 1.
      std::vector<int> ids;
      std::vector<int> amounts;
      for (const std::string& item : Items(value)) {
        const size_t colon = item.find(':');
        if (colon == item.npos) throw ScriptError(line, fmt::format("a reward \"{}\" is id:amount", item));
        ids.push_back(NumberOf(line, std::string_view(item).substr(0, colon), "a reward's id"));
        amounts.push_back(NumberOf(line, std::string_view(item).substr(colon + 1), "a reward's amount"));
      }
      level.LevelRewards1 = ids;
      level.LevelRewardsAmount1 = amounts;
    } else if (key == "amounts2") {
      level.LevelRewardsAmount2 = NumbersOf(line, value, "amounts2");
    } else if (key == "amounts3") {
      level.LevelRewardsAmount3 = NumbersOf(line, value, "amounts3");
    } else if (key == "preload") {
      std::vector<std::string> names;
      std::vector<int> sd;
      for (const std::string& item : Items(value)) {
        const size_t colon = item.find(':');
        // Without a colon, substr up to npos takes the whole item: "rinse" gives the name "rinse"
        // and 0, "rinse:1" gives the same name and 1. Both lists therefore keep the same length.
        names.push_back(item.substr(0, colon));
        sd.push_back(colon == item.npos ? 0 : NumberOf(line, std::string_view(item).substr(colon + 1), "sd"));
      }
      level.PreLoadVideo = names;
      level.PreLoadVideoUseSD = sd;
    } else if (key == "platform") {
      level.Platform = value;
    } else {
      throw ScriptError(line, fmt::format("a level has no setting \"{}\"", key));
    }
  }
}

// Completes the level held in the reader: checks its names, replaces them with ids, appends its
// rows to the sheets and empties the reader. The level row itself is already in the sheets by
// then.
void Finish(LevelReader& reader, Sheets& sheets) {
  if (reader.id == 0) return;
  // This must come before the lookups below. It reports an unknown name with the line that used
  // it, and after it the calls to at() can't miss. Uses are stored in reading order, so the first
  // bad one in the script is reported.
  for (const LevelReader::Use& use : reader.uses) {
    const auto& names = use.timeLine ? reader.timeLineIds : reader.actionIds;
    if (!names.contains(use.name))
      throw ScriptError(use.line, fmt::format("no {} is named \"{}\"", use.timeLine ? "timeline" : "action", use.name));
  }
  for (LevelReader::PendingStep& step : reader.steps) {
    step.row.StartTrigger = reader.timeLineIds.at(step.start);
    // A step without a closing timeline gets 0, which the row defines as none.
    step.row.FinishedTrigger = step.closing.empty() ? 0 : reader.timeLineIds.at(step.closing);
    sheets.steps.push_back(step.row);
  }
  for (LevelReader::PendingTimeLine& pending : reader.timeLines) {
    std::vector<int> ids;
    for (const std::string& name : pending.actions) ids.push_back(reader.actionIds.at(name));
    pending.row.ExcuteActionId = ids;
    // The column gets a list only if an "after" line named something. Otherwise it stays without
    // one, unlike the three entry columns, which are present even when empty.
    if (!pending.finishing.empty()) {
      std::vector<int> finishing;
      for (const std::string& name : pending.finishing) finishing.push_back(reader.actionIds.at(name));
      pending.row.FinishedExcuteActionId = finishing;
    }
    sheets.timeLines.push_back(pending.row);
  }
  for (size_t i = 0; i < reader.actions.size(); ++i) {
    ASMRAction& action = reader.actions[i];
    for (const auto& [column, text] : reader.actionTexts[i]) {
      std::vector<std::string> items;
      for (const std::string& item : Items(text)) {
        // Sheets hold timeline ids as text in these columns. If rinse is the third timeline of
        // level 1, "@rinse" becomes "1003", which TableRules later parses back into a number.
        items.push_back(item.starts_with('@') ? std::to_string(reader.timeLineIds.at(item.substr(1))) : item);
      }
      // Read accepts only s1 to s8, so column - 1 stays within these eight pointers; s5 lands in
      // Parameters5. A column given twice keeps the later list.
      TextList* lists[] = {&action.Parameters1, &action.Parameters2, &action.Parameters3, &action.Parameters4,
                           &action.Parameters5, &action.Parameters6, &action.Parameters7, &action.Parameters8};
      *lists[column - 1] = items;
    }
    sheets.actions.push_back(action);
  }
  // Clearing the names and counters makes names local to a level and starts its numbering again at
  // 1.
  reader = {};
}

}  // namespace

// 0 stands for an unknown word, which works because no ActionType has the value 0.
int KindId(std::string_view kind) {
  for (const auto& [name, id] : kKinds) {
    if (name == kind) return id;
  }
  return 0;
}

// Each line is sorted by its first word. On a ScriptError the sheets keep what was added so far,
// including the row of the level being read, so a caller shouldn't use them after a failure.
void Read(std::string_view text, Sheets& sheets) {
  LevelReader reader;
  // The timeline that entries and "after" lines belong to, or null. It points into
  // reader.timeLines, which may move its elements when it grows; that is harmless only because the
  // growing branch sets the pointer anew. Level, step and action lines end the timeline by
  // clearing it.
  LevelReader::PendingTimeLine* timeLine = nullptr;
  int lineNumber = 0;
  for (std::string_view line : Strings::Split(text, '\n')) {
    ++lineNumber;
    // A comment starts at a hash sign anywhere in the line, even inside a word, so no value can
    // contain one.
    if (const size_t hash = line.find('#'); hash != line.npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    const std::string_view head = words[0];
    if (head == "level") {
      // The previous level has to be completed before the reader takes the new id. For the first
      // level this does nothing.
      Finish(reader, sheets);
      Level level;
      ReadLevel(lineNumber, words, level);
      reader.id = level.Id;
      sheets.levels.push_back(level);
      timeLine = nullptr;
      continue;
    }
    if (reader.id == 0) throw ScriptError(lineNumber, "a level comes first");
    if (head == "step") {
      if (words.size() < 2) throw ScriptError(lineNumber, "a step names its first timeline");
      LevelReader::PendingStep step{.row = {}, .start = std::string(words[1]), .closing = {}, .line = lineNumber};
      step.row.Id = reader.id * kStepsPerLevel + static_cast<int>(reader.steps.size()) + 1;
      step.row.LevelId = reader.id;
      step.row.FinishedCount = 1;
      // The last level row is the one being read, since it was appended at its own "level" line.
      // Its steps take over its platform, "android" unless the script sets another.
      step.row.Platform = sheets.levels.back().Platform;
      reader.uses.push_back({lineNumber, step.start, true});
      for (size_t i = 2; i < words.size(); ++i) {
        if (words[i].starts_with("count=")) {
          step.row.FinishedCount = NumberOf(lineNumber, words[i].substr(6), "count");
        } else if (words[i].starts_with("closing=")) {
          step.closing = words[i].substr(8);
          reader.uses.push_back({lineNumber, step.closing, true});
        } else {
          throw ScriptError(lineNumber, fmt::format("a step has no setting \"{}\"", words[i]));
        }
      }
      reader.steps.push_back(step);
      timeLine = nullptr;
    } else if (head == "timeline") {
      if (words.size() < 2) throw ScriptError(lineNumber, "a timeline needs a name");
      const std::string name(words[1]);
      if (reader.timeLineIds.contains(name)) throw ScriptError(lineNumber, fmt::format("\"{}\" is named twice", name));
      LevelReader::PendingTimeLine& added = reader.timeLines.emplace_back();
      // The new entry is already counted in size(), so the first timeline gets 1 without the + 1
      // that steps and actions need.
      added.row.Id = reader.id * kIdsPerLevel + static_cast<int>(reader.timeLines.size());
      // Both lists must exist before the first entry, because the entry branch pushes into them
      // through the optional. A timeline without entries keeps them present and empty, which
      // OfTimeLine accepts.
      added.row.ExcuteStartTime = std::vector<int>();
      added.row.NeedWatingActionFinished = std::vector<int>();
      for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] != "counts")
          throw ScriptError(lineNumber, fmt::format("a timeline has no setting \"{}\"", words[i]));
        added.row.IsEndTriggerStepCount = true;
      }
      reader.timeLineIds[name] = added.row.Id;
      timeLine = &added;
    } else if (head == "after") {
      if (!timeLine) throw ScriptError(lineNumber, "\"after\" belongs to a timeline");
      for (size_t i = 1; i < words.size(); ++i) {
        timeLine->finishing.emplace_back(words[i]);
        reader.uses.push_back({lineNumber, std::string(words[i]), false});
      }
    } else if (head == "action") {
      if (words.size() < 3) throw ScriptError(lineNumber, "an action needs a name and a kind");
      const std::string name(words[1]);
      if (reader.actionIds.contains(name)) throw ScriptError(lineNumber, fmt::format("\"{}\" is named twice", name));
      ASMRAction action;
      action.Id = reader.id * kIdsPerLevel + static_cast<int>(reader.actions.size()) + 1;
      action.Type = KindId(words[2]);
      if (action.Type == 0) throw ScriptError(lineNumber, fmt::format("there is no kind \"{}\"", words[2]));
      std::vector<std::pair<int, std::string>> texts;
      for (size_t i = 3; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "done") {
          action.FinishedTrigger = 1;
        } else if (word.starts_with("p=")) {
          action.Parameters = NumbersOf(lineNumber, word.substr(2), "p");
        } else if (word.size() > 3 && word[0] == 's' && word[1] >= '1' && word[1] <= '8' && word[2] == '=') {
          const std::string list(word.substr(3));
          for (const std::string& item : Items(list)) {
            // Each @name is noted here with its line, since Finish has no line numbers for the
            // texts it resolves.
            if (item.starts_with('@')) reader.uses.push_back({lineNumber, item.substr(1), true});
          }
          texts.emplace_back(word[1] - '0', list);
        } else {
          throw ScriptError(lineNumber, fmt::format("an action has no setting \"{}\"", word));
        }
      }
      reader.actionIds[name] = action.Id;
      reader.actions.push_back(action);
      reader.actionTexts.push_back(std::move(texts));
      timeLine = nullptr;
    } else if (!head.empty() && (std::isdigit(static_cast<unsigned char>(head[0])) != 0)) {
      if (!timeLine) throw ScriptError(lineNumber, "an entry belongs to a timeline");
      if (words.size() < 2) throw ScriptError(lineNumber, "an entry names its action");
      // "wait" is a flag only with a third word after it: "0 wait scrub" waits for scrub, while "0
      // wait" starts an action named wait. In both forms the last word is the action.
      const bool wait = words.size() == 3 && words[1] == "wait";
      if (words.size() > 3 || (words.size() == 3 && !wait))
        throw ScriptError(lineNumber, "an entry is a delay, \"wait\" or not, and an action");
      timeLine->row.ExcuteStartTime->push_back(NumberOf(lineNumber, head, "a delay"));
      timeLine->row.NeedWatingActionFinished->push_back(wait ? 1 : 0);
      timeLine->actions.emplace_back(words.back());
      reader.uses.push_back({lineNumber, std::string(words.back()), false});
    } else {
      throw ScriptError(lineNumber, fmt::format("\"{}\" begins no known line", head));
    }
  }
  // No further "level" line follows the last level, so without this call its steps, timelines and
  // actions would be lost.
  Finish(reader, sheets);
}

std::vector<std::string> Check(const Sheets& sheets) {
  std::vector<std::string> faults;
  std::map<int, const ASMRAction*> actions;
  std::set<int> timeLines;
  // The pointers lead into sheets.actions, which is const here and outlives the map. If two rows
  // share an id, the later one is found.
  for (const ASMRAction& action : sheets.actions) actions[action.Id] = &action;
  for (const CustomerTimeLine& timeLine : sheets.timeLines) timeLines.insert(timeLine.Id);
  const auto levelOf = [](int id) { return id / kIdsPerLevel; };
  for (const Level& level : sheets.levels) {
    for (const std::string& fault : TableRules::OfLevel(level))
      faults.push_back(fmt::format("level {}: {}", level.Id, fault));
    const bool hasSteps = std::ranges::any_of(sheets.steps, [&](const Step& step) { return step.LevelId == level.Id; });
    if (!hasSteps) faults.push_back(fmt::format("level {}: it has no steps", level.Id));
  }
  for (const CustomerTimeLine& timeLine : sheets.timeLines) {
    // Gives OfTimeLine its access to the other rows, with null for an id that no action has.
    const auto find = [&](int id) -> const ASMRAction* {
      const auto found = actions.find(id);
      return found == actions.end() ? nullptr : found->second;
    };
    for (const std::string& fault : TableRules::OfTimeLine(timeLine, find))
      faults.push_back(fmt::format("level {}: timeline {}: {}", levelOf(timeLine.Id), timeLine.Id, fault));
  }
  for (const ASMRAction& action : sheets.actions) {
    for (const std::string& fault : TableRules::OfAction(action))
      faults.push_back(fmt::format("level {}: action {}: {}", levelOf(action.Id), action.Id, fault));
    // OfAction sees a single row, so whether the timelines it names exist can only be decided
    // here, with all the sheets at hand.
    for (int id : TableRules::TimeLinesNamedBy(action)) {
      if (!timeLines.contains(id))
        faults.push_back(fmt::format("level {}: action {} names no timeline {}", levelOf(action.Id), action.Id, id));
    }
  }
  return faults;
}

}  // namespace velmora::ASMR::LevelScript
