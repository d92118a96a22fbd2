#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

class Driver;
class LocalServer;

// The offers that the local server schedules (content/server/activities) have periods of 96, 72 and 48 hours; 13 hours
// into each 288 of them every one is open.
inline constexpr int64_t kOfferPeriodHours = 288;
inline constexpr int64_t kOffersOpenAtHour = 13;

// The first such moment of the server's clock after `after`, in milliseconds.
int64_t EveryOfferOpenAfter(int64_t afterMs);
// The first moment after `after`, in milliseconds, that stands `atHour` hours into one of the server's periods of
// `periodHours`, counted from the clock's start, as the local server schedules its activities' runs.
int64_t NextHourOfPeriod(int64_t afterMs, int64_t periodHours, int64_t atHour);
// Moves the clocks on to the next moment at that hour of the server's weeks of 168 hours.
void SkipToHourOfWeek(Driver& game, int hourOfWeek);
// Before the lobby: moves the local server's clock there, so that the lobby lists every offer open.
void MeetEveryOffer(Driver& game);
// Before the lobby: enters it with every offer open, for a player who has played ten levels.
void EnterWithEveryOffer(Driver& game);
// In the lobby: lists every offer as open for the next hours, each in a run of its own, and has the local server list
// them so from then on.
void ListEveryOffer(Driver& game);
// Lists offers of these types as opened an hour ago and open for 30 hours more, each in a run of its own whose id is
// its type followed by `idSuffix`, in one answer of the server's; a server, when given, answers so from then on.
void ListOffersOpen(std::span<const char* const> types, std::string_view idSuffix, LocalServer* server = nullptr);

}  // namespace velmora
