/*
 * Launches the subsystems that economy tests share, loads the item tables and gives short access
 * to the singleton models, so tests change the very instances they later check.
 */
#pragma once

#include "economy/energy/energy_model.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "game/tile/progress/level_group_system.h"
#include "sdk/ads/ad_sub_system.h"
#include "support/interface_test.h"

namespace velmora {

// The shipped tables, and a player who owns nothing.
class EconomyTest : public InterfaceTest {
 protected:
  static constexpr int kCash = ToInt(ResourceId::TMCash);
  static constexpr int kTicket = ToInt(ResourceId::TMTicket);

  EconomyTest() {
    LaunchSubSystem<UserData>();
    LaunchSubSystem<AdSubSystem>();
    LaunchSubSystem<LevelGroupSystem>();
    Items().InitCfg();
  }

  static UserData& Wallet() { return UserData::Instance(); }
  static EnergyModel& Energy() { return EnergyModel::Instance(); }
  static ItemModel& Items() { return ItemModel::Instance(); }
  // Reads the wallet on each call, so keep the earlier result to compare balances around a
  // purchase.
  static int Coins() { return Wallet().GetRes(ResourceId::Coin); }

  // The clock jumps the whole span at once, then two steps follow: Skip(1800) is one half-hour
  // leap, not 1800 seconds of frames.
  static void Skip(double seconds) {
    Clock::Manual()->Advance(seconds);
    Step(2);
  }
};

}  // namespace velmora
