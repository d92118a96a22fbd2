#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velmora {

// Where and how one kind of request is sent.
struct APIEntry {
  std::string uri = "/";
  // Travels in "x-method": on the wire every request is a POST.
  std::string method = "POST";
  // "ws" and "wss" choose the socket channel while it is connected. Over HTTP the server address's own scheme holds.
  std::string scheme = "https";
  // Seconds; the configured time-out holds where it is longer.
  int timeout = 9;
  bool gzip = false;
  // Sent whether or not the player is logged in.
  bool ignoreAuth = false;
};

// Routes by the short name of the request's class.
using RouteTable = std::map<std::string, APIEntry, std::less<>>;

namespace APIConfig {

// The core routes and those of one further set, such as "LeaderboardAPIConfig". The empty name stands for all sets.
RouteTable Load(std::string_view setName = {});
// The game's own table, loaded on first use with the set that the configuration names.
RouteTable& APIEntries();
// Null for a request that has no route.
const APIEntry* Find(std::string_view requestName);

}  // namespace APIConfig

}  // namespace velmora
