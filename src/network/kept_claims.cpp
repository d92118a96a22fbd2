/*
 * Keeps the claims as one JSON text in Preferences, read afresh by each call. Keep records a claim
 * before it is sent, ToSend lists those to repeat, and Settle removes one whose outcome is known.
 * Write alone only sets the preference; SaveNow must follow to put it on the disk.
 */
#include "network/kept_claims.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/timing/clock.h"
#include "storage/storage_manager.h"

namespace velmora::KeptClaims {
namespace {

// What is kept under kKey.
struct Ledger {
  // Counts every claim ever kept in this data folder, so that no two have one id.
  int64_t made = 0;
  std::vector<KeptClaim> claims;

  FIELDS(Ledger, made, claims);
};

Ledger Read() {
  const std::optional<Json> stored = Json::TryParse(Preferences::GetString(kKey, "{}"));
  try {
    if (stored) return FromJson<Ledger>(*stored);
  } catch (const std::exception& error) {
    Log::Error("The kept claims cannot be read: {}", error.what());
  }
  // Text that is not JSON, or does not fit the ledger, counts as an empty one, so callers have no
  // failure to handle.
  return {};
}

void Write(const Ledger& ledger) { Preferences::SetString(kKey, ToJsonText(ledger)); }

bool Matches(const KeptClaim& claim, std::string_view kind, std::string_view target) {
  return claim.kind == kind && claim.target == target;
}

}  // namespace

std::vector<KeptClaim> Of(std::string_view kind) {
  std::vector<KeptClaim> claims = Read().claims;
  // The order is kept, and Keep adds at the end, hence oldest first.
  std::erase_if(claims, [&](const KeptClaim& claim) { return claim.kind != kind; });
  return claims;
}

std::vector<KeptClaim> ToSend(std::string_view kind) {
  std::vector<KeptClaim> claims = Of(kind);
  // One kept while saves failed may be in memory alone.
  if (!claims.empty() && !Preferences::SaveNow()) {
    Log::Warning("The claims of {} wait: they cannot be saved", kind);
    return {};
  }
  return claims;
}

std::optional<KeptClaim> Find(std::string_view kind, std::string_view target) {
  for (KeptClaim& claim : Read().claims) {
    // Moves out of the copy that Read made; the kept ledger does not change.
    if (Matches(claim, kind, target)) return std::move(claim);
  }
  return std::nullopt;
}

std::optional<KeptClaim> Keep(std::string_view kind, std::string_view target, std::vector<ClaimedGood> goods) {
  // A claim already kept retains its id and its goods; the goods passed now are then ignored.
  std::optional<KeptClaim> claim = Find(kind, target);
  if (!claim) {
    Ledger ledger = Read();
    // The counter rises as the id is made and is written along with the claim: if made was 4, the
    // id ends in "-5" and 5 is stored.
    claim = ledger.claims.emplace_back(KeptClaim{.kind = std::string(kind),
                                                 .target = std::string(target),
                                                 .id = fmt::format("{}-{}", Clock::UnixMilliseconds(), ++ledger.made),
                                                 .goods = std::move(goods)});
    Write(ledger);
  }
  // Also for one kept before, which may not have reached the disk yet.
  if (!Preferences::SaveNow()) {
    // The claim stays in the ledger, so the next try finds it under the same id.
    Log::Warning("The claim of {} {} waits: it cannot be saved", kind, target);
    return std::nullopt;
  }
  return claim;
}

void Settle(const KeptClaim& claim) {
  Ledger ledger = Read();
  std::erase_if(ledger.claims, [&](const KeptClaim& kept) { return kept.id == claim.id; });
  Write(ledger);
  SaveWithProfile();
}

bool SaveWithProfile() {
  // The profile goes first, so that SaveNow writes it together with the rest. Before the storage
  // is ready, only the rest is saved.
  if (StorageManager::HasInstance() && StorageManager::Instance().Inited()) StorageManager::Instance().SaveToLocal();
  return Preferences::SaveNow();
}

}  // namespace velmora::KeptClaims
