#pragma once

#include <string>

#include "configs/table.h"
#include "framework/core/manager.h"
#include "liveops/winstreak/core/win_streak_sheets.h"

namespace velmora::RcWinStreak {

inline constexpr char kBuiltInConfig[] = "Configs/RcJson/Events/TMWinStreak/eventtmwinstreak";

// The 3D mode's win-streak sheets: they come with the activity's entry in the list, or else from the built-in file.
class RcWinStreakConfigManager : public Manager<RcWinStreakConfigManager> {
 public:
  // From the server's text when it is an object of the three sheets that the contest can play (CheckTables); a text
  // that is missing, incomplete or no JSON at all is passed over for the built-in file. When that cannot be read
  // either, the lists stay as they were.
  void InitConfig(const std::string& configJson);
  static bool CheckTable(const Json& table);
  static bool CanPlay(const Json& table);
  // Throws TableError for sheets the contest cannot play: no base or out-rate row, hard control not of three entries,
  // no prize, or an out-rate row without its three difficulties.
  static void CheckTables(const Json& table);

  bool ConfigFromRemote = false;
  Rows<WinStreak::Base> BaseList;
  Rows<WinStreak::OutRate> OutRateList;
  Rows<WinStreak::Robot> RobotList;
};

}  // namespace velmora::RcWinStreak
