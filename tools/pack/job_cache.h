#pragma once

#include <filesystem>
#include <optional>

#include "pack/packer.h"

namespace velmora::pack {

// The results of jobs on disk: a list of assets for each key, and the assets' bytes by their digest.
class JobCache {
 public:
  explicit JobCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

  std::optional<AssetList> Find(const Job& job) const;
  // Takes the bytes out of the assets and leaves their digests.
  void Store(const Job& job, const Facts& facts, AssetList& assets) const;
  std::string Bytes(const std::string& digest) const;
  // Deletes what has not been read for weeks.
  void Prune() const;

 private:
  std::filesystem::path ResultFile(const Job& job) const;
  std::filesystem::path BytesFile(const std::string& digest) const;

  std::filesystem::path _folder;
};

}  // namespace velmora::pack
