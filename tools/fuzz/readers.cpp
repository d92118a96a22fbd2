// libFuzzer targets for everything that reads bytes from outside. A reader may refuse its input by throwing; it must
// not crash, hang or eat the memory. The corpus folder's name chooses the reader, and it is seeded from the real
// content:
//
//   velmora-fuzz /tmp/corpus/reply -max_total_time=120

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <span>
#include <thread>

#include "account/login/token_store.h"
#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "configs/config_const.h"
#include "configs/levels/level_layout.h"
#include "configs/rows/challenge_rows.h"
#include "configs/rows/global_rows.h"
#include "configs/rows/level_rows.h"
#include "configs/rows/room_rows.h"
#include "configs/table_manager.h"
#include "debug/global_gen_debug.h"
#include "debug/info_overlays.h"
#include "debug/inspector/inspector.h"
#include "debug/inspector/visualizers.h"
#include "drive/driver.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "engine/render/block_picture.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/text/text_layout.h"
#include "framework/crypto/aes.h"
#include "framework/crypto/encoding.h"
#include "framework/crypto/hashes.h"
#include "framework/crypto/rc4.h"
#include "framework/crypto/rijndael_manager.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/file_path_tools.h"
#include "framework/utils/utils.h"
#include "game/tile/board/board_model.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/modules/level_ab_test_module.h"
#include "liveops/core/modules/level_data_module.h"
#include "liveops/core/modules/slot_module.h"
#include "modes/asmr/configs/asmr_config_manager.h"
#include "modes/asmr/configs/level_script.h"
#include "modes/asmr/configs/table_rules.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/level/layout_result.h"
#include "network/core/delivery.h"
#include "network/core/endpoint.h"
#include "network/core/wire.h"
#include "network/http_exchange.h"
#include "network/server_clock.h"
#include "network/socket/socket_io_client.h"
#include "platform/ads/web_view.h"
#include "platform/device.h"
#include "platform/store/desktop_store.h"
#include "proto/account.pb.h"
#include "proto/activity.pb.h"
#include "proto/profile.pb.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "sdk/plugins/services/deep_link_plugin.h"
#include "server/answers.h"
#include "shop/core/bundle_store_config.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Seeds = std::vector<std::string>;

constexpr size_t kLargestSeed = 32 << 10;

Driver* game = nullptr;

// Each frame ends by handing what changed in the preferences to a writer thread. A reader that runs frames holds one of
// these, so that the write has finished when its input ends: the leak check that may follow an input then meets no
// block that only the writer holds.
class FramesRun {
 public:
  FramesRun() = default;
  FramesRun(const FramesRun&) = delete;
  FramesRun& operator=(const FramesRun&) = delete;
  ~FramesRun() { Preferences::SaveNow(); }
};

// The databases here are written through the system's own file methods, less the waits for the disk: an input need
// not outlive a power cut, and the preferences wait for the disk each time they are opened and closed, which the
// preferences reader does for every input.
class DiskThatNeverWaits {
 public:
  DiskThatNeverWaits() {
    if (sqlite3_initialize() != SQLITE_OK) std::abort();
    _system = sqlite3_vfs_find(nullptr);
    _disk = *_system;
    _disk.zName = "never-waits";
    _disk.pAppData = this;
    _disk.xOpen = Open;
    // Nor for the folder, once a file in it is gone.
    _disk.xDelete = [](sqlite3_vfs* disk, const char* name, int) {
      return System(disk).xDelete(&System(disk), name, 0);
    };
    if (sqlite3_vfs_register(&_disk, /*makeDflt=*/1) != SQLITE_OK) std::abort();
  }

 private:
  static sqlite3_vfs& System(sqlite3_vfs* disk) { return *static_cast<DiskThatNeverWaits*>(disk->pAppData)->_system; }

  static int Open(sqlite3_vfs* disk, const char* name, sqlite3_file* file, int flags, int* flagsOut) {
    auto& self = *static_cast<DiskThatNeverWaits*>(disk->pAppData);
    const int opened = self._system->xOpen(self._system, name, file, flags, flagsOut);
    // The preferences' writer thread opens their journal.
    const std::scoped_lock lock(self._opening);
    if (file->pMethods) {
      sqlite3_io_methods& methods = self._methods.try_emplace(file->pMethods, *file->pMethods).first->second;
      methods.xSync = [](sqlite3_file*, int) { return SQLITE_OK; };
      file->pMethods = &methods;
    }
    return opened;
  }

  sqlite3_vfs* _system = nullptr;
  sqlite3_vfs _disk{};
  std::mutex _opening;
  // The system's methods for each kind of file it opens, less the waits.
  std::map<const sqlite3_io_methods*, sqlite3_io_methods> _methods;
};

// Written as a download or a crash would leave it, without the wait for the disk that a save has.
void Place(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> InstalledBundles() {
  const auto files = FilePathTools::GetFiles(FilePathTools::StreamingAssetsPathPlatform());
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
  // A downloaded bundle is inspected before it takes the place of the old one; an installed one is opened directly.
  Bundle::Inspect(file);
  const auto bundle = Bundle::Open(file, "fuzzed.ab");
  if (!bundle) return;
  // What was read whole reads again from the same file, the same bytes, once the bundle is closed and its file removed
  // (as a page is read again after a download replaced its bundle).
  std::vector<AssetData> read;
  ForEachAsset(*bundle, [&](const AssetKind& kind, const std::string& name) {
    try {
      if (auto data = bundle->Read(kind, name); data && data->origin) read.push_back(std::move(*data));
    } catch (const DamagedAsset&) {
    }
  });
  try {
    ForEachAsset(*bundle, [&](const AssetKind& kind, const std::string& name) { bundle->Load(kind.type, name); });
  } catch (const std::exception&) {
    // Refused: what was read is read again all the same.
  }
  bundle->Close();
  fs::remove(file);
  for (const AssetData& data : read) {
    try {
      if (data.origin->Read() != data.bytes) std::abort();
    } catch (const DamagedAsset&) {
      std::abort();
    }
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

// The 3D items' meshes alone, which are few among the bundles' assets.
bool IsModelPart(std::string_view asset) { return asset.starts_with("mesh:"); }

void ReadModel(std::string_view bytes) {
  if (IsModelPart(bytes)) ReadAsset(bytes);
}

Seeds ModelSeeds() {
  Seeds seeds = AssetSeeds();
  std::erase_if(seeds, [](const std::string& seed) { return !IsModelPart(seed); });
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
  EventManager::Instance().Trigger<DeepLinkEvent>().Data(CommonUtils::ParseQueryString(query)).Trigger();
}

// Config tables, from a bundle or the server. The first byte chooses the row type.
struct Table {
  void (*read)(std::string_view text);
  const std::type_info& row;
  std::string_view folder;
};

template <class Row>
constexpr Table TableOf(std::string_view folder) {
  return {[](std::string_view text) { TableManager::DeSerialize<Row>(text); }, typeid(Row), folder};
}

const Table kTables[] = {
    TableOf<TableLevelConfig>(TableFolders::kLevel),
    TableOf<TableTileConf>(TableFolders::kLevel),
    TableOf<TableItem>(TableFolders::kGlobal),
    TableOf<TableShop>(TableFolders::kGlobal),
    TableOf<TableGuide>(TableFolders::kGlobal),
    TableOf<TableRewards>(TableFolders::kGlobal),
    TableOf<TablePack>(TableFolders::kGlobal),
    TableOf<TableRoom>(TableFolders::kRoom),
    TableOf<TableRoomNode>(TableFolders::kRoom),
    TableOf<TableDailyChallengeConfig>(TableFolders::kDailyChallenge),
    TableOf<TableDungeonLevelConfig>(TableFolders::kDungeon),
};

void ReadTable(std::string_view bytes) {
  if (!bytes.empty()) kTables[static_cast<unsigned char>(bytes[0]) % std::size(kTables)].read(bytes.substr(1));
}

Seeds TableSeeds() {
  Seeds seeds;
  for (size_t index = 0; index < std::size(kTables); ++index) {
    if (const auto asset = TableManager::Instance().GetTextAsset(kTables[index].row, kTables[index].folder)) {
      seeds.push_back(static_cast<char>(index) + asset->text);
    }
  }
  return seeds;
}

// The documents of live events and offers that the server sends, each for one module. The first byte chooses it.
std::span<ConfigManagerBase* const> HubModules() {
  static ConfigManagerBase* const modules[] = {&LevelABTestConfigManager::Instance(),
                                               &LeveldataConfigManager::Instance(), &SlotConfigManager::Instance(),
                                               &BundleStoreConfigManager::Instance(), &AdConfigManager::Instance()};
  return modules;
}

// What is written can be read again as it was, in either layout: the profile, the store's sales and the documents kept
// as texts are all written so. Only the numbers that no text can hold come back otherwise.
void ReadJsonText(std::string_view bytes) {
  const Json read = Json::Parse(bytes);
  const std::string written = read.Dump();
  if (written.find("Infinity") != written.npos || written.find("NaN") != written.npos) return;
  try {
    const Json again = Json::Parse(written);
    if (again == read && again.Dump() == written && Json::Parse(read.Dump(2)) == read) return;
  } catch (const JsonError&) {
    // Written, and then refused.
  }
  std::abort();
}

Seeds JsonTextSeeds() {
  Seeds seeds = {StorageManager::Instance().ToJson(), R"({"a":[1,2.5,-0.0,1e300,"x\ny\u0001é\ud83c\udf81"],"b":{}})"};
  for (ConfigManagerBase* module : HubModules()) seeds.push_back(module->LoadFromLocal().Dump());
  return seeds;
}

void ReadHubDocument(std::string_view bytes) {
  if (bytes.empty()) return;
  const auto modules = HubModules();
  modules[static_cast<unsigned char>(bytes[0]) % modules.size()]->InitConfig(MetaData{.GroupId = 1},
                                                                             std::string(bytes.substr(1)));
}

Seeds HubSeeds() {
  Seeds seeds;
  for (size_t index = 0; index < HubModules().size(); ++index) {
    seeds.push_back(static_cast<char>(index) + HubModules()[index]->LoadFromLocal().Dump());
  }
  return seeds;
}

// The patterns that translations and tables hold, filled as the game fills them.
void ReadPattern(std::string_view bytes) {
  static const LocalizationManager::Values values{
      -42, uint64_t{7}, 2.5F, -0.125, std::string("Ava"), DateTime(2028, 2, 29, 23), TimeSpan(1, 2, 3, 4)};
  LocalizationManager::Format(LocalizationManager::FormatCSharp(bytes, values), values);
}

Seeds PatternSeeds() {
  return {"{0} {1:D3} {2:F1} {3:P0} {4,-6}|{5:yyyy-MM-dd HH:mm} {6:hh\\:mm} {0:#,##0.00} {{x}} %s %S %d"};
}

// Pictures downloaded from the server or a social network, and the cached copies of them.
void ReadPicture(std::string_view bytes) { Texture::FromBytes("fuzzed", bytes); }

Seeds PictureSeeds() {
  Bitmap bitmap(6, 5, {200, 40, 90, 255});
  bitmap.At(2, 3) = {0, 0, 0, 0};
  return {bitmap.EncodePng(), bitmap.EncodeJpeg()};
}

// A page of an atlas in blocks, as a downloaded bundle brings it.
void ReadBlocks(std::string_view bytes) {
  const std::optional<BlockPicture> picture = BlockPicture::Parse(bytes);
  if (!picture) return;
  for (int level = 0; level < std::ssize(picture->levels); ++level) picture->DeviceLevel(level);
  picture->Picture();
}

Seeds BlockSeeds() {
  const std::string block = {'\xff', '\x10', '\x24', '\x49', 0, 0, 0, 0, 0, '\xf8', '\x1f', 0, '\x1b', 0, 0, '\xe4'};
  return {BlockPicture::Write(8, 4, {block + block, block}), BlockPicture::Write(3, 1, {block, block})};
}

// The database of preferences, as a damaged disk or another program might leave it.
void ReadPreferences(std::string_view bytes) {
  Preferences::Close();
  const fs::path file = Files::DataFolder() / "preferences.db";
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(file.string() + suffix);
  Place(file, bytes);
  for (const std::string& key : Preferences::Keys()) Preferences::GetString(key);
  // A damaged store that was moved aside goes: else the data folder would keep a copy of nearly every input.
  if (const fs::path kept = Preferences::KeptDamagedStore(); !kept.empty()) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(kept.string() + suffix);
  }
}

Seeds PreferenceSeeds() {
  Preferences::SetString("text", "a\0b");
  Preferences::SetInt("number", -7);
  Preferences::SetFloat("fraction", 0.25F);
  Preferences::Close();
  return {Files::Read(Files::DataFolder() / "preferences.db")};
}

// libFuzzer's clock interrupts calls that wait.
template <class Call>
auto Retried(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The versions of the profile sent since the server last answered, as the preferences keep them for the next start,
// read as a start reads them. An even first byte has the rest enciphered as the game would, so that the list under the
// cipher is reached; an odd one gives the kept text as it stands. The newest version read is one that this device
// sent, so a copy of it on the server is no conflict.
void ReadVersionsSent(std::string_view bytes) {
  if (bytes.empty()) return;
  StorageManager& storage = StorageManager::Instance();
  // The list is kept only while an upload is unanswered.
  storage.SetRemoteVersionSYN(2);
  storage.SetRemoteVersionACK(1);
  const std::string text(bytes.substr(1));
  const bool enciphered = bytes[0] % 2 == 0;
  Preferences::SetString(StorageManager::remoteVersionsSentKey,
                         enciphered ? Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes(text)) : text);
  storage.ReadFromLocal();
  if (!enciphered) return;
  const std::optional<uint64_t> newest = Numbers::TryParseUInt64(Strings::Split(text, ',').back());
  if (!newest) return;
  auto copy = std::make_shared<proto::Profile>();
  copy->set_version(*newest);
  bool agreed = false;
  storage.OnServerProfileConfict(copy, [&](bool same) { agreed = same; });
  if (!agreed || storage.InConflict()) std::abort();
}

Seeds VersionsSentSeeds() {
  return {std::string(1, '\0') + "3,4,5", std::string(1, '\0') + "18446744073709551615, +7,x,,9",
          "\1" + Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes("6,7"))};
}

// The saved profile as a start reads it, with a sound save before it kept beside: the input is the last save. An even
// first byte has the rest enciphered as the game would, so that the reader under the cipher is reached; an odd one
// gives the stored text as it stands. Whatever the last save holds, the start takes it or the one before, never
// neither.
void ReadSavedProfile(std::string_view bytes) {
  constexpr int kEnergyBefore = 4;
  if (bytes.empty()) return;
  const auto enciphered = [](std::string_view text) {
    return Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes(text));
  };
  const std::string text(bytes.substr(1));
  Preferences::SetString(StorageManager::previousKey,
                         enciphered(fmt::format(R"({{"StorageHome":{{"energy":{}}}}})", kEnergyBefore)));
  Preferences::SetString(StorageManager::storageKey, bytes[0] % 2 == 0 ? enciphered(text) : text);
  StorageManager& storage = StorageManager::Instance();
  StorageManager::ForgetLostSave();
  storage.ReadFromLocal();
  const StorageManager::LostSave lost = StorageManager::LostLocalSave();
  if (lost == StorageManager::LostSave::StartedAfresh) std::abort();
  if (lost == StorageManager::LostSave::TookThePrevious &&
      StorageManager::GetStorage<StorageHome>()->Energy() != kEnergyBefore) {
    std::abort();
  }
}

Seeds SavedProfileSeeds() { return {std::string(1, '\0') + StorageManager::Instance().ToJson(), "\1?"}; }

// A server's end on this machine, for one caller at a time.
class LoopbackPeer {
 public:
  LoopbackPeer() {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    if (bind(_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(_listener, 4) != 0) std::abort();
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
  }

  // The server's end, once it has sent everything. It is reset rather than closed when the caller has read it all:
  // a closing server keeps each address pair for a minute, and a caller that is given a kept pair again waits for
  // seconds before it is let in.
  class Connection {
   public:
    explicit Connection(int socket) : _socket(socket) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
      const linger reset{.l_onoff = 1, .l_linger = 0};
      setsockopt(_socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      close(_socket);
    }

   private:
    int _socket;
  };

  int port = 0;

 protected:
  // Takes the next caller and reads its request's head.
  int Accept(std::string& request) const {
    const int socket = Retried([this] { return accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC); });
    if (socket < 0) std::abort();
    char c = 0;
    while (!request.ends_with("\r\n\r\n") && Retried([&] { return recv(socket, &c, 1, 0); }) == 1) request += c;
    return socket;
  }

  static void Send(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = Retried([&] { return send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
      if (sent <= 0) return;
      bytes.remove_prefix(sent);
    }
  }

  // Says that nothing more will come.
  static Connection Finish(int socket) {
    shutdown(socket, SHUT_WR);
    return Connection(socket);
  }

 private:
  int _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
};

// The server's end of the live connection, on this machine: it takes the game's WebSocket and sends it the input.
class SocketPeer : public LoopbackPeer {
 public:
  SocketPeer() : url(*Url::Parse(fmt::format("http://127.0.0.1:{}/", port))) {}

  // Completes the caller's handshake, sends the bytes and says that nothing more will come.
  Connection Serve(std::string_view frames) const {
    std::string request;
    const int socket = Accept(request);
    const std::string label = "Sec-WebSocket-Key: ";
    const size_t key = request.find(label);
    if (key != std::string::npos) {
      Send(socket,
           "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
               Sha1::Hash(request.substr(key + label.size(), 24) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11") +
               "\r\n\r\n");
      Send(socket, frames);
    }
    return Finish(socket);
  }

  Url url;
};

// One frame from the server: text, or binary when it begins with \x01.
std::string Frame(std::string_view payload) {
  const bool binary = payload.starts_with('\x01');
  if (binary) payload.remove_prefix(1);
  std::string frame{static_cast<char>(binary ? 0x82 : 0x81)};
  if (payload.size() < 126) {
    frame += static_cast<char>(payload.size());
  } else {
    frame += {'\x7e', static_cast<char>(payload.size() >> 8), static_cast<char>(payload.size() & 0xff)};
  }
  return frame.append(payload);
}

// Lines become frames, unless the first byte is odd: then the bytes go as they are.
void ReadSocketFrames(std::string_view bytes) {
  static const SocketPeer peer;
  if (bytes.empty() || bytes.size() > 0xffff) return;
  std::string frames;
  if (bytes[0] % 2) {
    frames = bytes.substr(1);
  } else {
    for (size_t start = 1; start <= bytes.size();) {
      const size_t end = std::min(bytes.find('\n', start), bytes.size());
      frames += Frame(bytes.substr(start, end - start));
      start = end + 1;
    }
  }

  SocketIOClient client(peer.url);
  const SocketPeer::Connection served = peer.Serve(frames);
  for (;;) {
    const auto packet = client.Poll();
    using Kind = SocketIOClient::Packet::Kind;
    if (packet && (packet->kind == Kind::Disconnect || packet->kind == Kind::Error)) return;
    if (!packet) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

Seeds SocketSeeds() {
  using namespace std::string_literals;
  return {
      "\2"
      R"(0{"sid":"s","pingInterval":25000,"pingTimeout":20000})"
      "\n40\n2\n42[\"mail\",{\"id\":3}]\n451-[\"gift\",{\"_placeholder\":true,\"num\":0}]\n\x01\xff\x00z\n4317[\"ok\"]"
      "\n41"s};
}

// A sheet of texts, as the remote config sends it in place of a loading table, and every text of it looked up.
void ReadSheet(std::string_view bytes) {
  struct Remote final : RemoteLocalePort {
    std::string AddChangeableConfig(const std::string& key, const std::string&) override {
      return key == "locale_en" ? sheet : "[]";
    }
    std::string sheet;
  };
  static Remote& remote = remoteLocales.Emplace<Remote>();
  remote.sheet = bytes;
  LocaleConfigManager texts;
  texts.LoadBakLocale();
  const std::optional<Json> rows = Json::TryParse(bytes);
  if (!rows) return;
  for (const Json& row : rows->Items()) {
    if (row["Key"].IsString()) texts.TryGetLocalString(row["Key"].AsString(), "en");
  }
}

Seeds SheetSeeds() {
  const auto builtIn = Assets::LoadBuiltin<TextAsset>("Export/Configs/LocaleConfig/locale_loading_en");
  return {builtIn ? builtIn->text : "[]",
          R"([{"Key":"a","Value":"%{b} and %{c}"},{"Key":"b","Value":"%{c}%{c}"},{"Key":"c","Value":"x%{a}"}])"};
}

// The kept login tokens. An even first byte has the rest enciphered as the game would, so that what lies under the
// cipher is reached; an odd one gives the file as it stands.
void ReadTokens(std::string_view bytes) {
  if (bytes.empty()) return;
  std::string file(bytes.substr(1));
  if (bytes[0] % 2 == 0) {
    const std::string key = Sha1::HashEx(RijndaelManager::Instance().RijndaelKey() + thisDevice->Info().id);
    const std::string iv(Aes::kBlockSize, 'v');
    file = iv + Aes::EncryptCbc(key.substr(0, 32), iv, file);
  }
  Place(TokenStore::File(), file);
  TokenStore tokens;
  tokens.Load();
}

Seeds TokenSeeds() {
  return {std::string(1, '\0') + R"({"token":"t","refreshToken":"r","tokenExpire":"1700000000"})",
          "\1" + std::string(Aes::kBlockSize, 'v') + std::string(Aes::kBlockSize, 'c')};
}

// The simulated store's ledger, read when the store opens, and what the store then tells of each product.
class QuietBuyer final : public StoreListener {
 public:
  void OnInitialized() override { answered = true; }
  void OnInitializeFailed(StoreStartFailure, const std::string&) override { answered = true; }
  Processing ProcessPurchase(ProductPtr) override { return Processing::Pending; }
  void OnPurchaseFailed(ProductPtr, PurchaseFailureReason) override {}

  bool answered = false;
};

void ReadLedger(std::string_view bytes) {
  const FramesRun frames;
  static const std::vector<StoreService::Wanted> kWanted = {{"coins", EProductType::CONSUMABLE},
                                                            {"no_ads", EProductType::NONCONSUMABLE},
                                                            {"vip", EProductType::SUBSCRIPTION}};
  DesktopStore::catalogue = [](const std::string& id) { return DesktopStore::Listing{id, id, 1.99}; };
  Place(Files::DataFolder() / "simulated-store.json", bytes);
  DesktopStore& store = storeService.Emplace<DesktopStoreService>();
  const auto buyer = std::make_shared<QuietBuyer>();
  store.Initialize(kWanted, buyer);
  game->StepUntil([&] { return buyer->answered; }, 1);
  for (const auto& wanted : kWanted) {
    store.IsUnconfirmed(wanted.id);
    store.Subscription(wanted.id);
    if (const auto product = store.FindProduct(wanted.id)) product->receipt.size();
  }
}

Seeds LedgerSeeds() {
  return {
      R"({"salesMade":3,"held":{"coins":{"transactionId":"simulated-1-3","paidAt":1700000000000,"confirmed":false},)"
      R"("vip":{"transactionId":"simulated-2-2","paidAt":-9223372036854775807,"confirmed":true}}})"};
}

// An ad's page as the ad cache keeps it, opened in the simulated browser and shown as an ad.
void ReadAdPage(std::string_view bytes) {
  const FramesRun frames;
  const size_t roots = Engine::Instance().Roots().size();
  const fs::path page = Files::DataFolder() / "fuzzed-ad" / "page.html";
  fs::create_directories(page.parent_path());
  Place(page, bytes);
  const Ref<Node> holder = Node::Create("FuzzedAdPage");
  const Ref<WebView> view = webViews.StandIn().AddTo(*holder, {});
  bool loaded = false;
  bool failed = false;
  view->pageFinished = [&] { loaded = true; };
  view->pageFailed = [&](const std::string&) { failed = true; };
  view->Load("file://" + page.string());
  game->StepUntil([&] { return loaded || failed; }, 1);
  if (loaded) {
    // As the game starts an ad that has no film.
    view->Evaluate(R"(startAd({"videoUrl":"","duration":3}))");
    game->Step();
    view->SetShown(false);
  }
  Destroy(holder);
  // The ad's screen fades before it goes. Gone within the input, it is no block that the leak check after the input
  // would have to look for, which costs more than all the rest.
  game->StepUntil([&] { return Engine::Instance().Roots().size() <= roots; }, 1);
}

Seeds AdPageSeeds() {
  return {
      R"(<html><head><meta name="theme-color" content="#3a2f7a"></head><body><h1>Pearl Reef</h1>)"
      R"(<figure>🐚🌊</figure><p>Dive for <b>pearls</b> today!</p><a href="https://example.invalid/x">Get</a></body></html>)"};
}

// The server's end of an HTTP exchange, on this machine: it reads one request and answers with the input as it is.
class HttpPeer : public LoopbackPeer {
 public:
  HttpPeer() : host(fmt::format("http://127.0.0.1:{}", port)) {}

  Connection Serve(std::string_view reply) const {
    std::string request;
    const int socket = Accept(request);
    const size_t length = request.find("Content-Length: ");
    size_t body = length == request.npos ? 0 : std::stoul(request.substr(length + 16));
    char c = 0;
    while (body > 0 && Retried([&] { return recv(socket, &c, 1, 0); }) == 1) --body;
    Send(socket, reply);
    return Finish(socket);
  }

  std::string host;
};

constexpr std::string_view kReplySecret = "fuzzed secret";

// The reply to a login, read by the game's HTTP layer from the status line and headers to the message.
void ReadHttpReply(std::string_view bytes) {
  static const HttpPeer peer;
  ResultQueues queues;
  ServerClock clock;
  const Endpoint endpoint{.host = peer.host, .secret = std::string(kReplySecret), .timeout = 5};
  HttpExchange exchange(PendingRequest(proto::CLogin(), [](const IMessage&) {}, {}, queues), endpoint, clock);
  exchange.Start(/*hasNetwork=*/true);
  const HttpPeer::Connection served = peer.Serve(bytes);
  while (!exchange.IsFinished()) {
    Http::Pump();
    exchange.Update();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  queues.replies.DeliverOne();
  queues.errors.DeliverOne();
}

Seeds HttpReplySeeds() {
  proto::SLogin reply;
  reply.set_token("token");
  const std::string body = RC4::Encrypt(kReplySecret, reply.SerializeAsString());
  const std::string zipped = RC4::Encrypt(kReplySecret, Wire::Gzip(reply.SerializeAsString()));
  return {fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\nx-errno: 0\r\nx-server-time: 1700000000000\r\n\r\n{}",
                      body.size(), body),
          fmt::format("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nx-gzip: 1\r\nx-errno: 7\r\nx-errmsg: no\r\n\r\n"
                      "{:x}\r\n{}\r\n0\r\n\r\n",
                      zipped.size(), zipped),
          "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n"};
}

// A screw level's file, as the level reads it before it lays out the board.
void ReadScrewLevel(std::string_view bytes) {
  if (const auto level = ScrewScripts::ReadLevelData(bytes)) ToJson(*level);
}

Seeds ScrewLevelSeeds() {
  Seeds seeds;
  for (const int level : {1, 2, 5, 12, 30, 60}) {
    const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(ScrewScripts::LevelDataPath(level));
    if (asset) seeds.push_back(asset->text);
  }
  return seeds;
}

// The 3D levels' layouts, a sheet of rows, each worked out into the items of a level as a level start does.
void ReadTripleMatchLayouts(std::string_view bytes) {
  const std::optional<Json> rows = Json::TryParse(bytes);
  if (!rows || !rows->IsArray()) return;
  RandomGenerator chance(7);
  for (const Json& row : rows->Items()) BuildLayoutResult(FromJson<Rc::LayoutRc>(row), chance);
}

Seeds TripleMatchLayoutSeeds() {
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(std::string(kTMatchSheetFolder) + "layoutrc");
  if (!asset) return {};
  // The whole sheet, and its rows a few at a time, which mutate faster.
  Seeds seeds{asset->text};
  const Json rows = Json::Parse(asset->text);
  for (size_t first = 0; first < rows.Items().size(); first += 8) {
    Json some = Json::EmptyArray();
    for (size_t i = first; i < std::min(first + 8, rows.Items().size()); ++i) some.Append(rows.Items()[i]);
    seeds.push_back(some.Dump());
  }
  return seeds;
}

// A care level's script, read and checked as the care levels' tables are built from their files.
void ReadCareScript(std::string_view bytes) {
  ASMR::LevelScript::Sheets sheets;
  ASMR::LevelScript::Read(bytes, sheets);
  ASMR::LevelScript::Check(sheets);
}

// The scripts are the packer's input, so they are taken from the checkout that the program was built in.
Seeds CareScriptSeeds() {
  Seeds seeds;
  const fs::path scripts = Files::ProgramFolder().parent_path().parent_path().parent_path() / "content/asmr/Levels";
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(scripts, missing)) {
    if (entry.path().extension() == ".asmr") seeds.push_back(Files::Read(entry.path()));
  }
  return seeds;
}

// The care levels' sheets as the game reads them from their bundle, each row put to the rules that refuse a faulty
// one. The first byte chooses the sheet.
void ReadCareSheet(std::string_view bytes) {
  if (bytes.empty()) return;
  const std::string_view text = bytes.substr(1);
  switch (static_cast<unsigned char>(bytes[0]) % 3) {
    case 0:
      if (const auto rows = TableManager::DeSerialize<ASMR::Level>(text)) {
        for (const auto& row : *rows) ASMR::TableRules::OfLevel(*row);
      }
      break;
    case 1:
      if (const auto rows = TableManager::DeSerialize<ASMR::ASMRAction>(text)) {
        for (const auto& row : *rows) ASMR::TableRules::OfAction(*row);
      }
      break;
    default:
      if (const auto rows = TableManager::DeSerialize<ASMR::CustomerTimeLine>(text)) {
        const ASMR::ASMRAction known;
        for (const auto& row : *rows) {
          ASMR::TableRules::OfTimeLine(*row, [&](int id) { return id % 2 ? &known : nullptr; });
        }
      }
      break;
  }
}

Seeds CareSheetSeeds() {
  Seeds seeds;
  const std::string_view sheets[] = {"level", "asmraction", "customertimeline"};
  for (size_t index = 0; index < std::size(sheets); ++index) {
    const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(
        std::string(ASMR::ASMRConfigManager::kFolder) + std::string(sheets[index]));
    if (asset) seeds.push_back(static_cast<char>(index) + asset->text);
  }
  return seeds;
}

// The server's list of activities, with each one's config, as the game takes it in, and as the 3D mode does.
void ReadActivityList(std::string_view bytes) {
  const FramesRun frames;
  proto::SGetResActivities list;
  if (!list.ParseFromString(std::string(bytes))) return;
  ActivityManager::Instance().ParseActivityServerData(list);
  ActivityManager::Instance().UpdateActivityState();
  tripleMatchActivities->Init(list);
  game->Step();
}

// The server's own schedules, listed as it lists them.
Seeds ActivityListSeeds() {
  proto::SGetResActivities list;
  const server::Answers answers(Files::ProgramFolder().parent_path() / "answers");
  const int64_t now = 1'760'000'000'000;
  for (const auto& [name, schedule] : answers.Folder("activities")) {
    proto::ResActivity& entry = *list.add_activities();
    server::ReadMessage(schedule["activity"], entry);
    entry.set_activity_id(name + "_1");
    entry.set_start_time(now - 3'600'000);
    entry.set_end_time(now + 3'600'000);
    entry.set_reward_end_time(now + 7'200'000);
  }
  Seeds seeds{list.SerializeAsString()};
  for (const proto::ResActivity& entry : list.activities()) {
    proto::SGetResActivities one;
    *one.add_activities() = entry;
    seeds.push_back(one.SerializeAsString());
  }
  return seeds;
}

// What a tester types into the dealer's settings; the first byte chooses the field.
void ReadDealerSettings(std::string_view bytes) {
  if (bytes.empty()) return;
  GlobalGenDebug& settings = GlobalGenDebug::Instance();
  const std::string_view text = bytes.substr(1);
  switch (static_cast<unsigned char>(bytes[0]) % 3) {
    case 0: settings.InitGenStrategy(text); break;
    case 1: settings.InitLayerSameData(text); break;
    default: settings.InitLayerOfElements(text); break;
  }
  settings.SameNumOfElements();
  settings.LayerOfElementCount();
  int total = 0;
  for (const LayerOfElements& layer : settings.layerOfElements) total += std::max(layer.Wight, 0);
  for (const int draw : {0, total / 2, std::max(total - 1, 0)}) settings.LayerOfElementCountFor(draw);
}

Seeds DealerSettingSeeds() {
  return {std::string("\0") + "2",
          "\1"
          "4, 3,9",
          "\2"
          "5,50#6,60#7,80",
          "\2"
          "-1,0#x,"};
}

namespace GUITools = ValueBrowser::GUITools;
using ValueBrowser::Inspector;
using ValueBrowser::TypeInfo;
using ValueBrowser::TypeOf;

// What a tester types into a row of the data inspector, which reads it back into the value shown there; the first
// byte chooses the kind of value. And the build's stamp, as the tester's overlay reads its age from it.
struct InspectedRow {
  // A fresh value of the kind, in the pass that shows it.
  std::function<std::function<void(Inspector&)>()> show;
  // The text of the row that takes the typing, beside its field.
  std::string_view row = "value";
};

template <class T>
InspectedRow RowOf(T start, const TypeInfo* mark = nullptr, std::string_view row = "value") {
  return {[=] {
            return std::function<void(Inspector&)>([value = start, mark](Inspector& inspector) mutable {
              inspector.Inspect("value", "value", &value, &TypeOf<T>(), mark);
            });
          },
          row};
}

std::span<const InspectedRow> InspectedRows() {
  static const InspectedRow rows[] = {
      RowOf<int8_t>(1),
      RowOf<uint16_t>(2),
      RowOf<uint32_t>(5),
      RowOf<int64_t>(-7),
      RowOf<uint64_t>(9),
      RowOf<float>(0.5F),
      RowOf<double>(0.25),
      RowOf<char>('a'),
      RowOf<std::string>("a"),
      RowOf<TimeSpan>(TimeSpan(1, 2, 3, 4)),
      RowOf<DateTime>(DateTime(2026, 2, 28, 23, 59, 0), nullptr, "value Unspecified"),
      RowOf<int>(86400, &TypeOf<ValueBrowser::UnixTimestampAttribute>(), "Unix Time Stamp"),
  };
  return rows;
}

void ReadInspectorText(std::string_view bytes) {
  if (bytes.empty()) return;
  const size_t choice = static_cast<unsigned char>(bytes[0]) % (InspectedRows().size() + 1);
  const std::string typed(bytes.substr(1));
  if (choice == InspectedRows().size()) {
    BuildTimestamp::AgeOf(typed, DateTime(2027, 1, 1, 0, 30, 0));
    return;
  }
  const InspectedRow& row = InspectedRows()[choice];
  const auto show = row.show();
  ImmediateGui gui;
  Inspector inspector;
  inspector.isFoldout["value"] = true;
  const auto run = [&](const GuiEvent& event) {
    gui.Run(
        [&](ImmediateGui& pass) {
          GUITools::SetGui(&pass);
          show(inspector);
          GUITools::SetGui(nullptr);
        },
        event, {1200, 4000});
  };
  run({});
  const auto shown = std::ranges::find_if(gui.DrawItems(), [&](const ImmediateGui::DrawItem& item) {
    return item.kind == ImmediateGui::DrawItem::Kind::Text && item.label == row.row;
  });
  if (shown == gui.DrawItems().end()) std::abort();
  const Vec2 field(shown->rect.XMax() + 60, shown->rect.Center().y);
  for (const GuiEvent& event : {GuiEvent{.type = GuiEventType::PointerDown, .position = field},
                                GuiEvent{.type = GuiEventType::PointerUp, .position = field}, GuiEvent{},
                                GuiEvent{.type = GuiEventType::KeyDown, .text = typed},
                                GuiEvent{.type = GuiEventType::KeyDown, .key = Key::Enter}, GuiEvent{}}) {
    run(event);
  }
}

Seeds InspectorTextSeeds() {
  Seeds seeds;
  const std::string_view typed[] = {"300",    "65536", "-1", "12x",           "18446744073709551615", "1e39",
                                    "-0.125", "bc",    "Mo", "-1.02:03:04.5", "02/29/2028 23:59:59",  "60"};
  for (size_t index = 0; index < std::size(typed); ++index) {
    seeds.push_back(static_cast<char>(index) + std::string(typed[index]));
  }
  seeds.push_back(static_cast<char>(std::size(typed)) + std::string("1231/23:59"));
  return seeds;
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
    {"json", ReadJsonText, JsonTextSeeds},
    {"level", ReadLevel, LevelSeeds},
    {"text", ReadRichText,
     [] { return Seeds{"<color=#F00>a</color> <size=150%>日本<br><link=x><u>é🎁</u></link></size><size=+9><i>b"}; }},
    {"link", ReadDeepLink, [] { return Seeds{"velmora://open?route=coupon&couponId=A%20b+c&title=%E2%9C%93#x"}; }},
    {"table", ReadTable, TableSeeds},
    {"pattern", ReadPattern, PatternSeeds},
    {"hub", ReadHubDocument, HubSeeds},
    {"picture", ReadPicture, PictureSeeds},
    {"blocks", ReadBlocks, BlockSeeds},
    {"preferences", ReadPreferences, PreferenceSeeds},
    {"sent", ReadVersionsSent, VersionsSentSeeds},
    {"saved", ReadSavedProfile, SavedProfileSeeds},
    {"socket", ReadSocketFrames, SocketSeeds},
    {"sheet", ReadSheet, SheetSeeds},
    {"tokens", ReadTokens, TokenSeeds},
    {"ledger", ReadLedger, LedgerSeeds},
    {"adpage", ReadAdPage, AdPageSeeds},
    {"http", ReadHttpReply, HttpReplySeeds},
    {"screw", ReadScrewLevel, ScrewLevelSeeds},
    {"layouts3d", ReadTripleMatchLayouts, TripleMatchLayoutSeeds},
    {"models3d", ReadModel, ModelSeeds},
    {"care", ReadCareScript, CareScriptSeeds},
    {"caresheets", ReadCareSheet, CareSheetSeeds},
    {"activities", ReadActivityList, ActivityListSeeds},
    {"dealer", ReadDealerSettings, DealerSettingSeeds},
    {"inspector", ReadInspectorText, InspectorTextSeeds},
};

const Reader* reader = nullptr;

}  // namespace
}  // namespace velmora

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // libFuzzer puts its own flags first when it runs itself again, to minimise an input.
  const auto arguments = std::span(*argv, *argc).subspan(1);
  const auto named =
      std::ranges::find_if(arguments, [](std::string_view argument) { return !argument.starts_with('-'); });
  const fs::path input = named == arguments.end() ? "" : *named;
  const fs::path corpus = fs::is_regular_file(input) ? input.parent_path() : input;
  reader = std::ranges::find(kReaders, corpus.filename().string(), &Reader::name);
  if (reader == std::end(kReaders)) {
    fmt::print(stderr,
               "The first argument that is not a flag is a corpus folder, or a file in one, named for a reader:\n");
    for (const Reader& known : kReaders) fmt::print(stderr, "  {}\n", known.name);
    std::exit(EXIT_FAILURE);
  }

  static DiskThatNeverWaits disk;
  game = new Driver({.data = corpus.string() + "-data", .offline = true});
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
