#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "drive/driver.h"
#include "engine/canvas/button.h"
#include "engine/core/faults.h"
#include "engine/data/preferences.h"
#include "framework/events/event_dispatcher.h"
#include "platform/store/desktop_store.h"
#include "shop/iap/iap_manager.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {

// A player may lose the last two seconds before a kill. Those are the clock's seconds: the frames run at a player's
// pace, and what the game writes off the main thread gets as long as it would, however busy the machine.
inline void PlayInRealTime(Driver& game, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  const auto frames = static_cast<int>(seconds / Driver::kFrameSeconds);
  for (int frame = 1; frame <= frames; ++frame) {
    game.Step();
    std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(frame * Driver::kFrameSeconds)));
  }
}

// From now on the disk is slow: each write begun away from the game's thread takes a second and a half, so that one
// under way as a window shows is not on the disk yet.
inline void SlowWritesInTheBackground() {
  Faults::OnStep([game = std::this_thread::get_id()](Faults::Step step, std::string_view) {
    if (step == Faults::Step::Saving && std::this_thread::get_id() != game)
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  });
}

// A run in a process of its own, which ends with no chance to save. `arrive` brings the game up; by default it enters
// the lobby.
inline void PlayAndKill(
    const std::function<void(Driver&)>& play,
    const std::function<void(Driver&)>& arrive = [](Driver& game) { game.EnterLobby(); }) {
  const auto run = [&] {
    Driver game;
    arrive(game);
    play(game);
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");
}

// After the first frame that shows `window`, the counts the game had before it and those the frame shows are written
// to `file`, then what `more` gives, and the game ends with no chance to save.
template <std::size_t N>
void KillAsItShows(Driver& game, std::string_view window, const std::filesystem::path& file,
                   const std::array<int, N>& before, std::function<std::array<int, N>()> shown,
                   std::function<int()> more = {}) {
  game.AfterEachFrame([&game, window = std::string(window), file, before, shown, more] {
    if (!game.Sees(window)) return;
    std::ofstream out(file);
    for (const int count : before) out << count << ' ';
    for (const int count : shown()) out << count << ' ';
    if (more) out << more();
    out.close();
    raise(SIGKILL);
  });
}

// One mode's purchase of coins on the store's sheet: the product, the event by which its shop hands out the goods,
// and the coins it has brought so far.
struct CoinPurchase {
  const char* product;
  const char* paidEvent;
  int (*coinsGained)();
};

inline uint64_t CentsBooked() { return StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents(); }

// Neither the game nor the store holds the payment open any more.
inline bool IsSettled(const CoinPurchase& purchase) {
  return !IAPManager::Current()->GetPaymentId(purchase.product) &&
         !storeService.StandIn().IsUnconfirmed(purchase.product);
}

// A moment of a purchase, from the store's sheet on, at which the game is killed.
struct PurchaseMoment {
  const char* name;
  // Plays on from the store's sheet until the moment has come.
  void (*reach)(Driver&, const CoinPurchase&);
  bool isPaid = true;

  friend void PrintTo(const PurchaseMoment& moment, std::ostream* out) { *out << moment.name; }
};

namespace PurchaseMoments {

inline constexpr auto kPay = "SimulatedPurchase/ButtonPay";

inline void PayAndWaitFor(Driver& game, const std::function<bool()>& reached) {
  game.WaitFor(kPay)->Require<Button>()->Click();
  game.WaitUntil("the moment", reached);
}

// Saved at the very moment that the shop hands out the goods, and killed before anything else runs.
inline void DieDuringPayout(Driver& game, const CoinPurchase& purchase) {
  EventDispatcher::Instance().AddEventListener(purchase.paidEvent, [] {
    StorageManager::Instance().SaveToLocal();
    Preferences::Save();
    raise(SIGKILL);
  });
  PayAndWaitFor(game, [] { return false; });
}

}  // namespace PurchaseMoments

inline const PurchaseMoment kPurchaseMoments[] = {
    {"OnTheSheet", [](Driver& game, const CoinPurchase&) { game.WaitFor(PurchaseMoments::kPay); }, false},
    {"Paid",
     [](Driver& game, const CoinPurchase& purchase) {
       PurchaseMoments::PayAndWaitFor(game, [&] { return storeService.StandIn().IsUnconfirmed(purchase.product); });
     }},
    {"Accepted",
     [](Driver& game, const CoinPurchase&) { PurchaseMoments::PayAndWaitFor(game, [] { return CentsBooked() > 0; }); }},
    {"DuringThePayout", &PurchaseMoments::DieDuringPayout},
    {"Delivered",
     [](Driver& game, const CoinPurchase& purchase) {
       PurchaseMoments::PayAndWaitFor(game, [&] { return purchase.coinsGained() > 0; });
     }},
    {"Fulfilled",
     [](Driver& game, const CoinPurchase& purchase) {
       PurchaseMoments::PayAndWaitFor(game, [&] { return IsSettled(purchase); });
     }},
};

}  // namespace velmora
