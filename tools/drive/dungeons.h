#pragma once

#include <cstdint>

#include "game/tile/core/board_host.h"

namespace velmora {

class ActivityDungeonManager;
class DungeonMapPoint;
class DungeonMapWindow;
class Driver;

// The local server runs both dungeons in periods of 336 hours, the Paris one 96 hours behind; 100 hours into a period
// both are open.
inline constexpr int64_t kDungeonPeriodHours = 336;
inline constexpr int64_t kBothDungeonsOpenAtHour = 100;

// Before the lobby: moves the local server's clock to where both dungeons are open.
void MeetBothDungeons(Driver& game);
// In the lobby: a player of 40 levels, the dungeon listed and open, and its entry on the side bar.
ActivityDungeonManager& OpenDungeon(Driver& game, Dungeon dungeon);
// The open map, once it has played what it had to.
Ref<DungeonMapWindow> WaitForMapAtRest(Driver& game, Dungeon dungeon);
// The view of the point on the map, scrolled into sight.
Ref<DungeonMapPoint> MapPoint(Driver& game, Dungeon dungeon, int num);

}  // namespace velmora
