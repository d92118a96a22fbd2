/*
 * Plain data carried by requests, answers and notifications. Each MSG record extends MessageBase,
 * whose number says what happened and whose error says how it went, and adds its own payload. The
 * PARAM and RET records stand alone, without that header.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "sdk/plugins/core/records.h"

// The records of the message protocol between the plugin layer and a native side.
namespace velmora::Nexlet {

struct PaymentInfo {
  std::string productId, payload, desc, paymentId;
  int count = 0;
  int productType = 0;
  std::string purchaseReceipt, purchaseSignature, purchaseInfo;

  FIELDS(PaymentInfo, productId, payload, desc, paymentId, count, productType, purchaseReceipt, purchaseSignature,
         purchaseInfo);
};

struct DataStatPurchase : PaymentInfo {
  std::string userId;
  int revenue = 0;

  DERIVED_FIELDS(DataStatPurchase, PaymentInfo, userId, revenue);

  // Replaces only the payment part; userId and revenue keep their values, so they can be set
  // before or after. Returning the object allows chaining.
  DataStatPurchase& CopyPaymentInfo(const PaymentInfo& payment) {
    PaymentInfo::operator=(payment);
    return *this;
  }
};

struct DataStatLogin {
  std::string userId;

  FIELDS(DataStatLogin, userId);
};

struct MessageBase {
  int msg = 0;
  std::string pluginId, context;
  // Empty means that no error record was given, which differs from one that holds kErrorSuccess.
  std::optional<SDKError> error;

  // Not virtual: called on a derived message, it resets these four fields and leaves the payload,
  // such as paymentInfo, as it was.
  void Clear() { *this = {}; }
};

struct MSGPayment : MessageBase {
  PaymentInfo paymentInfo;
};

struct MSGPaymentArray : MessageBase {
  std::vector<PaymentInfo> paymentInfos;
};

struct MSGProductArray : MessageBase {
  std::vector<ProductInfo> productInfos;
};

// The two aliases below are this same type, so only `msg` tells loaded, watched and finished
// apart, and functions cannot be overloaded on them.
struct MSGAdsLoaded : MessageBase {
  AdsUnitPtr adsUnit;
};
using MSGAdsWatched = MSGAdsLoaded;
using MSGAdsPlayFinished = MSGAdsLoaded;

struct MSGAdsAvailabilityChanged : MessageBase {
  AdsUnitPtr adsUnit;
  bool newAvailability = false;
};

struct MSGNetworkStatusChanged : MessageBase {
  int newStatus = Constants::kNetworkStatusUnknown;
};

struct RETPluginArray {
  std::vector<PluginDefine> allPlugins;
};

struct RETAdsUnitArray {
  AdsUnits units;
};

struct PARAMLogin {
  std::vector<int> permissions;
  std::string context;
};

struct PARAMProductArray {
  std::vector<ProductInfo> infos;
};

struct PARAMPay {
  std::string productId, desc, payload;
  int count = 0;
};

struct PreloadAdsParam {
  std::string placement;
  AD_Type type = AD_Type::Unknown;
};

struct PARAMErrorReport {
  std::string logFilePath, reason;
  std::vector<std::string> stackTrace;
  std::string gameVersion;
  int urgentLevel = 0;
  std::string userId, userContact;
  int64_t utcTimeInSeconds = 0;
  std::string description;
};

}  // namespace velmora::Nexlet
