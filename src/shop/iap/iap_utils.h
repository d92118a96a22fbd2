#pragma once

#include <string>

namespace velmora {
struct StoreProduct;
}

// Shows US-dollar prices in the currency of the device's store.
namespace velmora::IAPUtils {

inline std::string DeviceCurrencyCode = "USD";
inline std::string DeviceCurrencySymbol = "US$";
inline bool Has_Inited = false;

// The first product with a price decides.
void LearnCurrency(const StoreProduct& product);
// By a fixed table of rates. An unknown currency leaves the price as it is.
double GetLocalizedPrice(double priceInUSD);
std::string GetLocalizedPriceString(double priceInUSD);

}  // namespace velmora::IAPUtils
