#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"

namespace velmora {

// One thing that a claim brings: a resource and its amount.
struct ClaimedGood {
  int id = 0;
  int count = 0;

  FIELDS(ClaimedGood, id, count);
};

// A claim of something that the server hands out once, such as a mail's rewards or a coupon.
struct KeptClaim {
  // "mail", "coupon".
  std::string kind;
  // The mail's or the coupon's id.
  std::string target;
  // The claim's own, sent with every try of it.
  std::string id;
  // What it brings, where the game knows that before the answer: a mail's rewards as its mailbox listed them.
  std::vector<ClaimedGood> goods;

  FIELDS(KeptClaim, kind, target, id, goods);
};

// The claims under way, kept in the saved game from before a claim is first sent until what it brings is kept there
// too. A claim whose answer was lost, or came after the game had gone, is sent again under its own id, which the server
// answers with what it gave the first time: a reply lost on the way loses nothing, and nothing is given twice.
namespace KeptClaims {

inline constexpr char kKey[] = "KeptClaims";

// Oldest first.
std::vector<KeptClaim> Of(std::string_view kind);
// The same, to be sent again: none while they cannot be written to the disk.
std::vector<KeptClaim> ToSend(std::string_view kind);
std::optional<KeptClaim> Find(std::string_view kind, std::string_view target);
// The claim already kept for that target, or a new one, on the disk before this returns. None when it could not be
// written: then the claim must not be sent, and is tried again later.
std::optional<KeptClaim> Keep(std::string_view kind, std::string_view target, std::vector<ClaimedGood> goods = {});
// Forgets the claim, in one write with the profile as it now stands: call it in the frame in which what the claim
// brought went into the profile, or in which the server refused it.
void Settle(const KeptClaim& claim);
// Hands the profile to the store together with every other change of this frame, and waits until they are written.
// False, and they are tried again later, when they could not be.
bool SaveWithProfile();

}  // namespace KeptClaims

}  // namespace velmora
