// libFuzzer targets for everything that reads bytes from outside. A reader may refuse its input by throwing; it must
// not crash, hang or eat the memory. The corpus folder's name chooses the reader, and it is seeded from the real
// content:
//
//   velmora-fuzz /tmp/corpus/reply -max_total_time=120

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "assets/file_path_tools.h"
#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "configs/levels/level_layout.h"
#include "drive/driver.h"
#include "engine/assets/bundle.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/text/text_layout.h"
#include "framework/events/sdk_events.h"
#include "framework/utils/utils.h"
#include "game/tile/board/board_model.h"
#include "network/wire.h"
#include "sdk/plugins/services/deep_link_plugin.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Seeds = std::vector<std::string>;

constexpr size_t kLargestSeed = 32 << 10;

std::vector<fs::path> InstalledBundles() {
  const auto files = FilePathTools::GetFiles(FilePathTools::StreamingAssetsPath_Platform());
  return {files.begin(), files.end()};
}

// The first byte chooses the message, and whether it is packed.
void ReadReply(std::string_view bytes) {
  constexpr std::string_view kReplies[] = {
      "SLogin",          "SGetProfile", "SListMail",       "SGetActivities", "SGetSegmentationConfig",
      "SPreparePayment", "SHeartBeat",  "WebsocketMessage"};
  if (bytes.empty()) return;
  const auto choice = static_cast<unsigned char>(bytes[0]);
  const std::string body(bytes.substr(1));
  Wire::Parse(std::string(kReplies[choice / 2 % std::size(kReplies)]), choice % 2 ? Wire::Gunzip(body) : body);
}

void ReadVersionFile(std::string_view bytes) {
  const VersionInfoPtr version = VersionInfo::Parse(bytes);
  if (!version) return;
  VersionManager::Instance().SetRemoteVersion(version);
  for (const auto& [group, bundles] : version->ResGroups) {
    for (const std::string& name : VersionManager::Instance().GetUpdateFiles(group)) {
      version->GetAssetBundleUrl(name);
      if (!FilePathTools::IsSafeRelativePath(name)) std::abort();
    }
  }
}

// Calls `visit` with the kind and the name of each asset.
void ForEachAsset(Bundle& bundle, const std::function<void(const AssetKind&, const std::string&)>& visit) {
  for (const std::string& entry : bundle.EntryNames()) {
    const size_t dot = entry.rfind('.');
    if (const AssetKind* kind = AssetKinds::WithExtension(entry.substr(dot + 1))) visit(*kind, entry.substr(0, dot));
  }
}

void ReadBundle(std::string_view bytes) {
  const fs::path file = Files::DataFolder() / "fuzzed.ab";
  std::ofstream(file, std::ios::binary) << bytes;
  if (const auto bundle = Bundle::Open(file, "fuzzed.ab")) {
    ForEachAsset(*bundle, [&](const AssetKind& kind, const std::string& name) { bundle->Load(kind.type, name); });
  }
}

Seeds BundleSeeds() {
  Seeds seeds;
  for (const fs::path& file : InstalledBundles()) seeds.push_back(Files::Read(file));
  return seeds;
}

// "extension:bytes". A bundle's checksums keep most mutations from its assets' decoders; this reaches them directly.
void ReadAsset(std::string_view bytes) {
  const size_t colon = bytes.find(':');
  const AssetKind* kind = AssetKinds::WithExtension(bytes.substr(0, colon));
  if (kind && colon != bytes.npos) kind->decode({"fuzzed", std::string(bytes.substr(colon + 1))});
}

Seeds AssetSeeds() {
  Seeds seeds;
  for (const fs::path& file : InstalledBundles()) {
    const auto bundle = Bundle::Open(file, file);
    if (!bundle) continue;
    ForEachAsset(*bundle, [&](const AssetKind& kind, const std::string& name) {
      seeds.push_back(kind.extension + ":" + bundle->Read(kind, name)->bytes);
    });
  }
  return seeds;
}

void ReadProfile(std::string_view bytes) {
  StorageManager::Instance().FromJson(bytes);
  StorageManager::Instance().ToJson();
}

void ReadLevel(std::string_view bytes) { BoardModel(FromJsonText<M3LevelLayout>(bytes)).StartGroups(); }

Seeds LevelSeeds() {
  Seeds seeds;
  const auto layouts = Bundle::Open(FilePathTools::GetBundleLoadPath("configs/levellayout.ab"), "layouts");
  ForEachAsset(*layouts, [&](const AssetKind& kind, const std::string& name) {
    seeds.push_back(layouts->Read(kind, name)->bytes);
  });
  return seeds;
}

void ReadRichText(std::string_view bytes) {
  TextLayout(bytes, {.shrinkToFit = true}, {0, 0, 300, 120}).LinkAt({40, 60});
}

void ReadDeepLink(std::string_view bytes) {
  const std::string query = Nexlet::DeepLinkPlugin::QueryOf(bytes);
  EventManager::Instance().Trigger<DeepLinkEvent>().Data(Utils::ParseQueryString(query)).Trigger();
}

struct Reader {
  std::string_view name;
  void (*read)(std::string_view);
  Seeds (*seeds)();
};

constexpr Reader kReaders[] = {
    {"reply", ReadReply, [] { return Seeds{"\2\x42\3\x0a\1x", "\3" + Wire::Gzip("\x42\3\x0a\1x")}; }},
    {"version", ReadVersionFile,
     [] {
       return Seeds{
           R"({"Version":"v1","ResGroups":{"UI":{"UpdateWholeGroup":true,"AssetBundles":{"a/b.ab":{"AssetBundleName":"a/b.ab",)"
           R"("DependenciesBundleNames":["c.ab"],"Md5":"00","FromOutside":true}}}},"ResPublicLibraryCommits":[{"Commit":"1"}]})"};
     }},
    {"bundle", ReadBundle, BundleSeeds},
    {"asset", ReadAsset, AssetSeeds},
    {"profile", ReadProfile, [] { return Seeds{StorageManager::Instance().ToJson()}; }},
    {"level", ReadLevel, LevelSeeds},
    {"text", ReadRichText,
     [] { return Seeds{"<color=#F00>a</color> <size=150%>日本<br><link=x><u>é🎁</u></link></size><size=+9><i>b"}; }},
    {"link", ReadDeepLink, [] { return Seeds{"velmora://open?route=coupon&couponId=A%20b+c&title=%E2%9C%93#x"}; }},
};

const Reader* reader = nullptr;

}  // namespace
}  // namespace velmora

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const fs::path input = *argc > 1 ? (*argv)[1] : "";
  const fs::path corpus = fs::is_regular_file(input) ? input.parent_path() : input;
  reader = std::ranges::find(kReaders, corpus.filename().string(), &Reader::name);
  if (reader == std::end(kReaders)) {
    fmt::print(stderr, "The first argument is a corpus folder, or a file in one, named for a reader:\n");
    for (const Reader& known : kReaders) fmt::print(stderr, "  {}\n", known.name);
    std::exit(EXIT_FAILURE);
  }

  static Driver* const game = new Driver({.data = corpus.string() + "-data", .offline = true});
  game->StartInterface();
  Log::SetPrintLevel(LogLevel{99});
  int count = 0;
  for (const std::string& seed : reader->seeds()) {
    if (seed.size() <= kLargestSeed) Files::Write(corpus / fmt::format("seed-{}", ++count), seed);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    reader->read({reinterpret_cast<const char*>(data), size});
  } catch (const std::exception&) {
    // Refused.
  }
  EngineErrors::Take();
  return 0;
}
