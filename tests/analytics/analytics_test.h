/*
 * Gives the analytics tests two views of their events: Queued reads those still held by the
 * client, through the backup in the preferences, and Batches those the test server has received.
 */
#pragma once

#include "framework/crypto/encoding.h"
#include "network/analytics/bi_manager.h"
#include "proto/bi.pb.h"
#include "support/live_test.h"

namespace velmora {

class AnalyticsTest : public LiveTest {
 protected:
  static BIManager& Bi() { return BIManager::Instance(); }

  // The queued payloads of one class, as the backup holds them.
  template <class Payload>
  static std::vector<Payload> Queued() {
    // Forces a backup now, so that events queued since the last one are in it.
    Bi().LocalBackupImmediately();
    proto::CSendEvents backup;
    EXPECT_TRUE(backup.ParseFromString(Base64::Decode(Preferences::GetString("local_bi")).value()));
    std::vector<Payload> payloads;
    for (const proto::BiEvent& event : backup.bi_events()) {
      // The type is the message's bare name, without its package.
      if (event.payload_type() != Payload::descriptor()->name()) continue;
      EXPECT_TRUE(payloads.emplace_back().ParseFromString(event.payload()));
    }
    return payloads;
  }

  std::vector<proto::CSendEvents> Batches() const { return server.Received<proto::CSendEvents>(); }
};

}  // namespace velmora
