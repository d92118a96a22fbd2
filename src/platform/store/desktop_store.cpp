/*
 * Simulates a billing service on the desktop: products are described from a catalogue, sales are
 * kept in a JSON ledger in the data folder, and a listener hears the outcome. Open builds the
 * products, loads the ledger and reports sales still unconfirmed, so it has to run before a
 * purchase can find its product. A purchase then goes from InitiatePurchase, perhaps through the
 * sheet, to Pay or Refuse. Pay writes the ledger before Report hands the sale to the listener, and
 * confirming ends the cycle. Receipts on the products are derived from the ledger and refreshed
 * whenever it is loaded or saved.
 */
#include "platform/store/desktop_store.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/canvas/text.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/timing/clock.h"
#include "platform/desktop/system_screens.h"
#include "platform/device.h"

namespace velmora {
namespace {

// Thirty days, 2,592,000,000 ms. That is more than a 32-bit int can hold, so the product starts
// from an int64_t.
constexpr int64_t kSubscriptionMilliseconds = int64_t{30} * 24 * 60 * 60 * 1000;

std::filesystem::path LedgerFile() { return Files::DataFolder() / "simulated-store.json"; }

// The catalogue may be unset, and calling an empty std::function throws, so without one no product
// has a listing.
std::optional<DesktopStore::Listing> ListingOf(const std::string& id) {
  return DesktopStore::catalogue ? DesktopStore::catalogue(id) : std::nullopt;
}

// Without a listing the product still exists, but with empty texts, a price of 0 and
// availableToPurchase false. With one, 4.5 dollars becomes the price string "$4.50".
StoreProduct Describe(const StoreService::Wanted& wanted) {
  const auto listing = ListingOf(wanted.id);
  StoreProduct product;
  product.id = product.storeSpecificId = wanted.id;
  product.type = wanted.type;
  product.availableToPurchase = listing.has_value();
  if (listing) {
    product.title = listing->title;
    product.description = listing->description;
    product.localizedPrice = listing->dollars;
    product.localizedPriceString = fmt::format("${:.2f}", listing->dollars);
    product.isoCurrencyCode = "USD";
  }
  return product;
}

}  // namespace

void DesktopStore::Initialize(std::vector<Wanted> products, std::weak_ptr<StoreListener> listener) {
  _listener = std::move(listener);
  AnswerLater(Guard(this, [this, products = std::move(products)] { Open(products); }));
}

// The order matters. The products must exist before LoadLedger, which writes receipts onto them,
// and before Report, which looks them up. The listener hears OnInitialized before it is given a
// leftover purchase. A set startFailure wins over the network check.
void DesktopStore::Open(const std::vector<Wanted>& products) {
  const auto listener = _listener.lock();
  if (!listener) return;
  if (startFailure) return listener->OnInitializeFailed(*startFailure, "");
  if (!thisDevice->IsOnline()) {
    return listener->OnInitializeFailed(StoreStartFailure::PurchasingUnavailable, "no network");
  }

  // Opening again makes new product objects. Pointers handed out earlier keep the old ones, which
  // no longer follow the ledger.
  _products.clear();
  for (const Wanted& wanted : products) _products.push_back(std::make_shared<StoreProduct>(Describe(wanted)));
  LoadLedger();
  listener->OnInitialized();
  for (const Wanted& wanted : products) Report(wanted.id);
}

std::shared_ptr<StoreProduct> DesktopStore::Find(const std::string& id) const {
  const auto found = std::ranges::find(_products, id, &StoreProduct::id);
  return found == _products.end() ? nullptr : *found;
}

// The checks run inside the deferred answer, so they judge availability, ownership and `answer` as
// they stand then, not at the time of the call.
void DesktopStore::InitiatePurchase(const std::string& id) {
  AnswerLater(Guard(this, [this, id] {
    const ProductPtr product = Find(id);
    if (!product || !product->availableToPurchase) return Refuse(id, PurchaseFailureReason::ProductUnavailable);
    // An unconfirmed consumable also counts as held, so it cannot be bought again until it is
    // confirmed. A subscription that has run out can.
    if (IsHeld(*product)) return Refuse(id, PurchaseFailureReason::DuplicateTransaction);
    switch (answer) {
      case Answer::Ask: return ShowSheet(id);
      case Answer::Pay: return Pay(id);
      case Answer::Fail: return Refuse(id, failure);
    }
  }));
}

// The product must be known, because the result of Find is dereferenced here. InitiatePurchase has
// checked that.
void DesktopStore::ShowSheet(const std::string& id) {
  const auto onAnswer = [this, id](const std::string& button) {
    // Whatever button is not the pay button counts as cancelling.
    if (button != "ButtonPay") return Refuse(id, PurchaseFailureReason::UserCancelled);
    // Asked only now, since the network may have gone while the sheet was open.
    thisDevice->IsOnline() ? Pay(id) : Refuse(id, PurchaseFailureReason::PurchasingUnavailable);
  };
  // Described afresh, for the language of the moment.
  const auto fill = [product = Describe({id, Find(id)->type})](Node& sheet) {
    sheet.Child<Text>("Root/Item/Name")->SetText(product.title);
    sheet.Child<Text>("Root/Item/Price")->SetText(product.localizedPriceString);
  };
  SystemScreens::Ask("SimulatedPurchase", Guard(this, onAnswer), fill);
}

void DesktopStore::Pay(const std::string& id) {
  const int64_t now = Clock::UnixMilliseconds();
  const Ledger before = _ledger;
  // The running count keeps ids apart even for two sales in the same millisecond: the fifth sale
  // at 1700000000000 becomes "simulated-1700000000000-5". An earlier sale of the same product,
  // such as an expired subscription, is replaced.
  _ledger.held[id] = {fmt::format("simulated-{}-{}", now, ++_ledger.salesMade), now, false};
  // A sale that is not written down would be charged and never reported again, as a real store never loses one.
  // Refused, it was never made: neither counted nor held, and what the store held of the product before is kept.
  if (!SaveLedger()) {
    _ledger = before;
    // SaveLedger has already put the refused sale's receipt on the product, so the receipts are
    // derived again from the restored ledger.
    ShowReceipts();
    return Refuse(id, PurchaseFailureReason::NoStorage);
  }
  AnswerLater(Guard(this, [this, id] { Report(id); }));
}

// Hands an unconfirmed sale to the listener. If the listener or the product is gone, or the answer
// is Pending, the sale stays unconfirmed in the ledger, and the next Open that lists the product
// reports it again.
void DesktopStore::Report(const std::string& id) {
  const auto listener = _listener.lock();
  const ProductPtr product = Find(id);
  if (!listener || !product || !IsUnconfirmed(id)) return;
  if (listener->ProcessPurchase(product) == StoreListener::Processing::Complete) ConfirmPendingPurchase(id);
}

// The error is stored before the listener is called, so a handler that asks GetLastError sees this
// refusal. An id that was never opened gets a temporary product of type UNKNOWN, so the listener
// is not given null.
void DesktopStore::Refuse(const std::string& id, PurchaseFailureReason reason) {
  _lastError = {std::string(EnumName(reason)), "The simulated store did not sell " + id};
  ProductPtr product = Find(id);
  if (!product) product = std::make_shared<StoreProduct>(Describe({id, EProductType::UNKNOWN}));
  if (const auto listener = _listener.lock()) listener->OnPurchaseFailed(product, reason);
}

void DesktopStore::ConfirmPendingPurchase(const std::string& id) {
  const ProductPtr product = Find(id);
  if (!product || !IsUnconfirmed(id)) return;
  _ledger.held[id].confirmed = true;
  // A used-up consumable leaves the ledger and can be bought again. Other types stay as confirmed,
  // which is what makes them owned.
  if (product->type == EProductType::CONSUMABLE) _ledger.held.erase(id);
  SaveLedger();
}

bool DesktopStore::IsUnconfirmed(const std::string& id) const {
  const auto sale = _ledger.held.find(id);
  return sale != _ledger.held.end() && !sale->second.confirmed;
}

// An expired subscription keeps its ledger entry but does not count as held.
bool DesktopStore::IsHeld(const StoreProduct& product) const {
  const auto subscription = Subscription(product.id);
  return _ledger.held.contains(product.id) && !(subscription && subscription->expired);
}

std::optional<SubscriptionInfo> DesktopStore::Subscription(const std::string& id) const {
  const ProductPtr product = Find(id);
  const auto sale = _ledger.held.find(id);
  if (!product || product->type != EProductType::SUBSCRIPTION || sale == _ledger.held.end()) return std::nullopt;
  // Paid 10 days ago leaves 20 days. Paid 31 days ago gives minus one day, reported as expired
  // with 0 remaining; exactly 30 days is expired too.
  const int64_t left = sale->second.paidAt + kSubscriptionMilliseconds - Clock::UnixMilliseconds();
  return SubscriptionInfo{
      .subscribed = true, .expired = left <= 0, .remainingMilliseconds = std::max<int64_t>(left, 0)};
}

// Changes the shared product object, so holders of its pointer see it as well. The next Open sets
// availability from the catalogue again.
void DesktopStore::SetAvailable(const std::string& id, bool available) {
  if (const auto product = Find(id)) product->availableToPurchase = available;
}

void DesktopStore::LoadLedger() {
  // What this data folder's store has sold, and nothing of another folder's opened before it in the same process.
  _ledger = {};
  // With no text to read, or text that does not parse, the ledger stays empty and the store still
  // opens.
  try {
    if (const auto text = Files::TryRead(LedgerFile())) _ledger = FromJsonText<Ledger>(*text);
  } catch (const JsonError& error) {
    Log::Error("the simulated store's sales cannot be read: {}", error.what());
  }
  ShowReceipts();
}

// Returns false on a file error instead of throwing, which lets Pay take the sale back.
bool DesktopStore::SaveLedger() {
  bool saved = true;
  try {
    Files::Write(LedgerFile(), ToJsonText(_ledger));
  } catch (const FileError& error) {
    Log::Error("the simulated store's sales cannot be saved: {}", error.what());
    saved = false;
  }
  ShowReceipts();
  return saved;
}

void DesktopStore::ShowReceipts() {
  for (const auto& product : _products) {
    // IsHeld comes first because operator[] would add an empty sale for a product that was never
    // bought.
    product->transactionId = IsHeld(*product) ? _ledger.held[product->id].transactionId : "";
    product->receipt = IsHeld(*product) ? "receipt of " + product->transactionId : "";
  }
}

}  // namespace velmora
