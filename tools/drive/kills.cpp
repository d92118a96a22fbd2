#include "drive/kills.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>

#include "app/scenes/scene_fsm.h"
#include "drive/monkey.h"
#include "economy/core/resource_id.h"
#include "engine/core/faults.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "engine/timing/clock.h"
#include "engine/timing/time.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "platform/store/desktop_store.h"
#include "shop/core/shop_model.h"
#include "shop/iap/iap_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/records/tile_feature_records.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kLongestLifeFrames = 40 * kFramesPerSecond;
constexpr int kMostFramesLost = 2 * kFramesPerSecond;
// About as long as a purchase takes, from the tap to the goods, when the store pays at once.
constexpr int kPurchaseFrames = 5;
// The first coins on the shop's first page, the 3D mode's first coins in the same shop, and the screw shop's coins.
constexpr int kCoinRow = 2;
constexpr int kTripleMatchCoinRow = 2700;
constexpr int kScrewCoinRow = 2;
constexpr double kSettleSeconds = 150;

// What a player would miss if it went back: levels, balances and purchases booked.
using Progress = std::vector<int64_t>;

struct Sample {
  int frame = 0;
  Progress progress;
};

// The lines that a life sends its parent.
// A life describes its progress after each frame and at each save, which may come in the middle of a frame: a kill that
// lands after a save and before the frame ends leaves on the disk what no frame's end showed.
constexpr std::string_view kTick = "tick", kFrame = "frame", kSaved = "saved", kLoaded = "loaded", kFault = "fault",
                           kLedger = "ledger";

// How a life plays: for how many frames at most, and whether through faults.
struct LifePlan {
  int frames = 2 * kLongestLifeFrames;
  bool faults = false;
};

// Read from the records themselves, which are filled before the managers that interpret them exist.
// Every mode's levels and balances are in it, whichever mode is played.
Progress Measure() {
  auto* levels = StorageManager::GetStorage<StorageM3Game>();
  const auto* home = StorageManager::GetStorage<StorageHome>();
  Progress progress = {levels->PlayedLevelCount(), levels->MaxPassedLevelId(),
                       StorageManager::GetStorage<StorageCommon>()->RevenueCount(), home->Key()};
  for (const auto& coins : home->Coins().Values()) progress.push_back(coins->GetValue());
  using enum ResourceId;
  for (const ResourceId id : {Back, SuperBack, Shuffle, AddSeat, TMCash, TMTicket, TMStar, Magnet, Broom, Windmill,
                              Frozen, Lighting, Clock}) {
    progress.push_back(home->Bag().ValueOr(ToInt(id)));
  }
  progress.push_back(levels->ActivityData().MainLevel());
  const auto* screw = StorageManager::GetStorage<StorageScrewMatch>();
  const auto* screwHome = StorageManager::GetStorage<StorageSMHome>();
  progress.insert(progress.end(), {screw->CurLevel(), screw->AddEmptyHoleItemCount(), screw->AddBrokenItemCount(),
                                   screw->AddCanPlaceScrewBoxItemCount(), screwHome->Key()});
  for (const auto& coins : screwHome->Coins().Values()) progress.push_back(coins->GetValue());
  progress.push_back(
      std::ranges::count_if(levels->Asmr().LevelInfos(), [](const auto& care) { return care->IsFinished(); }));
  return progress;
}

bool IsBuying() {
  return ShopModel::Instance().IsPaying() ||
         (ScrewScripts::ShopModel::HasInstance() && ScrewScripts::ShopModel::Instance().IsPaying());
}

// The mode's own coins, from its own shop: the 3D mode sells its coins in the game's shop.
void BuyCoins(MonkeyMode mode) {
  if (mode == MonkeyMode::Screw) {
    if (ScrewScripts::ShopModel::HasInstance()) ScrewScripts::ShopModel::Instance().Purchase(kScrewCoinRow);
    return;
  }
  ShopModel::Instance().Purchase(mode == MonkeyMode::TripleMatch ? kTripleMatchCoinRow : kCoinRow);
}

bool CanBuy() {
  const IAPManager* store = IAPManager::Current();
  return store && store->IsInitialized() && !store->IsPurchaseInProgress() && !IsBuying() &&
         SceneFsm::Instance().IsInHome();
}

// The last start waits at home until the store and the game agree, and then says what each holds.
void Settle(Driver& game, int out) {
  game.EnterLobby();
  DesktopStore& store = storeService.StandIn();
  const auto owed = [&store] {
    const IAPManager* purchases = IAPManager::Current();
    if (!purchases || !purchases->IsInitialized()) return -1;
    return static_cast<int>(std::ranges::count_if(store.Products(), [&](const ProductPtr& product) {
      return store.IsUnconfirmed(product->id) || purchases->IsProductAlreadyOwned(product->id);
    }));
  };
  game.StepUntil([&] { return owed() == 0; }, kSettleSeconds);
  const int booked = static_cast<int>(StorageManager::GetStorage<StorageCommon>()->RevenueCount());
  SendToParent(out, fmt::format("{} {} {} {}", kLedger, store.SalesMade(), booked, owed()));
}

// Switched on and off at random while a life plays through faults: now and then the disk fills or the store turns
// read-only, or every answer is lost or cut after the server acted, for a while.
void SwitchAFault(RandomGenerator& chance) {
  switch (chance.Range(0, 6)) {
    case 0: return Faults::SetDisk(Faults::Disk::Full);
    case 1: return Faults::SetDisk(Faults::Disk::ReadOnly);
    case 2: return Faults::SetReply(Faults::Reply::Lost);
    case 3: return Faults::SetReply(Faults::Reply::Cut);
    default: return Faults::Clear();
  }
}

// One start of the game, in a child process, until it is killed or, playing through faults, has played its frames.
// A purchase now and then joins the monkey's moves.
[[noreturn]] void Live(DriveOptions options, MonkeyMode mode, bool last, int out, const LifePlan& plan) {
  int status = 0;
  try {
    // Armed before the saved game is opened, so that its files go through the faults; the last start has none.
    if (plan.faults && !last) Faults::Clear();
    // Made before the game, so that they are still there for the save with which the game shuts down.
    bool hadProfile = false;
    bool loaded = false;
    const auto isPlaying = [&] {
      return StorageManager::HasInstance() && StorageManager::Instance().Inited() && (!hadProfile || loaded);
    };
    Driver game(options);
    hadProfile = Preferences::HasKey(StorageManager::storageKey);
    storeService.StandIn().answer = DesktopStore::Answer::Pay;
    RandomGenerator chance(options.seed);

    StorageManager::onRebuild = [&] {
      if (std::exchange(loaded, true)) return;
      SendToParent(out, fmt::format("{} {} {}", kLoaded, Time::FrameCount(), fmt::join(Measure(), " ")));
    };
    StorageManager::onSave = [&] {
      if (isPlaying())
        SendToParent(out, fmt::format("{} {} {}", kSaved, Time::FrameCount(), fmt::join(Measure(), " ")));
    };
    int nextPurchase = chance.Range(0, kLongestLifeFrames / 2);
    int nextFault = chance.Range(0, kLongestLifeFrames);
    int64_t notedTime = 0;
    game.AfterEachFrame([&] {
      const int frame = Time::FrameCount();
      if (!isPlaying()) return SendToParent(out, fmt::format("{} {}", kTick, frame));
      SendToParent(out, fmt::format("{} {} {} {}", kFrame, frame, IsBuying() ? 1 : 0, fmt::join(Measure(), " ")));
      // Each second, and after each jump of the clock, so that a start after a kill does not go back in time.
      if (const int64_t now = Clock::UnixSeconds(); now != notedTime) {
        notedTime = now;
        game.NoteTheTime();
      }
      if (plan.faults && !last && frame >= nextFault) {
        SwitchAFault(chance);
        nextFault = frame + chance.Range(kFramesPerSecond, kLongestLifeFrames);
      }
      if (!last && frame >= nextPurchase && CanBuy()) {
        BuyCoins(mode);
        nextPurchase = frame + chance.Range(2 * kFramesPerSecond, 15 * kFramesPerSecond);
      }
    });

    if (last) {
      Settle(game, out);
    } else if (const auto fault = Monkey(game, options.seed, mode).Play(plan.frames)) {
      SendToParent(out, fmt::format("{} {}", kFault, *fault));
    }
    // A life that ends by itself quits as a player does, saving on the way out, with whatever fault is on.
  } catch (const std::exception& error) {
    SendToParent(out, fmt::format("{} {}", kFault, error.what()));
    status = 1;
  }
  _exit(status);
}

// Where and how a life is to be cut short.
struct Kill {
  int atFrame = 0;
  // Otherwise as soon as a purchase has been under way for this many frames.
  std::optional<int> intoPurchase;
};

struct Life {
  std::optional<Sample> loaded;
  std::vector<Sample> samples;
  std::vector<std::string> faults;
  std::optional<std::array<int, 3>> ledger;
  int lastFrame = 0;
  bool killed = false;
  bool buying = false;
};

Sample ParseSample(std::istringstream& words, bool withBuying, bool* buying) {
  Sample sample;
  int isBuying = 0;
  words >> sample.frame;
  if (withBuying) words >> isBuying;
  if (buying) *buying = isBuying != 0;
  for (int64_t value = 0; words >> value;) sample.progress.push_back(value);
  return sample;
}

Life RunLife(const DriveOptions& options, MonkeyMode mode, bool last, std::optional<Kill> kill, const LifePlan& plan) {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) throw DriveError("cannot make a pipe");
  const std::filesystem::path log = options.data / "kills.log";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw DriveError("cannot start the game");
  if (child == 0) {
    close(channel[0]);
    const int logFile = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    dup2(logFile, STDOUT_FILENO);
    dup2(logFile, STDERR_FILENO);
    Live(options, mode, last, channel[1], plan);
  }
  close(channel[1]);

  Life life;
  FILE* lines = fdopen(channel[0], "r");
  std::optional<int> buyingSince;
  char* text = nullptr;
  size_t capacity = 0;
  while (getline(&text, &capacity, lines) > 0) {
    std::istringstream words{std::string(text)};
    std::string kind;
    words >> kind;
    int frame = 0;
    if (kind == kTick) {
      words >> frame;
    } else if (kind == kLoaded) {
      life.loaded = ParseSample(words, false, nullptr);
      frame = life.loaded->frame;
    } else if (kind == kFrame) {
      bool buying = false;
      life.samples.push_back(ParseSample(words, true, &buying));
      frame = life.samples.back().frame;
      life.buying = buying;
      if (!buying) buyingSince.reset();
      if (buying && !buyingSince) buyingSince = frame;
    } else if (kind == kSaved) {
      life.samples.push_back(ParseSample(words, false, nullptr));
      frame = life.samples.back().frame;
    } else if (kind == kFault) {
      life.faults.emplace_back(Strings::Trim(std::string_view(text).substr(kFault.size())));
    } else if (kind == kLedger) {
      auto& ledger = life.ledger.emplace();
      words >> ledger[0] >> ledger[1] >> ledger[2];
    }
    life.lastFrame = std::max(life.lastFrame, frame);
    const bool due = kill && (frame >= kill->atFrame ||
                              (kill->intoPurchase && buyingSince && frame >= *buyingSince + *kill->intoPurchase));
    if (due && !life.killed) life.killed = ::kill(child, SIGKILL) == 0;
  }
  free(text);
  fclose(lines);

  int status = 0;
  waitpid(child, &status, 0);
  life.killed = life.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!life.killed && WIFSIGNALED(status)) {
    life.faults.push_back(fmt::format("the game died of signal {}; its log is {}", WTERMSIG(status), log.string()));
  }
  // A life that failed after its last line, as when a sanitizer ends it, says nothing of it but its status.
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && life.faults.empty()) {
    life.faults.push_back(
        fmt::format("the game exited with status {}; its log is {}", WEXITSTATUS(status), log.string()));
  }
  if (kill && !life.killed && life.faults.empty() && !plan.faults) life.faults.push_back("the game ended by itself");
  return life;
}

// Frames of play after the last moment at which the progress was what a restart found; nothing if it never was.
std::optional<int> FramesLost(const std::vector<Sample>& before, const Progress& found) {
  for (size_t i = before.size(); i-- > 0;) {
    if (before[i].progress != found) continue;
    return i + 1 == before.size() ? 0 : before.back().frame - before[i + 1].frame;
  }
  return std::nullopt;
}

// With `frames`, plays through faults for that many frames in all, in lives that are killed or quit, and checks only
// what was charged and booked; otherwise makes `kills` kills and checks what each start finds too.
KillReport Restart(const DriveOptions& options, int kills, std::optional<int> frames, std::ostream* log,
                   MonkeyMode mode) {
  constexpr int kMostLifeFrames = 10 * kLongestLifeFrames;
  KillReport report;
  report.throughFaults = frames.has_value();
  RandomGenerator chance(options.seed);
  // What the folder may hold: the samples of the last life that saw the profile.
  std::vector<Sample> before;
  const int mostLives = frames ? std::numeric_limits<int>::max() : 2 * kills + 1;

  for (int number = 0; number < mostLives && (frames || report.kills <= kills); ++number) {
    const bool last = frames ? report.framesPlayed >= *frames : report.kills == kills;
    LifePlan plan{.faults = frames.has_value()};
    std::optional<Kill> kill;
    if (frames && !last) {
      plan.frames = chance.Range(kLongestLifeFrames, kMostLifeFrames);
      if (chance.Range(0, 2) == 0) kill.emplace().atFrame = chance.Range(1, plan.frames);
      if (kill && chance.Range(0, 3) == 0) kill->intoPurchase = chance.Range(0, kPurchaseFrames);
    } else if (!last) {
      kill.emplace().atFrame = chance.Range(1, kLongestLifeFrames);
      if (chance.Range(0, 3) == 0) kill->intoPurchase = chance.Range(0, kPurchaseFrames);
    }
    DriveOptions lifeOptions = options;
    lifeOptions.seed = options.seed * 1000 + number;
    Life life = RunLife(lifeOptions, mode, last, kill, plan);
    if (!last) report.framesPlayed += life.lastFrame;
    const std::string where = fmt::format("seed {}, start {}", options.seed, number);
    for (const std::string& fault : life.faults) report.faults.push_back(fmt::format("{}: {}", where, fault));

    const Sample* found = life.loaded ? &*life.loaded : life.samples.empty() ? nullptr : &life.samples.front();
    if (life.loaded && number > 0) ++report.restarts;
    std::optional<int> lost;
    // Through faults a save may fail for good, and a start then finds what was last written.
    if (found && !before.empty() && !frames) {
      lost = FramesLost(before, found->progress);
      if (!lost) {
        report.faults.push_back(
            fmt::format("{}: found [{}], which the game never held", where, fmt::join(found->progress, " ")));
      } else {
        report.mostSecondsLost = std::max(report.mostSecondsLost, static_cast<double>(*lost) / kFramesPerSecond);
        if (*lost > kMostFramesLost) {
          report.faults.push_back(
              fmt::format("{}: {:.2f} s of play were lost", where, static_cast<double>(*lost) / kFramesPerSecond));
        }
      }
    }
    if (log) {
      *log << fmt::format("start {}: {}, {} at frame {}{}{}\n", number,
                          life.loaded ? "read the saved profile" : "read no profile", life.killed ? "killed" : "ended",
                          life.lastFrame, life.buying ? " while buying" : "",
                          lost ? fmt::format(", {:.2f} s lost", *lost / double{kFramesPerSecond}) : "");
    }
    if (found) {
      before = std::move(life.samples);
      if (life.loaded) before.insert(before.begin(), *life.loaded);
    }

    if (life.killed) ++report.kills;
    if (life.killed && life.buying) ++report.killsWhileBuying;
    if (!last) continue;
    if (!life.ledger) {
      report.faults.push_back(where + ": the last start did not settle the purchases");
      break;
    }
    const auto [charged, booked, owed] = *life.ledger;
    report.purchasesCharged = charged;
    report.purchasesBooked = booked;
    report.purchasesLost = std::max(0, charged - booked) + std::max(0, owed);
    if (report.purchasesLost > 0)
      report.faults.push_back(fmt::format("{}: {} purchases lost", where, report.purchasesLost));
    if (booked > charged)
      report.faults.push_back(fmt::format("{}: {} purchases booked twice", where, booked - charged));
    break;
  }
  if (!frames && report.kills < kills)
    report.faults.push_back(fmt::format("only {} of {} kills were made", report.kills, kills));
  return report;
}

}  // namespace

void SendToParent(int out, std::string line) {
  std::ranges::replace(line, '\n', '|');
  line += '\n';
  for (std::string_view rest = line; !rest.empty();) {
    const ssize_t written = write(out, rest.data(), rest.size());
    if (written <= 0) return;
    rest.remove_prefix(written);
  }
}

KillReport KillAndRestart(const DriveOptions& options, int kills, std::ostream* log, MonkeyMode mode) {
  return Restart(options, kills, std::nullopt, log, mode);
}

KillReport PlayThroughFaults(const DriveOptions& options, int frames, std::ostream* log, MonkeyMode mode) {
  return Restart(options, 0, frames, log, mode);
}

std::string KillReport::Summary() const {
  return fmt::format(
      "{}{} kills ({} while buying), {} restarts that read the profile, at most {:.2f} s of play lost, {} purchases "
      "charged, {} booked, {} lost{}{}",
      throughFaults ? fmt::format("{} frames through faults, ", framesPlayed) : "", kills, killsWhileBuying, restarts,
      mostSecondsLost, purchasesCharged, purchasesBooked, purchasesLost, faults.empty() ? "" : "\n  ",
      fmt::join(faults, "\n  "));
}

}  // namespace velmora
