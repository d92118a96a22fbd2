/*
 * Clears a record by walking its field list, and builds that list by constructing one blank record
 * while its members report themselves. The reports meet in one shared listing, so lists must be
 * taken down one at a time. Only offsets are stored, which lets one list serve all records of the
 * class.
 */
#include "storage/core/storage_base.h"

#include <optional>
#include <utility>
#include <vector>

namespace velmora {
namespace {

struct Listing {
  FieldList* fields = nullptr;
  // The first to report; the records nested in it report too, and are ignored.
  const StorageBase* record = nullptr;
};

Listing listing;

template <class T>
bool ResetIfOfType(const Field& field, void* address, const T& empty = T()) {
  return field.type == &kFieldType<T> && std::exchange(*static_cast<T*>(address), empty) != empty;
}

// True if the value changed.
bool ResetValue(const Field& field, void* address) {
  // At most one type matches, and the rest fall through unchanged. An optional string becomes a
  // present but empty string, while an optional list becomes absent.
  return ResetIfOfType<bool>(field, address) || ResetIfOfType<int>(field, address) ||
         ResetIfOfType<uint32_t>(field, address) || ResetIfOfType<int64_t>(field, address) ||
         ResetIfOfType<uint64_t>(field, address) || ResetIfOfType<float>(field, address) ||
         ResetIfOfType<double>(field, address) || ResetIfOfType<std::string>(field, address) ||
         ResetIfOfType<std::optional<std::string>>(field, address, "") ||
         ResetIfOfType<std::optional<std::vector<std::string>>>(field, address, std::nullopt);
}

}  // namespace

void StorageBase::Clear() {
  for (const Field& field : Fields().All()) {
    if (field.flags & kNotCleared) continue;
    void* address = reinterpret_cast<char*>(this) + field.offset;
    // Types with their own reset, such as nested records and containers, count their changes
    // themselves.
    if (field.type->reset) {
      field.type->reset(address);
    } else if (ResetValue(field, address)) {
      MarkProfileChanged(field.flags);
    }
  }
}

const FieldList& StorageBase::ListFields(std::unique_ptr<StorageBase> (*makeBlank)()) {
  listing = {.fields = new FieldList};
  makeBlank();
  return *std::exchange(listing, {}).fields;
}

void StorageBase::ReportField(const void* member, const FieldType& type, std::string_view name, unsigned flags) const {
  if (!listing.fields) return;
  // An owner reports a nested record before constructing it, so the outermost record always comes
  // first.
  if (!listing.record) listing.record = this;
  if (listing.record != this) return;
  listing.fields->Add({name, flags, &type, static_cast<const char*>(member) - reinterpret_cast<const char*>(this), {}});
}

}  // namespace velmora
