#include "liveops/winstreak/win_streak_config.h"

namespace velmora {

void RegisterWinStreak() { RegisterConfigModule<WinStreakConfigManager>(); }

}  // namespace velmora
