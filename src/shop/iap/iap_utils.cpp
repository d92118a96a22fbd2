/*
 * Turns US-dollar prices into text in the store's currency. LearnCurrency takes the currency code
 * and symbol from a store product and keeps them in variables that the whole program shares; the
 * price functions read these at each call. Until a product has been learned they hold the dollar
 * defaults, so a text made earlier stays in dollars and has to be asked for again. The amounts
 * come from the table of rates, not from the store's own prices, and so are approximate.
 */
#include "shop/iap/iap_utils.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/data/format.h"
#include "platform/store/store_service.h"

namespace velmora::IAPUtils {
namespace {

// One row of the table: perDollar is how many units of the currency one US dollar buys, so a
// dollar price is multiplied by it, never divided.
struct Rate {
  std::string_view currency;
  double perDollar;
};

// Searched from the top by exact code, so a code must be written just as the store gives it, and
// of two rows with one code the first would count. The dollar's own row keeps the default currency
// from ending in the warning below.
constexpr Rate kExchangeRates[] = {{"USD", 1},
                                   {"EUR", 0.749625187},
                                   {"GBP", 0.639617691},
                                   {"CAD", 1.032308846},
                                   {"AUD", 1.089955022},
                                   {"JPY", 97.473763118},
                                   {"NZD", 1.236956522},
                                   {"CHF", 0.926086957},
                                   {"ZAR", 10.002848576},
                                   {"BRL", 2.347001499},
                                   {"INR", 61.713643178},
                                   {"MXN", 12.849475262},
                                   {"CYP", 0.438736132},
                                   {"CZK", 19.340329835},
                                   {"DKK", 5.590329835},
                                   {"EEK", 11.729085457},
                                   {"HUF", 225.142428786},
                                   {"LTL", 2.588305847},
                                   {"LVL", 0.526761619},
                                   {"MTL", 0.321814093},
                                   {"PLN", 3.169490255},
                                   {"SEK", 6.526986507},
                                   {"SIT", 179.64017991},
                                   {"SKK", 22.583208396},
                                   {"NOK", 5.923163418},
                                   {"BGN", 1.466116942},
                                   {"HRK", 5.652773613},
                                   {"RON", 3.332833583},
                                   {"RUB", 32.898050975},
                                   {"TRY", 1.937331334},
                                   {"CNY", 6.114992504},
                                   {"HKD", 7.754122939},
                                   {"IDR", 10505.397301349},
                                   {"KRW", 1113.290854573},
                                   {"MYR", 3.277211394},
                                   {"PHP", 43.712893553},
                                   {"SGD", 1.270914543},
                                   {"THB", 31.28035982},
                                   {"DZD", 119.7},
                                   {"AED", 3.67},
                                   {"EGP", 16.07},
                                   {"PKR", 154.6},
                                   {"PYG", 6456.06},
                                   {"BOB", 6.93},
                                   {"COP", 3332.5},
                                   {"CRC", 568.98},
                                   {"GEL", 2.86},
                                   {"KZT", 383.98},
                                   {"GHS", 5.72},
                                   {"QAR", 3.64},
                                   {"KES", 100.6},
                                   {"LBP", 1514.87},
                                   {"BDT", 85.06},
                                   {"PEN", 3.34},
                                   {"MMK", 1501.18},
                                   {"MAD", 9.64},
                                   {"NGN", 362.5},
                                   {"RSD", 106.03},
                                   {"SAR", 3.75},
                                   {"LKR", 181.46},
                                   {"TWD", 30.13},
                                   {"TZS", 2299.5},
                                   {"UAH", 23.36},
                                   {"IQD", 1190.4994},
                                   {"ILS", 3.47},
                                   {"JOD", 0.71},
                                   {"VND", 23172.5},
                                   {"CLP", 759.2},
                                   {"MOP", 8.05}};

}  // namespace

void LearnCurrency(const StoreProduct& product) {
  // A product without a currency code does not use up the one chance to learn: the flag stays
  // false and the next product is tried. Once it is set, later products change nothing.
  if (Has_Inited || product.isoCurrencyCode.empty()) return;
  const std::string amount = fmt::format("{:.2f}", product.localizedPrice);
  // The symbol is what remains of the store's text without the amount: a price of 4.99 shown as
  // "$4.99" leaves "$", and "4.99 €" leaves "€" once the space is trimmed.
  const std::string symbol = Strings::Replace(product.localizedPriceString, amount, "");
  DeviceCurrencyCode = product.isoCurrencyCode;
  DeviceCurrencySymbol = Strings::Trim(symbol);
  Has_Inited = true;
}

double GetLocalizedPrice(double priceInUSD) {
  // With INR learned, 9.99 dollars become 9.99 * 61.713643178, about 616.52.
  const auto rate = std::ranges::find(kExchangeRates, DeviceCurrencyCode, &Rate::currency);
  if (rate != std::end(kExchangeRates)) return priceInUSD * rate->perDollar;
  Log::Warning("IAPUtils: no exchange rate for {}", DeviceCurrencyCode);
  return priceInUSD;
}

std::string GetLocalizedPriceString(double priceInUSD) {
  // The symbol goes in front with no space between, wherever the store itself puts it.
  return DeviceCurrencySymbol + Format("{0:N2}", GetLocalizedPrice(priceInUSD));
}

}  // namespace velmora::IAPUtils
