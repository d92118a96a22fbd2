#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pack/source.h"

namespace velmora::pack {

inline constexpr std::string_view kKit = "kit";

struct Options {
  std::filesystem::path source;
  std::filesystem::path out;
  std::filesystem::path cache;  // Keyed by content, so that any number of checkouts may share it.
};

// One entry of a bundle.
struct Asset {
  std::string path;
  std::string extension;                    // Of its kind, without the dot: "text", "layout".
  std::string bytes;                        // Empty once a job's result has gone to the cache: see Packer::Bytes.
  std::set<std::string> dependencies = {};  // The bundles that it refers to.
  std::string note = {};                    // What other steps may want to know without reading it.
  bool builtin = false;

  std::string digest = {};
  const SourceFile* origin = nullptr;
};
using AssetList = std::vector<Asset>;

// What a job learnt about the rest of the content: each question with its answer.
using Facts = std::map<std::string, std::string>;

// Work that is done only when the cache has no result under its key. It runs on any thread and fails by throwing.
struct Job {
  const SourceFile* origin;
  std::string key;  // Everything that the result depends on, with a version of the step's own code.
  std::function<AssetList(Facts&)> make;
  // For a job that records facts: a cached result serves only while all of them still hold.
  std::function<std::string(const std::string& question)> answer = {};
};

// What a short name in content stands for.
struct Named {
  std::string feature;
  std::string reference;  // For Assets::Find.
  std::string bundle;
  std::string note;
};

// One run over the content. The steps take their files from it and give it their assets.
class Packer {
 public:
  explicit Packer(Options options);

  const Options& Folders() const { return _options; }

  // Claims the files that no earlier step took. A file that no step takes is an error.
  std::vector<const SourceFile*> Take(std::string_view extension);
  std::vector<const SourceFile*> Take(const std::function<bool(const SourceFile&)>& wanted);

  // The whole of a simple step: a job for each file of the extension, and its assets added. Raise the version when
  // the result for the same file changes.
  void Convert(std::string_view extension, int version, const std::function<AssetList(const SourceFile&)>& convert);
  // In parallel. A job that fails is reported and gives no assets.
  std::vector<AssetList> Run(const std::vector<Job>& jobs);
  void Add(Asset asset);

  const std::map<std::string, Asset>& AllAssets() const { return _assets; }
  const Asset* FindAsset(std::string_view path, std::string_view extension, bool builtin = false) const;
  std::string Bytes(const Asset& asset) const;

  // Makes a thing that is not an asset of its own, such as a sprite of an atlas, known by a name.
  void AddName(std::string_view extension, std::string_view name, Named named);
  // Makes an asset known by its path and by the last part of it.
  void AddNames(const Asset& asset);
  // Looks in the feature, then in the kit, then anywhere. Throws when there is none, or more than one.
  const Named& Resolve(std::string_view extension, std::string_view name, std::string_view feature) const;

  // The keys of all texts, and each atlas's name with its path.
  std::set<std::string, std::less<>> textKeys;
  std::map<std::string, std::string> atlasPaths;

  void Error(const Where& where, std::string_view message);
  void Warn(const Where& where, std::string_view message);
  // Reports what the work throws, and says whether it came through.
  bool Try(const SourceFile* origin, const std::function<void()>& work);
  const std::set<std::string>& Errors() const { return _errors; }
  const std::vector<std::string>& Warnings() const { return _warnings; }

 private:
  AssetList RunJob(const Job& job);

  Options _options;
  std::deque<SourceFile> _files;
  std::vector<const SourceFile*> _untaken;
  std::map<std::string, Asset> _assets;
  std::map<std::string, std::vector<Named>> _names;
  std::mutex _errorsMutex;
  std::set<std::string> _errors;
  std::vector<std::string> _warnings;
};

std::string BundleOf(std::string_view assetPath);
void InParallel(size_t count, const std::function<void(size_t)>& work);

}  // namespace velmora::pack
