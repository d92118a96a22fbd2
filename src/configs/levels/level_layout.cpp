#include "configs/levels/level_layout.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr size_t kCodePlace = 3;
constexpr size_t kAreaPlace = 4;
constexpr size_t kGroupPlace = 5;
// From here up, a code is a gift box with that many more tiles in it.
constexpr int kEmptyGiftCode = 600;

int At(M3LevelLayer::Entry entry, size_t place) { return place < entry.size() ? entry[place] : 0; }

}  // namespace

// Golden tiles are chosen when a level is dealt, never by its layout.
CardEnum M3LevelLayer::GetCardEnum(Entry entry) {
  const int code = At(entry, kCodePlace);
  if (code >= kEmptyGiftCode) return CardEnum::Gift;
  const auto card = static_cast<CardEnum>(code);
  return card == CardEnum::Gold ? CardEnum::Normal : card;
}

int M3LevelLayer::GetGiftCounts(Entry entry) {
  return std::max(At(entry, kCodePlace), kEmptyGiftCode) - kEmptyGiftCode;
}

AreaEnumNew M3LevelLayer::GetAreaEnumNew(Entry entry) { return static_cast<AreaEnumNew>(At(entry, kAreaPlace)); }

int M3LevelLayer::GetTileTypeGroupID(Entry entry) { return At(entry, kGroupPlace); }

CardEnum M3LevelLayer::GetCardEnum(int index) const {
  return index >= 0 && index < std::ssize(t) ? GetCardEnum(t[index]) : CardEnum::Normal;
}

}  // namespace velmora
