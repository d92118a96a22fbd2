#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/local_server.h"
#include "server/router.h"

// A file to a topic. Each makes the tables that it keeps and adds its handlers.
namespace velmora::server {

void AddAllRoutes(Router& router, Database& database);

void AddLoginRoutes(Router& router, Database& database);
void AddBindingRoutes(Router& router);
void AddProfileRoutes(Router& router, Database& database);
void AddPaymentRoutes(Router& router, Database& database);
void AddMailRoutes(Router& router, Database& database);
void AddSupportRoutes(Router& router, Database& database);
void AddCouponRoutes(Router& router, Database& database);
void AddConfigRoutes(Router& router);
void AddActivityRoutes(Router& router);
void AddAdRoutes(Router& router, Database& database);
void AddAnalyticsRoutes(Router& router, Database& database);
void AddShopRoutes(Router& router);

// What was given for each claim of something handed out once, under the game's id for the claim.
void AddClaimTable(Database& database);
// Fills the reply with what was given before for this claim, when the game sends the id that it sent then, and marks
// the call as answered again. False for a claim not seen before, or one made under another id (or none).
bool AnswerAgain(Call& call, std::string_view kind, const std::string& target, IMessage& reply);
// Keeps the reply as what this claim gave.
void KeepAnswer(Call& call, std::string_view kind, const std::string& target, const IMessage& reply);

// Where the resource server keeps an activity's file that is asked for as "PLATFORM/activities/ID/NAME" and that is
// not kept for that run alone: the packer's files serve every run, as "PLATFORM/activities/NAME". Any other path as it
// stands.
std::string ActivityFileOnDisk(const std::string& path);

// When the listed runs of the activities close and stop handing out their rewards, in milliseconds after `now`, the
// soonest first.
std::vector<int64_t> ActivityEndsAfter(const Answers& answers, int64_t now);
// Every run that the list names at `now`, in its order.
std::vector<ListedActivityRun> RunsListedAt(const Answers& answers, int64_t now);

}  // namespace velmora::server
