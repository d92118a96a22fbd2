#include <fmt/format.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>

#include "assets/settings/atlas_config_controller.h"
#include "assets/version/version_manager.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/files.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace fs = std::filesystem;
namespace {

// Where the bundles of a folder, and of all below it, belong. An activity's bundles are only on the server, and are
// also published under names that its entry in the activity list gives.
struct Rule {
  std::string group;
  bool download = false;
  bool single = false;
  bool activity = false;
  Where where;
};
using Rules = std::map<std::string, Rule>;

Rules ReadRules(Packer& packer) {
  Rules rules{{"", {"CommonRes"}}, {"configs", {"Data"}}, {"prefabs", {"UI"}}, {"spriteatlas", {"LocalSpriteAtlas"}}};
  for (const SourceFile* file : packer.Take(".bundles")) {
    for (const auto& [text, where] : Lines(*file)) {
      const auto words = Words(text);
      const auto has = [&](std::string_view word) { return std::ranges::count(words, word) > 0; };
      if (words.size() != 2u + has("download") + has("single") + has("activity")) {
        packer.Error(where, "expected FOLDER GROUP [download] [single] [activity]");
        continue;
      }
      const bool activity = has("activity");
      rules[Assets::Key(words[0])] = {std::string(words[1]), has("download") || activity, has("single"), activity,
                                      where};
    }
  }
  return rules;
}

const Rule& RuleFor(const Rules& rules, std::string folder) {
  while (!rules.contains(folder)) folder = FilePathTools::GetDirectoryName(folder);
  return rules.at(folder);
}

// The assets of one bundle, by the names of their entries.
struct Contents {
  std::string folder;
  std::map<std::string, const Asset*> entries;
};

void Enter(std::map<std::string, Contents>& bundles, const Asset& asset) {
  Contents& contents = bundles[BundleOf(asset.path)];
  contents.folder = FilePathTools::GetDirectoryName(asset.path);
  contents.entries[FilePathTools::GetFileName(asset.path) + '.' + asset.extension] = &asset;
}

void WriteArchive(const Packer& packer, const Contents& contents, const std::string& password, const fs::path& file) {
  // One date for all, so that the same assets give the same file.
  constexpr time_t kEntryTime = 1'000'000'000;
  constexpr int kFastest = 1;

  int opening = 0;
  std::unique_ptr<zip, decltype(&zip_discard)> archive(zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &opening),
                                                       zip_discard);
  if (!archive) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, opening);
    const std::string text = zip_error_strerror(&reason);
    zip_error_fini(&reason);
    throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), text));
  }
  const auto require = [&](bool done) {
    if (!done) throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), zip_strerror(archive.get())));
  };

  std::deque<std::string> buffers;
  for (const auto& [name, asset] : contents.entries) {
    const std::string& bytes = buffers.emplace_back(packer.Bytes(*asset));
    zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    require(index >= 0);
    // An atlas's blocks shrink to a tenth or so: its pages are mostly flat colour and empty space.
    const bool compressible = asset->extension == "text" || asset->extension == "layout" || asset->extension == "atlas";
    zip_set_file_compression(archive.get(), index, compressible ? ZIP_CM_DEFLATE : ZIP_CM_STORE, kFastest);
    zip_file_set_mtime(archive.get(), index, kEntryTime, 0);
    if (!password.empty())
      require(zip_file_set_encryption(archive.get(), index, ZIP_EM_AES_256, password.c_str()) == 0);
  }
  require(zip_close(archive.get()) == 0);
  std::ignore = archive.release();
}

// Written aside and moved into place, so that a bundle is never seen half written. A write is tried again: one has
// been seen to fail with the archive library's "Read-only archive" while many bundles were written at once.
void WriteBundle(const Packer& packer, const Contents& contents, const std::string& password, const fs::path& file) {
  constexpr int kTries = 3;

  fs::create_directories(file.parent_path());
  fs::path aside = file;
  aside += ".writing";
  for (int attempt = 1;; ++attempt) {
    fs::remove(aside);
    try {
      WriteArchive(packer, contents, password, aside);
      fs::rename(aside, file);
      return;
    } catch (const std::runtime_error&) {
      fs::remove(aside);
      if (attempt == kTries) throw;
    }
  }
}

// Turns the packer's assets into the initial package, the built-in resources and the resource server's tree.
class Publisher {
 public:
  Publisher(Packer& packer, Rules rules) : _packer(packer), _rules(std::move(rules)), _out(packer.Folders().out) {
    if (const Asset* given = packer.FindAsset(AssetConfigController::kPath, "text", true)) {
      FillFromJson(_settings, Json::Parse(packer.Bytes(*given)));
    }
    _server = _out / "server" / FilePathTools::kTargetName;
    for (const auto& [key, asset] : packer.AllAssets()) Enter(asset.builtin ? _builtin : _bundles, asset);
  }

  void Run() {
    const fs::path versionFile = _server / fmt::format("Version.{}.txt", _settings.VersionCode);
    const auto earlierText = Files::TryRead(versionFile);
    _earlier = earlierText ? VersionInfo::Parse(*earlierText) : nullptr;
    // It vouches for the bundles beside it, so it is absent while they change.
    fs::remove(versionFile);

    const std::vector<AssetBundleInfo> infos = WriteBundles();
    if (!_packer.Errors().empty()) return;
    const std::string version = Describe(infos).ToText();
    WriteBuiltin(version);
    RemoveLeftovers();
    WriteFile(versionFile, version);
  }

 private:
  fs::path ServerFile(const std::string& bundleName) const { return _server / _settings.RootVersion / bundleName; }

  std::vector<AssetBundleInfo> WriteBundles() {
    std::vector<AssetBundleInfo> infos;
    for (const auto& [name, contents] : _bundles) infos.push_back({.AssetBundleName = name});
    InParallel(infos.size(), [&](size_t i) { _packer.Try(nullptr, [&] { WriteIfChanged(infos[i]); }); });
    return infos;
  }

  void WriteIfChanged(AssetBundleInfo& info) const {
    const std::string& name = info.AssetBundleName;
    const Contents& contents = _bundles.at(name);
    // Another format writes every bundle again.
    std::string identity = std::string(Bundle::kFormatVersion) + _settings.EnhancedEncryptionSecret;
    std::set<std::string> dependencies;
    for (const auto& [entry, asset] : contents.entries) {
      identity += entry + asset->digest;
      dependencies.insert(asset->dependencies.begin(), asset->dependencies.end());
    }
    dependencies.erase(name);
    info.DependenciesBundleNames.assign(dependencies.begin(), dependencies.end());
    info.HashString = Digest(identity);

    const AssetBundleInfo* earlier = _earlier ? _earlier->FindBundle(name) : nullptr;
    if (earlier && earlier->HashString == info.HashString && fs::exists(ServerFile(name))) {
      info.Md5 = earlier->Md5;
      info.Crc = earlier->Crc;
      return;
    }
    WriteBundle(_packer, contents, _settings.EnhancedEncryptionSecret, ServerFile(name));
    const std::string bytes = ReadFile(ServerFile(name));
    info.Md5 = Digest(bytes);
    info.Crc = crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  }

  VersionInfo Describe(const std::vector<AssetBundleInfo>& infos) {
    VersionInfo version{.Version = _settings.RootVersion, .EngineVersion = std::string(Bundle::kFormatVersion)};
    OrderedMap<std::string, BundleGroup> groups;
    const auto groupOf = [&](const Rule& rule) -> BundleGroup& {
      const BundleGroup fresh{rule.group, version.Version, static_cast<int>(groups.size()), {}, true};
      return groups.emplace(rule.group, fresh).first->second;
    };
    // The game asks for groups by name, also for those that are still empty.
    for (const auto& [folder, rule] : _rules) groupOf(rule).UpdateWholeAB &= !rule.single;
    for (const auto& [name, group] : groups) {
      version.Add(name,
                  std::make_shared<VersionItemInfo>(VersionItemInfo::Bundles(), group.Version, group.UpdateWholeAB));
    }

    for (const AssetBundleInfo& info : infos) {
      const std::string& name = info.AssetBundleName;
      const std::string& folder = _bundles.at(name).folder;
      const Rule& rule = RuleFor(_rules, Assets::Key(folder));
      groupOf(rule).Paths.push_back({.Path = folder, .InInitialPacket = !rule.download});
      version.GetVersionItemInfo(rule.group)->Add(name, info);
      _wanted.insert(ServerFile(name));
      if (!rule.download) AddToInitialPackage(name);
      if (rule.activity) PublishForActivity(rule, info);
    }
    WriteActivityLists();
    _settings.Groups = groups.Values();
    version.UniqueID = Digest(version.ToText() + ToJsonText(_settings));
    return version;
  }

  void AddToInitialPackage(const std::string& name) {
    const fs::path file = _out / "assetpack" / name;
    _wanted.insert(file);
    if (fs::exists(file) && fs::equivalent(file, ServerFile(name))) return;
    fs::create_directories(file.parent_path());
    fs::remove(file);
    fs::create_hard_link(ServerFile(name), file);
  }

  // The name holds the bundle's path, so a path with "_" cannot be an activity's. The tag is the start of the
  // contents' hash, so that a player who has the bundle of an earlier build fetches the new one.
  void PublishForActivity(const Rule& rule, const AssetBundleInfo& info) {
    constexpr size_t kTagLength = 8;
    const std::string fileName =
        FilePathTools::ActivityFileName(info.AssetBundleName, info.HashString.substr(0, kTagLength), info.Md5);
    if (fileName.empty()) {
      _packer.Error(rule.where, fmt::format("the activity's bundle {} has a \"_\" in its path", info.AssetBundleName));
      return;
    }
    const fs::path file = ActivityFolder() / fileName;
    _wanted.insert(file);
    _activityFiles[rule.group].push_back(fileName);
    if (fs::exists(file) && fs::equivalent(file, ServerFile(info.AssetBundleName))) return;
    fs::create_directories(file.parent_path());
    fs::remove(file);
    fs::create_hard_link(ServerFile(info.AssetBundleName), file);
  }

  // One list a group, GROUP.files, a name a line: what the activity list names for an activity of that group.
  void WriteActivityLists() const {
    for (const auto& [group, files] : _activityFiles) {
      std::string text;
      for (const std::string& file : files) text += file + '\n';
      WriteFile(ActivityFolder() / (group + ".files"), text);
    }
  }

  fs::path ActivityFolder() const { return _server / "activities"; }

  void WriteBuiltin(const std::string& version) {
    AtlasConfigController atlases;
    for (const auto& [key, asset] : _packer.AllAssets()) {
      if (asset.extension == "atlas") atlases.AddAtlas(asset.path);
    }
    const Asset made[] = {
        {std::string(VersionManager::kBuiltinVersionPath), "text", version},
        {std::string(AssetConfigController::kPath), "text", ToJsonText(_settings)},
        {std::string(AtlasConfigController::kPath), "text", ToJsonText(atlases)},
    };
    for (const Asset& asset : made) Enter(_builtin, asset);
    for (const auto& [name, contents] : _builtin) {
      WriteBundle(_packer, contents, "", *_wanted.insert(_out / "builtin" / name).first);
    }
  }

  void RemoveLeftovers() const {
    std::vector<fs::path> leftovers;
    for (const auto& entry : fs::recursive_directory_iterator(_out)) {
      if (entry.path().extension() == ".ab" && !_wanted.contains(entry)) leftovers.push_back(entry);
    }
    for (const fs::path& file : leftovers) fs::remove(file);
  }

  Packer& _packer;
  Rules _rules;
  fs::path _out;
  fs::path _server;
  AssetConfigController _settings;
  VersionInfoPtr _earlier;
  std::map<std::string, Contents> _bundles;
  std::map<std::string, Contents> _builtin;
  std::set<fs::path> _wanted;
  std::map<std::string, std::vector<std::string>> _activityFiles;
};

}  // namespace

void Publish(Packer& packer) {
  Rules rules = ReadRules(packer);
  for (const SourceFile* file : packer.Take([](const SourceFile&) { return true; })) {
    packer.Error({file}, "no step packs files of this kind");
  }
  if (packer.Errors().empty()) packer.Try(nullptr, [&] { Publisher(packer, std::move(rules)).Run(); });
}

}  // namespace velmora::pack
