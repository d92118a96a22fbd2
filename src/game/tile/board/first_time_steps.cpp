/*
 * Turns moments of normal play into analytics events, by building an event's name from a level
 * number and a word for the moment, and looking it up among the enum's values. The FirstTimeSteps
 * functions only decide and keep no state; the M3GameManager methods below take the level from
 * boardHost, ask them, and report the answer if there is one. Moments after a win count by levels
 * passed, the others by the current level.
 */
#include "game/tile/board/first_time_steps.h"

#include <fmt/format.h>

#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_host.h"

namespace velmora {
namespace {

using Step = std::optional<GameEventType>;

constexpr int kLastFollowedLevel = 15;
constexpr int kLastOneLayoutLevel = 5;
constexpr int kFirstContinueLevel = 3;

// Both ends of the range are included. Level 3 with "Win" looks up GameEventFteLevel3Win; level 16
// is past the default range and gives nothing.
Step StepOf(int level, std::string_view what, int firstLevel = 1, int lastLevel = kLastFollowedLevel) {
  if (level < firstLevel || level > lastLevel) return std::nullopt;
  return ParseEnum<GameEventType>(fmt::format("GameEventFteLevel{}{}", level, what));
}

void Send(Step step) {
  if (step) boardHost->ReportStep(*step);
}

// When the host's number is 4, three levels are passed, and the event is named for level 3.
int PassedLevels() { return boardHost->LevelNumber() - 1; }

}  // namespace

Step FirstTimeSteps::Enter(int level) { return StepOf(level, "Enter"); }

Step FirstTimeSteps::Click(int level, int clickNum) {
  return clickNum == 1 ? StepOf(level, "Firstmove", 1, 1) : Step();
}

// A second layout reports its first and tenth triples, from level 6 on.
Step FirstTimeSteps::Match(int level, bool isLevelSecond, int matchCount) {
  constexpr int kTenth = 10;
  // Levels 4 and 5 send the event named for the tenth triple at the fifth.
  constexpr int kFifth = 5;

  if (isLevelSecond) {
    if (matchCount != 1 && matchCount != kTenth) return std::nullopt;
    return StepOf(level, matchCount == 1 ? "Remove1B" : "Remove10B", kLastOneLayoutLevel + 1);
  }
  if (matchCount == 1) return StepOf(level, level == 1 ? "Remove" : "Remove1");
  if (matchCount == (level == 3 ? kTenth : kFifth)) return StepOf(level, "Remove10", 3, kLastOneLayoutLevel);
  return std::nullopt;
}

Step FirstTimeSteps::Victory(int passed) { return StepOf(passed, "Win"); }

Step FirstTimeSteps::BackHome(int passed) { return StepOf(passed, "BackMain", 1, kLastOneLayoutLevel); }

Step FirstTimeSteps::Continue(int passed) {
  return StepOf(passed, "Continue", kFirstContinueLevel, kLastOneLayoutLevel);
}

void M3GameManager::SendBeganLevelBi() {
  if (boardHost->IsNormalLevel()) Send(FirstTimeSteps::Enter(boardHost->LevelNumber()));
}

void M3GameManager::SendMatchBi(int matchCount) {
  if (!boardHost->IsNormalLevel()) return;
  Send(FirstTimeSteps::Match(boardHost->LevelNumber(), boardHost->IsLevelSecond(), matchCount));
}

void M3GameManager::SendClickBi(int clickNum) { Send(FirstTimeSteps::Click(boardHost->LevelNumber(), clickNum)); }

void M3GameManager::SendGameVictoryBI() {
  if (boardHost->IsNormalLevel()) Send(FirstTimeSteps::Victory(PassedLevels()));
}

void M3GameManager::SendBackHomeBi() { Send(FirstTimeSteps::BackHome(PassedLevels())); }

void M3GameManager::SendContinueBi() { Send(FirstTimeSteps::Continue(PassedLevels())); }

}  // namespace velmora
