#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "storage/core/storage_base.h"
#include "storage/core/storage_containers.h"

// A record is a line for each field, in the order in which they are saved. The flags, last, are optional.
//
//   class StorageRoom;
//   extern template class StorageRecord<StorageRoom>;
//   class StorageRoom : public StorageRecord<StorageRoom> {
//     STORED(bool, IsFinish, "isFinish", kSaveNow);              // IsFinish() and SetIsFinish(value)
//     STORED_MAP(int64_t, StorageNode, RoomNodes, "roomNodes");  // RoomNodes()
//   };
//
// and in the header's own .cpp:  template class StorageRecord<StorageRoom>;
// Made there once, a record's blank copy and field list, and with them the reading and writing of every field, are not
// compiled again in each of the hundreds of files that include it (about 1.5 s of processor time apiece). A record
// without that line fails to link.
#define STORED(Type, Name, key, ...)                                                                \
 public:                                                                                            \
  const Type& Name() const { return stored##Name; }                                                 \
  void Set##Name(Type value) { Change(stored##Name, std::move(value) __VA_OPT__(, ) __VA_ARGS__); } \
                                                                                                    \
 private:                                                                                           \
  Type stored##Name = Declare(&stored##Name, key __VA_OPT__(, ) __VA_ARGS__)

#define STORED_RECORD(Type, Name, key) VELMORA_STORED_PART(Name, key, (), Type)
#define STORED_LIST(Type, Name, key, ...) \
  VELMORA_STORED_PART(Name, key, (__VA_OPT__(, ) __VA_ARGS__), StorageList<Type>)
#define STORED_MAP(Key, Type, Name, key, ...) \
  VELMORA_STORED_PART(Name, key, (__VA_OPT__(, ) __VA_ARGS__), StorageDictionary<Key, Type>)

#define VELMORA_STORED_PART(Name, key, flags, ...)         \
 public:                                                   \
  __VA_ARGS__& Name() { return stored##Name; }             \
  const __VA_ARGS__& Name() const { return stored##Name; } \
                                                           \
 private:                                                  \
  __VA_ARGS__ stored##Name = Declare(&stored##Name, key VELMORA_UNWRAP flags)
#define VELMORA_UNWRAP(...) __VA_ARGS__

namespace velmora {

// What declares stored fields. A part that several records share derives from it with its fields, and each record
// names it as its base, so that the shared fields are written once and saved under the same keys in each:
//
//   class StoragePackChains : public StoredFields { STORED(int, LinkIndex, "linkIndex"); };
//   class StorageShopPacks : public StorageRecord<StorageShopPacks, StoragePackChains> { ... };
class StoredFields : public StorageBase {
 protected:
  // The initial value of a saved member.
  template <class T>
  T Declare(T* member, std::string_view key, unsigned flags = 0) const {
    ReportField(member, kFieldType<T>, key, flags);
    if constexpr (std::is_base_of_v<StorageContainer, T>) {
      return T((flags & kSaveNow) != 0, (flags & kUploadNow) != 0);
    } else {
      return T();
    }
  }
};

// The fields of `Base` come first in the record's list, then its own.
template <class Record, std::derived_from<StoredFields> Base = StoredFields>
class StorageRecord : public Base {
 public:
  std::unique_ptr<StorageBase> MakeBlank() const override;

 protected:
  const FieldList& Fields() const override;

 private:
  static std::unique_ptr<StorageBase> Make();
};

template <class Record, std::derived_from<StoredFields> Base>
std::unique_ptr<StorageBase> StorageRecord<Record, Base>::MakeBlank() const {
  return Make();
}

template <class Record, std::derived_from<StoredFields> Base>
const FieldList& StorageRecord<Record, Base>::Fields() const {
  static const FieldList& fields = StorageBase::ListFields(&Make);
  return fields;
}

template <class Record, std::derived_from<StoredFields> Base>
std::unique_ptr<StorageBase> StorageRecord<Record, Base>::Make() {
  return std::make_unique<Record>();
}

}  // namespace velmora
