#pragma once

#include <memory>

#include "engine/data/fields.h"

namespace velmora {

// What a change does besides raising the profile's local version.
inline constexpr unsigned kSaveNow = kFirstOwnFieldFlag;
inline constexpr unsigned kUploadNow = kFirstOwnFieldFlag << 1;
// For a field that Clear leaves alone.
inline constexpr unsigned kNotCleared = kFirstOwnFieldFlag << 2;
// For a field that moves on by itself, such as a moment last seen: its change goes out with the next save, on the way
// out of the game at the latest, and is not by itself a change to save or send.
inline constexpr unsigned kNotCounted = kFirstOwnFieldFlag << 3;

// Counts a change to the profile, with what the flags ask. The manager defines it, beside the versions that it raises;
// it does nothing while there is no manager.
void MarkProfileChanged(unsigned flags);

// A piece of the player's profile. Records are never copied: whoever holds one sees it refilled in place.
class StorageBase {
 public:
  StorageBase() = default;
  StorageBase(const StorageBase&) = delete;
  StorageBase& operator=(const StorageBase&) = delete;
  virtual ~StorageBase() = default;

  // Sets every value to zero or empty, and counts that as changes.
  void Clear();
  // Counts no change. Lists are appended to and maps added to; fields without a member keep their values.
  void Fill(const Json& json, const JsonOptions& options) { Fields().FromJson(this, json, options); }
  Json ToJson(const JsonOptions& options = {}) const { return Fields().ToJson(this, options); }
  void WriteJson(JsonWriter& writer, const JsonOptions& options = {}) const {
    Fields().WriteJson(this, writer, options);
  }

  // A new record with the same fields.
  virtual std::unique_ptr<StorageBase> MakeBlank() const = 0;

 protected:
  virtual const FieldList& Fields() const = 0;

  // A class's list is taken down while one blank record of it is constructed: each member's initialiser reports itself.
  static const FieldList& ListFields(std::unique_ptr<StorageBase> (*makeBlank)());
  void ReportField(const void* member, const FieldType& type, std::string_view name, unsigned flags) const;

  template <class T>
  static void Change(T& member, T value, unsigned flags = 0) {
    if (member == value) return;
    member = std::move(value);
    MarkProfileChanged(flags);
  }
};

template <std::derived_from<StorageBase> Record>
struct FieldTraits<Record> {
  static void FromJson(Record& record, const Json& json, const JsonOptions& options) { record.Fill(json, options); }
  static Json ToJson(const Record& record, const JsonOptions& options) { return record.ToJson(options); }
  static void WriteJson(const Record& record, JsonWriter& writer, const JsonOptions& options) {
    record.WriteJson(writer, options);
  }
  static void Reset(Record& record) { record.Clear(); }
};

}  // namespace velmora
