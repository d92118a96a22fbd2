#pragma once

#include <map>
#include <optional>
#include <vector>

#include "configs/core/table.h"

// What an activity chooses once for each of its runs and keeps in the run's record: the config row in use, named by
// the first mapping row, and values drawn from a list of the row.
namespace velmora {

// An activity's config rows by id, a later row replacing an earlier one of the same id.
template <class Config>
class ActivityConfigs {
 public:
  void Refill(const Rows<Config>& rows) {
    _byId.clear();
    for (const RowPtr<Config>& row : rows) _byId[row->Id] = row;
  }
  // Null when there is none.
  RowPtr<Config> Find(int id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second;
  }

 private:
  std::map<int, RowPtr<Config>> _byId;
};

// A record keeps the row that it has chosen; one that has none takes the row that the first mapping row names, when
// there is a mapping row.
template <class Record, class Mapping>
void ChooseActiveId(Record& record, const RowPtr<Mapping>& firstMapping) {
  if (record.ActiveId() > 0 || !firstMapping) return;
  record.SetActiveId(firstMapping->ActivityId);
}

// A value of `choices` drawn with the shared generator, uniformly among those that differ from `last` when two or
// more different values are offered. Nothing when there are none.
std::optional<int> DrawAvoiding(const std::vector<int>& choices, int last);

// A value drawn once for an activity's run. `kept` is the record's (0: not drawn yet); a new draw avoids `last`, the
// value that the previous run of the activity drew, and is handed to `keep`, which stores it in the record and as
// the last. −1 when there is nothing to draw from. A 0 drawn reads as not drawn, so it is drawn again next time.
template <class Keep>
int DrawOnce(int kept, const std::vector<int>& choices, int last, Keep&& keep) {
  if (kept != 0) return kept;
  const std::optional<int> drawn = DrawAvoiding(choices, last);
  if (!drawn) return -1;
  keep(*drawn);
  return *drawn;
}

}  // namespace velmora
