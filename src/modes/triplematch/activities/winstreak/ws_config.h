#pragma once

#include <string>

#include "configs/core/table.h"
#include "framework/core/manager.h"
#include "liveops/winstreak/core/win_streak_sheets.h"

namespace velmora::RcWinStreak {

inline constexpr char kBuiltInConfig[] = "Configs/RcJson/Events/TMWinStreak/eventtmwinstreak";

// The out rate follows the difficulty entered; two boosts or a revive raise it; no replay rule; the falling heads are
// drawn from the game's generator as it stands.
inline constexpr WinStreakTraits kTraits{.name = "3D win streak", .outRateByDifficulty = true, .upRateBoosts = 2};

// The 3D mode's win-streak sheets: they come with the activity's entry in the list, or else from the built-in file.
class RcWinStreakConfigManager : public Manager<RcWinStreakConfigManager> {
 public:
  // From the server's text when it is an object of the three sheets that the contest can play (CheckTables); a text
  // that is missing, incomplete or no JSON at all is passed over for the built-in file. When that cannot be read
  // either, the lists stay as they were.
  void InitConfig(const std::string& configJson);
  static bool CheckTable(const Json& table);
  static bool CanPlay(const Json& table);
  // Throws TableError for sheets without the three, or that the contest cannot play (WinStreak::CheckPlayable).
  static void CheckTables(const Json& table);

  bool ConfigFromRemote = false;
  Rows<WinStreak::Base> BaseList;
  Rows<WinStreak::OutRate> OutRateList;
  Rows<WinStreak::Robot> RobotList;
};

}  // namespace velmora::RcWinStreak
