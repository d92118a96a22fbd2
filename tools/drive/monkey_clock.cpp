/*
 * Shifts the device's clock or sets it right, as a roll of the seeded generator decides, noting
 * each move before making it.
 */
#include "drive/monkey.h"

#include <fmt/format.h>

namespace velmora {

void Monkey::SetTheDeviceClock() {
  constexpr double kHour = 3600, kDay = 24 * kHour;
  const int roll = _chance.Range(0, 5);
  if (roll == 0) {
    Note("device clock to 1970");
    return _game.SetDeviceClock(DateTime::UnixEpoch().AddHours(_chance.Range(1, 48)));
  }
  if (roll == 1) {
    Note("device clock right again");
    return _game.MoveDeviceClock(-_game.DeviceClockAhead());
  }
  // Roll 2 gives -3600 s, roll 3 gives -86400 s and a later roll 604800 s.
  const double seconds = roll == 2 ? -kHour : roll == 3 ? -kDay : 7 * kDay;
  Note(fmt::format("device clock {:+.0f} s", seconds));
  _game.MoveDeviceClock(seconds);
}

}  // namespace velmora
