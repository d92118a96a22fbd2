/*
 * Flies the newest coins into the lobby's bank and counts its number up with them. The coins are
 * in the record before this starts; the routine only lets the display catch up, from _preValue to
 * the current value, and then moves _preValue on so that the same coins don't fly twice.
 */
#include "app/backhome/back_home_control.h"
#include "app/backhome/flight_parts.h"
#include "app/ports.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/utils/utils.h"
#include "home/sidebars/entries.h"
#include "shop/offers/piggy_bank_model.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

constexpr int kMostCoins = 10;
constexpr int kCoinLandsSound = 10;
constexpr float kStaggerSeconds = 0.08f;
constexpr float kFlightSeconds = 0.8f;
constexpr float kRestSeconds = 0.5f;
constexpr Vec2 kLabelOffset{0, 90};

// It dips before it rises to the bank.
Tween FlyCoin(const Ref<Node>& coin, Vec3 target, float delay) {
  constexpr float kDip = 0.4f;
  const Vec3 start = coin->Position();
  const Vec3 middle((start.x + target.x) / 2, start.y - kDip, start.z);
  // The delay counts from the start of the sequence, so all coins grow together and then leave
  // 0.08 seconds apart: the tenth leaves at 0.72 and lands at 1.52.
  return Tweens::Sequence()
      .Append(Tweens::Scale(coin, 1, kStaggerSeconds))
      .Insert(delay, Tweens::Path(coin, {middle, target}, kFlightSeconds, PathType::CatmullRom).SetEase(Ease::InQuart))
      .OnComplete([coin] {
        AudioManager::Instance().PlaySound(kCoinLandsSound);
        Destroy(coin);
      });
}

}  // namespace

Routine PiggyBankModel::FlyPigBankCollect() {
  if (!IsPiggyBankOpen() || (IsCurPiggyFull() && !CanPiggyGet())) co_return;
  const auto entry =
      Game::EventManager::Instance().EventFilter().ApplyFilter<Ref<Aux_PigBank>>(Game::M3GameFilter::M3_PIGGY_BANK_AUX);
  const Ref<Node> icon = lobby->BarIcon(ResourceId::Coin);
  const Ref<Node> layer = lobby->Find(LobbyPort::Place::AnimationParent);
  const int from = _preValue;
  const int to = GetPigBankCurrValue();
  // A gain of at least one must be left after this, as front and back below need a coin in flight.
  if (!entry || !icon || !layer || to <= from) co_return;

  const auto show = [text = entry->CoinText()](int value) {
    if (text) text->SetText(CommonUtils::FormatNumber(value));
  };
  const Ref<Node> label = FlightParts::MakeLabel(layer, to - from, Vec2(BackHomeControl::FlyPos()) + kLabelOffset);
  std::vector<Tween> flights;
  // A gain of 3 sends 3 coins and a gain of 30 sends 10, while the label names the whole gain.
  for (int i = 0; i < std::min(to - from, kMostCoins); ++i) {
    const Ref<Node> coin = FlightParts::MakeCopy(*icon, layer, BackHomeControl::RandomFlyPos());
    flights.push_back(FlyCoin(coin, entry->FlyObj()->Position(), i * kStaggerSeconds));
  }

  co_await flights.front();
  // Counting starts as the first coin lands; for ten coins it takes 0.8 seconds, about until the
  // last one lands.
  const Tween counting = Tweens::Int(from, to, flights.size() * kStaggerSeconds, show);
  if (entry) entry->PlayCollect({});
  co_await flights.back();
  co_await Seconds(kRestSeconds);
  counting.Kill();
  Destroy(label);
  // Read again, since the bank may have changed during the flight.
  _preValue = GetPigBankCurrValue();
  show(_preValue);
}

}  // namespace velmora
