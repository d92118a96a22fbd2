/*
 * Serves the triple-match sheets: single-row settings through FirstOrEmpty, which always gives a
 * row, and layouts and items by id, which may give null.
 */
#include "modes/triplematch/core/config/tmatch_config.h"

#include "framework/core/debug_util.h"

namespace velmora {

int Rc::ItemRc::ColorClass() const {
  const int flags[] = {IsRed, IsPurple, IsWhite, IsOrange, IsYellow, IsGreen, IsBrown, IsBlue, IsBlack, IsPink};
  for (int i = 0; i < 10; ++i) {
    // Order decides: an item with both IsPurple and IsBlue set to 1 gives 2.
    if (flags[i] == 1) return i + 1;
  }
  return 0;
}

namespace {

template <class Row>
const Row& FirstOrEmpty(const Rows<Row>& rows, bool& reported, std::string_view sheet) {
  // One static row per type, so the returned reference stays valid; the caller's flag limits the
  // error to one per sheet.
  static const Row empty{};
  if (!rows.empty()) return *rows.front();
  if (!reported) DebugUtil::LogError("The triple-match sheet {0} has no row", sheet);
  reported = true;
  return empty;
}

}  // namespace

const Rc::Global& TMatchConfigManager::GlobalConfig() {
  return FirstOrEmpty(_global.All(), _reportedNoGlobal, "global");
}

const Rc::RevivePriority& TMatchConfigManager::FirstRevivePriority() {
  return FirstOrEmpty(_revivePriorities.All(), _reportedNoPriority, "revivepriority");
}

RowPtr<Rc::LayoutRc> TMatchConfigManager::FindLayout(int id) { return FindRow(LayoutRcList(), &Rc::LayoutRc::Id, id); }
RowPtr<Rc::ItemRc> TMatchConfigManager::FindItem(int id) { return FindRow(ItemRcList(), &Rc::ItemRc::Id, id); }

}  // namespace velmora
