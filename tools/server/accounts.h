#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/router.h"

// Players, the identities that lead to them, and their tokens.
namespace velmora::server::Accounts {

constexpr int64_t kTokenMilliseconds = 7 * 24 * 3600 * 1000;
// The number of the first player; each new one takes the next.
constexpr int64_t kFirstPlayerId = 100001;

struct Identity {
  enum Kind : int64_t { kDevice, kFacebook, kApple, kEmail } kind;
  std::string id;
  std::string name;
  std::string email;
};

void CreateTables(Database& database);

// No social network stands behind this server. A sign-in token is the identity itself: "ID" or "ID:NAME:EMAIL".
Identity FromSocialToken(Identity::Kind kind, const std::string& token);

int64_t NewPlayer(Call& call);
std::optional<int64_t> Owner(Call& call, const Identity& identity);
std::optional<Identity> Bound(Call& call, int64_t playerId, Identity::Kind kind);
void Attach(Call& call, int64_t playerId, const Identity& identity);
void Detach(Call& call, int64_t playerId, Identity::Kind kind);

// Tokens are kept only as digests.
std::string NewToken(Call& call, int64_t playerId);
std::string NewRefreshToken(Call& call, int64_t playerId);
std::optional<int64_t> PlayerOfToken(Call& call, const std::string& token);
std::optional<int64_t> PlayerOfRefreshToken(Call& call, const std::string& token);

// Nothing once an address has had its codes for the day.
std::optional<std::string> NewEmailCode(Call& call, const std::string& email);
// A code works once, for a few minutes and a few tries.
bool UseEmailCode(Call& call, const std::string& email, const std::string& code);
// Whether the code is the address's latest, and still within its few minutes, though used.
bool IsLatestEmailCode(Call& call, const std::string& email, const std::string& code);

}  // namespace velmora::server::Accounts
