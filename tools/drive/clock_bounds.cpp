/*
 * Looks for lives, tickets and countdowns beyond the limits that the configuration sets, and words
 * the first one found as text. Each check returns nothing when it is content, so
 * CountOrWaitOutOfBounds runs them in order and stops at the first message, reading each model
 * before the bar that shows it. CountsAndWaitsWatch must be asked repeatedly, as it holds a
 * message back until the fault has lasted.
 */
#include "drive/clock_bounds.h"

#include <fmt/format.h>

#include <regex>

#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "drive/node_search.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "engine/timing/time.h"
#include "home/lobby/lobby_paths.h"
#include "modes/screw/core/energy/screw_energy_model.h"

namespace velmora {
namespace {

constexpr int kTicket = 50002;

int64_t LifeStepMilliseconds() {
  // Widened first, so that the product is worked out in 64 bits: 1800 s would give 1,800,000 ms.
  return int64_t{GlobalConfigManager::Instance().GetNumValue("EnergyRefillTime")} * 1000;
}

std::optional<std::string> LivesOutOfBounds(const Lives& lives, std::string_view mode) {
  if (const int64_t wait = lives.LeftAutoAddEnergyTime(); wait > LifeStepMilliseconds())
    return fmt::format("the next {} life is {} s away, more than a refill", mode, wait / 1000);
  // Extra lives raise the limit: with a maximum of 5 and 2 extra, 7 lives pass and 8 are reported.
  if (const int most = lives.MaxEnergy() + lives.MaxUserExtraEnergy(); lives.EnergyNumber() > most)
    return fmt::format("{} {} lives are held, above their most of {}", lives.EnergyNumber(), mode, most);
  return std::nullopt;
}

// Whether a window lies over what the path names: a bar under a full-screen ad shows the player nothing, and is read
// once it is in view again.
bool Covered(const Driver& game, std::string_view path) {
  const Ref<Node> node = game.Find(path);
  // A path that finds nothing counts as uncovered, so callers ask Sees first.
  return node && !NodeSearch::Obstacle(*node, NodeSearch::ScreenArea(*node).Center()).empty();
}

// The bar of a home: the lives shown, and the countdown beside them.
std::optional<std::string> HeartOutOfBounds(const Driver& game, std::string_view bars, const Lives& lives,
                                            std::string_view mode) {
  const std::string heart = std::string(bars) + "/CurrencyBarGroup1/";
  if (game.Sees(heart + "PowerText") && !Covered(game, heart + "PowerText")) {
    if (const int shown = game.AmountOf(heart + "PowerText"); shown > lives.MaxEnergy())
      return fmt::format("the {} home shows {} lives, above their most of {}", mode, shown, lives.MaxEnergy());
  }
  if (!game.Sees(heart + "Text") || lives.IsEnergyUnlimited() || Covered(game, heart + "Text")) return std::nullopt;
  const std::string time = game.TextOf(heart + "Text");
  const std::optional<int64_t> seconds = SecondsOf(time);
  // Text that is no countdown gives no seconds and passes. With a refill of 1800 s, "30:00" passes
  // and "30:01" is reported.
  if (seconds && *seconds * 1000 > LifeStepMilliseconds())
    return fmt::format("the {} home's next life reads {}, longer than a refill", mode, time);
  return std::nullopt;
}

std::optional<std::string> TicketsOutOfBounds(const Driver& game) {
  ItemModel& items = ItemModel::Instance();
  const auto config = items.GetConfigById(kTicket);
  if (!config) return std::nullopt;
  if (const int64_t wait = ItemAutoClaimModel::Instance().GetNextClaimCD(kTicket);
      wait > int64_t{config->AutoClaimInterval} * 1000)
    return fmt::format("the next 3D ticket is {} s away, more than a refill", wait / 1000);
  constexpr auto kBar = "UIItemTop/Root/Top/LayoutLeft/Left1/ItemBar/BgImage/textCount";
  if (!game.Sees(kBar)) return std::nullopt;
  const std::string shown = game.TextOf(kBar);
  std::smatch parts;
  // The text must be two numbers about a slash before either is converted: "5/5" passes, "6/5" is
  // reported, and other text is left alone.
  if (std::regex_match(shown, parts, std::regex(R"((\d+)/(\d+))")) && std::stoi(parts[1]) > std::stoi(parts[2]))
    return fmt::format("the 3D tickets read {}", shown);
  return std::nullopt;
}

}  // namespace

// The seconds of a countdown as the bars write it ("29:59", "01:02:05"), or nothing for any other text.
std::optional<int64_t> SecondsOf(const std::string& text) {
  std::smatch parts;
  if (std::regex_match(text, parts, std::regex(R"((\d+):(\d\d))")))
    return std::stoll(parts[1]) * 60 + std::stoll(parts[2]);
  // The whole text must match, so one with hours fails the first pattern and comes here:
  // "01:02:05" gives 3600 + 120 + 5 = 3725.
  if (std::regex_match(text, parts, std::regex(R"((\d+):(\d\d):(\d\d))")))
    return std::stoll(parts[1]) * 3600 + std::stoll(parts[2]) * 60 + std::stoll(parts[3]);
  return std::nullopt;
}

std::optional<std::string> CountOrWaitOutOfBounds(const Driver& game) {
  // Without the tile lives or the items nothing is judged, whereas missing screw lives skip only
  // their own two checks.
  if (!EnergyModel::HasInstance() || !ItemModel::HasInstance()) return std::nullopt;
  if (auto fault = LivesOutOfBounds(EnergyModel::Instance(), "tile")) return fault;
  if (auto fault = HeartOutOfBounds(game, LobbyPaths::kTileBars, EnergyModel::Instance(), "tile")) return fault;
  if (ScrewScripts::EnergyModel::HasInstance()) {
    const Lives& screw = ScrewScripts::EnergyModel::Instance();
    if (auto fault = LivesOutOfBounds(screw, "screw")) return fault;
    if (auto fault = HeartOutOfBounds(game, LobbyPaths::kScrewBars, screw, "screw")) return fault;
  }
  return TicketsOutOfBounds(game);
}

std::optional<std::string> CountsAndWaitsWatch::Check(const Driver& game) {
  constexpr double kBarsRefreshSeconds = 1.5;
  std::optional<std::string> fault = CountOrWaitOutOfBounds(game);
  if (!fault) {
    // A single check within bounds forgets the start, so separate short faults do not add up.
    _outSince = -1;
    return std::nullopt;
  }
  // Negative means that no fault is running. Later faulty checks keep the first one's time even if
  // the message changes: noted at 10.0, the fault is returned once 11.5 has passed, in its latest
  // wording.
  if (_outSince < 0) _outSince = Time::UnscaledTimeExact();
  return Time::UnscaledTimeExact() - _outSince > kBarsRefreshSeconds ? fault : std::nullopt;
}

}  // namespace velmora
