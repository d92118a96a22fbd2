#pragma once

#include <cstdint>

namespace velmora {

class ActivityCollectRoomManager;
class Driver;

// The local server lends the collection room in periods of 336 hours, from hour 48 to hour 336; 100 hours into a period
// it is open, as both dungeons are.
inline constexpr int64_t kCollectRoomPeriodHours = 336;
inline constexpr int64_t kCollectRoomOpenAtHour = 100;
// The room that it lends.
inline constexpr int kBeachHut = 80001;

// Before the lobby: moves the local server's clock to where the room is open.
void MeetCollectRoom(Driver& game);
// In the lobby: a player of 40 levels, the activity listed and open, and its entry on the side bar.
ActivityCollectRoomManager& OpenCollectRoom(Driver& game);
// From the start, with every video seen: in the lobby on a day when the room is lent and open, its first help and
// today's popup seen.
ActivityCollectRoomManager& LentRoom(Driver& game);
// The same once in the lobby, met on such a day.
ActivityCollectRoomManager& SeeTheLentRoom(Driver& game);

}  // namespace velmora
