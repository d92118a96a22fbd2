#pragma once

#include <string_view>

#include "configs/rows/global_rows.h"
#include "economy/wallet/res_data.h"
#include "proto/velmora_bi.enums.h"

namespace velmora {

class Node;
class ShopCore;
class StorageShop;
class UIResourcesGroupController;

// What one shop window differs in from another: its store and pages, its cells' layouts and atlases, and the kinds
// of its rows.
struct ShopWindowTraits {
  std::string_view windowPath;
  GameEventType openEvent;
  ShopCore& (*store)();
  Rows<TableShop> (*firstPage)();
  Rows<TableShop> (*secondPage)();
  RowPtr<TableBundle> (*bundleOf)(int shopId);
  StorageShop& (*record)();
  // Whether the window's own currency bar shows: in a level of the window's mode.
  bool (*inLevel)();
  // Finds or adds the currency bar of the mode on the window's place for it, made ready for the shop.
  UIResourcesGroupController& (*bars)(Node& place);
  std::string_view coinCell, bundleCell, showMoreButton, titleRow;
  std::string_view coinAtlas, bundleAtlas, plateAtlas;
  // The bundle background on which a bundle's texts are plain; on any other they are red. Empty: always plain.
  std::string_view plainBackground;
  int coinType, bundleType, noAdsType;
  // The coins that a coin row gives.
  int (*coinAmount)(const TableShop& row);
};

}  // namespace velmora
