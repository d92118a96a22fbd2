#pragma once

#include <optional>
#include <vector>

namespace velmora {

// An amount of one resource.
struct Proceeds {
  int resourceId = 0;
  int _amount = 0;

  // One for each id; an id beyond the end of the amounts gets 1.
  static std::vector<Proceeds> FromList(const std::vector<int>& idList, const std::vector<int>& amountList) {
    std::vector<Proceeds> list;
    for (size_t i = 0; i < idList.size(); ++i) list.push_back({idList[i], i < amountList.size() ? amountList[i] : 1});
    return list;
  }

  bool operator==(const Proceeds&) const = default;
};

// The guaranteed share of a pack. The amount drawn is below `amountMax`.
struct RewardGiftRegular {
  int resourceId = 0;
  int amountMin = 0;
  int amountMax = 0;
};

// A guaranteed resource and some random extras.
struct RewardGiftPack {
  std::optional<RewardGiftRegular> itemRegular;
  std::vector<Proceeds> itemRandom;
  // How many extras are drawn: one of these counts, chosen by the percentage at the same index of the weights.
  std::vector<int> randomItemAmountList;
  std::vector<int> randomItemWeightList;
};

}  // namespace velmora
