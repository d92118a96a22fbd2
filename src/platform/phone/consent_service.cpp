/*
 * Simulates the consent flow: the answer is stored in the preferences, while the status is kept in
 * memory and starts as Unknown. UpdateInformation works the status out from the device's country
 * and the stored answer, ShowForm stores an answer, and Reset forgets both.
 */
#include "platform/phone/consent_service.h"

#include <algorithm>

#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "platform/desktop/system_screens.h"
#include "platform/device.h"

namespace velmora {
namespace {

constexpr char kAnswerKey[] = "SimulatedConsent/personalised";
constexpr int kNoNetworkCode = 2;

bool LawWantsConsent() {
  constexpr std::string_view kCountries =
      "AT BE BG CH CY CZ DE DK EE ES FI FR GB GR HR HU IE IS IT LI LT LU LV MT NL NO PL PT RO SE SI SK";
  // Whole entries are compared, so an empty country matches none.
  return std::ranges::count(Strings::Split(kCountries, ' '), thisDevice->Info().country) > 0;
}

}  // namespace

void DesktopConsentService::UpdateInformation(bool, Handler onUpdated) {
  AnswerLater(Guard(this, [this, onUpdated] {
    // Offline, the earlier status stays.
    if (!thisDevice->IsOnline()) return onUpdated(ConsentError{kNoNetworkCode, "no network"});
    // The country goes first: "US" gives NotRequired even with a stored answer, and "DE" without
    // one gives Required.
    _status = !LawWantsConsent()                ? ConsentStatus::NotRequired
              : Preferences::HasKey(kAnswerKey) ? ConsentStatus::Obtained
                                                : ConsentStatus::Required;
    onUpdated(std::nullopt);
  }));
}

void DesktopConsentService::LoadForm(Handler onLoaded) {
  AnswerLater([onLoaded] { onLoaded(std::nullopt); });
}

void DesktopConsentService::ShowForm(Handler onDismissed) {
  SystemScreens::Ask("SimulatedConsent", Guard(this, [this, onDismissed](const std::string& answer) {
                       // A refusal is stored as 0 and still counts as Obtained later, because only
                       // the key's presence is tested.
                       Preferences::SetInt(kAnswerKey, answer == "ButtonAccept");
                       _status = ConsentStatus::Obtained;
                       onDismissed(std::nullopt);
                     }));
}

void DesktopConsentService::Reset() {
  Preferences::DeleteKey(kAnswerKey);
  _status = ConsentStatus::Unknown;
}

}  // namespace velmora
