/*
 * Keeps players, identities, tokens and email codes in an SQLite database. An identity leads to a
 * player through Owner, and a token through its digest; the token itself is returned once, when it
 * is made. Time comes from call.now, in milliseconds. The email functions depend on each other:
 * NewEmailCode leaves at most one code per address with tries left, and UseEmailCode relies on
 * that.
 */
#include "server/accounts.h"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "framework/crypto/encoding.h"
#include "framework/crypto/hashes.h"

namespace velmora::server::Accounts {
namespace {

// The product is computed as int before it widens: 86,400,000 fits, but 25 days or more would not.
constexpr int64_t kDayMilliseconds = 24 * 3600 * 1000;
constexpr int64_t kCodeMilliseconds = 10 * 60 * 1000;
constexpr int64_t kCodesADay = 5;
constexpr int64_t kTriesACode = 5;

std::string RandomBytes(int count) {
  std::string bytes(count, '\0');
  // RAND_bytes returns 1 on success; otherwise the string could still be all zeros, so it must not
  // be used.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) throw std::runtime_error("no entropy");
  return bytes;
}

std::string RandomToken() {
  constexpr int kTokenBytes = 24;
  return ToHex(RandomBytes(kTokenBytes));
}

std::optional<int64_t> FirstNumber(const std::optional<Database::Row>& row) {
  return row ? std::optional(row->Number(0)) : std::nullopt;
}

}  // namespace

// Safe to repeat on an existing database, whose tables stay as they are. Columns without a type
// store values as they are bound, so a code such as "004217" keeps its zeros.
void CreateTables(Database& database) {
  database.Run("CREATE TABLE IF NOT EXISTS players (id INTEGER PRIMARY KEY, created_at)");
  database.Run("CREATE TABLE IF NOT EXISTS identities (kind, id, player, name, email, PRIMARY KEY (kind, id))");
  database.Run("CREATE TABLE IF NOT EXISTS tokens (digest PRIMARY KEY, player, expires_at)");
  database.Run("CREATE TABLE IF NOT EXISTS refresh_tokens (digest PRIMARY KEY, player)");
  database.Run("CREATE TABLE IF NOT EXISTS email_codes (email, code, sent_at, tries_left)");
}

Identity FromSocialToken(Identity::Kind kind, const std::string& token) {
  Identity identity{kind};
  std::istringstream pieces(token);
  std::getline(pieces, identity.id, ':');
  std::getline(pieces, identity.name, ':');
  // The last piece has no ':' to stop at, so the email may contain one. A token of "42" sets just
  // the id.
  std::getline(pieces, identity.email);
  return identity;
}

int64_t NewPlayer(Call& call) {
  // max() without GROUP BY gives one row even for an empty table, where coalesce turns its null
  // into kFirstPlayerId. A row therefore comes back to dereference, and the second player gets
  // 100002.
  return *FirstNumber(call.database.First(
      "INSERT INTO players SELECT coalesce(max(id) + 1, ?), ? FROM players RETURNING id", {kFirstPlayerId, call.now}));
}

std::optional<int64_t> Owner(Call& call, const Identity& identity) {
  return FirstNumber(
      call.database.First("SELECT player FROM identities WHERE kind = ? AND id = ?", {identity.kind, identity.id}));
}

std::optional<Identity> Bound(Call& call, int64_t playerId, Identity::Kind kind) {
  const auto row =
      call.database.First("SELECT id, name, email FROM identities WHERE kind = ? AND player = ?", {kind, playerId});
  if (!row) return std::nullopt;
  return Identity{kind, row->Text(0), row->Text(1), row->Text(2)};
}

void Attach(Call& call, int64_t playerId, const Identity& identity) {
  // The key is kind and id, so an identity that belonged to another player moves to this one.
  // Another identity of the same kind that the player already has stays until Detach removes it.
  call.database.Run("REPLACE INTO identities VALUES (?, ?, ?, ?, ?)",
                    {identity.kind, identity.id, playerId, identity.name, identity.email});
}

void Detach(Call& call, int64_t playerId, Identity::Kind kind) {
  call.database.Run("DELETE FROM identities WHERE kind = ? AND player = ?", {kind, playerId});
}

std::string NewToken(Call& call, int64_t playerId) {
  std::string token = RandomToken();
  // Clears the expired tokens of all players, not just this one. PlayerOfToken tests the time
  // itself, so it does not depend on this having run.
  call.database.Run("DELETE FROM tokens WHERE expires_at <= ?", {call.now});
  call.database.Run("INSERT INTO tokens VALUES (?, ?, ?)",
                    {Sha1::HashEx(token), playerId, call.now + kTokenMilliseconds});
  return token;
}

std::string NewRefreshToken(Call& call, int64_t playerId) {
  std::string token = RandomToken();
  call.database.Run("INSERT INTO refresh_tokens VALUES (?, ?)", {Sha1::HashEx(token), playerId});
  return token;
}

std::optional<int64_t> PlayerOfToken(Call& call, const std::string& token) {
  return FirstNumber(call.database.First("SELECT player FROM tokens WHERE digest = ? AND expires_at > ?",
                                         {Sha1::HashEx(token), call.now}));
}

std::optional<int64_t> PlayerOfRefreshToken(Call& call, const std::string& token) {
  // Refresh tokens have no expiry, and looking one up leaves it in place.
  return FirstNumber(call.database.First("SELECT player FROM refresh_tokens WHERE digest = ?", {Sha1::HashEx(token)}));
}

std::optional<std::string> NewEmailCode(Call& call, const std::string& email) {
  constexpr uint64_t kCodeCount = 1'000'000;

  // What remains are the codes of the last 24 hours, so the count below covers a sliding day. With
  // five of them left, a sixth request gets nothing.
  call.database.Run("DELETE FROM email_codes WHERE sent_at <= ?", {call.now - kDayMilliseconds});
  if (call.database.Run("SELECT 1 FROM email_codes WHERE email = ?", {email}).size() >= kCodesADay) return std::nullopt;

  uint64_t number = 0;
  std::memcpy(&number, RandomBytes(sizeof number).data(), sizeof number);
  // Padding keeps six digits: a remainder of 4217 becomes "004217".
  std::string code = fmt::format("{:06}", number % kCodeCount);
  // Older codes lose their tries but keep their rows, which still count towards the day's limit.
  // This has to come before the insert, or the new code would be disabled too.
  call.database.Run("UPDATE email_codes SET tries_left = 0 WHERE email = ?", {email});
  call.database.Run("INSERT INTO email_codes VALUES (?, ?, ?, ?)", {email, code, call.now, kTriesACode});
  return code;
}

bool UseEmailCode(Call& call, const std::string& email, const std::string& code) {
  // One statement both tests and spends a try. The right code drops tries_left to 0, so it cannot
  // be used again; a wrong one takes it from 5 to 4, and after the fifth wrong one no row matches.
  // The stored code comes back either way, hence the comparison below.
  const auto row = call.database.First(
      "UPDATE email_codes SET tries_left = iif(code = ?, 0, tries_left - 1) "
      "WHERE email = ? AND tries_left > 0 AND sent_at > ? RETURNING code",
      {code, email, call.now - kCodeMilliseconds});
  return row && row->Text(0) == code;
}

bool IsLatestEmailCode(Call& call, const std::string& email, const std::string& code) {
  // Ignores tries_left and changes nothing, so it can be asked after UseEmailCode. The rowid
  // decides between codes sent in the same millisecond.
  const auto row = call.database.First(
      "SELECT code FROM email_codes WHERE email = ? AND sent_at > ? ORDER BY sent_at DESC, rowid DESC LIMIT 1",
      {email, call.now - kCodeMilliseconds});
  return row && row->Text(0) == code;
}

}  // namespace velmora::server::Accounts
