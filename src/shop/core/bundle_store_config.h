/*
 * Declares the row types of the bundle store's two sheets and the config module that registers
 * them under their sheet names. Members not filled from a sheet stay 0 or empty.
 */
#pragma once

#include <vector>

#include "liveops/core/config_hub/config_module.h"

namespace velmora {
namespace BundleStore {

// Which group of bundles a user group sees.
struct UserGroupMap {
  int Id = 0;
  int UserGroup = 0;
  int BundleGroup = 0;

  // The members are listed by hand, so one added above has to be named here too.
  FIELDS(UserGroupMap, Id, UserGroup, BundleGroup);
};

struct Bundle {
  int Id = 0;
  int GroupId = 0;
  int StoreId = 0;
  int IapId = 0;
  std::vector<int> Items;
  std::vector<int> ItemsCount;
  int Discount = 0;
  std::vector<int> Price;

  FIELDS(Bundle, Id, GroupId, StoreId, IapId, Items, ItemsCount, Discount, Price);
};

}  // namespace BundleStore

// The bundles of the triple-match store.
struct BundleStoreConfigManager : ConfigModule<BundleStoreConfigManager> {
  BundleStoreConfigManager()
      : ConfigModule(
            {.guid = "config_bundlestore", .fallback = "Configs/RcJson/UserGroup/bundlestore", .loadsOnDemand = true}) {
    // The type says what a row is read into, the string which sheet it comes from.
    AddSheet<BundleStore::UserGroupMap>("UserGroupMap");
    AddSheet<BundleStore::Bundle>("Bundle");
  }
};

}  // namespace velmora
