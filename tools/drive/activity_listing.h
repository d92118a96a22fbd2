#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ActivityEntityBase;
class Driver;
class LocalServer;

// One activity as the server's list names it, for the tools that open activities without asking a server. Times are
// in milliseconds from `from`, or else from the server's present.
struct ActivityListing {
  std::string id;
  std::string type;
  int64_t startsIn = 0;
  int64_t endsIn = 0;
  int64_t rewardsEndIn = 0;
  std::string config;
  std::string subType;
  // The downloaded files that the entry names.
  std::vector<std::string> resources;
  std::optional<int64_t> from;
};

// Hands the activity to the game as the server's answer to the list would; a server, when given, lists it from then on.
void ListActivity(const ActivityListing& listing, LocalServer* server = nullptr);
// Hands the activities to the game in one answer, as a server that lists them together would. A server, when given,
// answers every later request for the list with them, as the game asks for it again at a home.
void ListActivities(std::span<const ActivityListing> listings, LocalServer* server = nullptr);

// Asks the server for its list and waits until the activity has taken it up and set itself up; `what` names the wait.
void WaitForListing(Driver& game, ActivityEntityBase& activity, std::string_view what);
// Has every activity take up its state and tell the screens, and lets the home show it.
void RefreshActivities(Driver& game);

}  // namespace velmora
