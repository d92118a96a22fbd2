#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/asset_kinds.h"

struct zip;

namespace velmora {

// An asset whose bytes in its bundle do not read back whole.
class DamagedAsset : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where an asset's bytes were read: the same bytes are read again from the very file, for as long as this is kept, even
// once a newer download has replaced that file or the file has been removed.
class AssetOrigin {
 public:
  struct File;
  AssetOrigin(std::shared_ptr<const File> file, uint64_t entry, std::string name)
      : _file(std::move(file)), _entry(entry), _name(std::move(name)) {}

  // The asset's name, as AssetData has it.
  const std::string& Name() const { return _name; }
  // Throws DamagedAsset when they no longer read back whole.
  std::string Read() const;

 private:
  std::shared_ptr<const File> _file;
  uint64_t _entry;
  std::string _name;
};

// An open bundle file: a zip archive with an entry "name.extension" for each asset. Assets outlive it.
class Bundle {
 public:
  // A new major number makes the game discard what older builds downloaded.
  static constexpr std::string_view kFormatVersion = "2.0.0";

  // Null when the file is missing or is no bundle. Any thread may call it.
  static std::shared_ptr<Bundle> Open(const std::filesystem::path& file, std::string name);
  // Why a file is no bundle, or empty when it is one: a whole archive whose entries each name an asset of a known kind.
  // It opens the archive and reads none of its entries.
  static std::string Inspect(const std::filesystem::path& file);
  // The password of enciphered bundles.
  static void SetDecryptionKey(std::string key);

  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;
  ~Bundle();

  const std::string& Name() const { return _name; }
  std::vector<std::string> AssetNames() const;
  // The same with their extensions.
  std::vector<std::string> EntryNames() const;

  // Null when there is no such asset or the bundle is closed; throws when the asset is damaged. While anyone holds an
  // asset, loading it again gives the same object.
  template <class T>
  std::shared_ptr<T> Load(std::string_view name) {
    return std::static_pointer_cast<T>(Load(typeid(T), name));
  }
  std::shared_ptr<void> Load(std::type_index type, std::string_view name);

  // The two halves of Load. Read may run on any thread.
  std::optional<AssetData> Read(const AssetKind& kind, std::string_view name);
  std::shared_ptr<void> Decode(const AssetKind& kind, AssetData data);
  // What Decode does with an asset that was decoded elsewhere: the one already held under the name, if any, else this.
  std::shared_ptr<void> Keep(const AssetKind& kind, std::string_view name, std::shared_ptr<void> decoded);
  // How many bytes reading the asset unpacks, from the archive's directory, without reading it: 0 where there is none.
  uint64_t UnpackedBytes(const AssetKind& kind, std::string_view name);

  void Close();
  bool IsOpen() const { return _archive != nullptr; }

 private:
  Bundle(zip* archive, std::shared_ptr<const AssetOrigin::File> file, std::string name);

  zip* _archive;
  std::shared_ptr<const AssetOrigin::File> _file;
  std::string _name;
  std::mutex _archiveMutex;
  std::map<std::string, uint64_t> _entries;
  std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>> _loaded;
};

}  // namespace velmora
