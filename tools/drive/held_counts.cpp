/*
 * Measures what the running game holds and what it stores, and formats each as one line of text.
 * CountHeld first walks every root of the scene into a Census, then sorts the loaded atlases by
 * looking their sprites up in it. The walk has to be complete by then, because an atlas in use
 * whose sprites the census lacks is reported as kept outside the scene. CountStored works apart
 * from this: it breaks the profile's JSON into members, weighs the preferences and names the
 * largest of both.
 */
#include "drive/held_counts.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/resources_manager.h"
#include "engine/canvas/image.h"
#include "engine/data/json.h"
#include "engine/data/preferences.h"
#include "engine/render/gpu_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/text/glyph_atlas.h"
#include "engine/tweens/tween_runner.h"
#include "engine/tweens/tween_state.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr size_t kLargestTrees = 4;
// In seconds, and inclusive: an atlas asked for exactly 120 s ago still counts as lately.
constexpr float kAskedLately = 120;
constexpr size_t kLargestMembers = 8;
// Counted from 1 at the root records, which are not listed themselves: members such as a.b (depth
// 2) and a.b.c (depth 3) are, and anything deeper only adds to their sizes.
constexpr int kProfileDepth = 3;
constexpr size_t kLargestValues = 4;
// Used for the stored sizes only; the megabytes in CountHeld are divided by 1e6 instead.
constexpr double kKilobyte = 1024;

// The pointer is borrowed and serves only as a key to compare by. Components of other kinds give
// null, which the census skips.
const Sprite* SpriteOf(const Component& component) {
  // Not one that the image let go: asking for that would take it back.
  if (const auto* image = dynamic_cast<const Image*>(&component)) return image->HeldSprite();
  if (const auto* renderer = dynamic_cast<const SpriteRenderer*>(&component)) return renderer->GetSprite().get();
  if (const auto* mask = dynamic_cast<const SpriteMask*>(&component)) return mask->GetSprite().get();
  return nullptr;
}

// Adds up over several walks, one for each root, so a sprite used in two trees has one entry. A
// sprite can be in both maps, when one node shows it and another hides it; readers must ask
// `shown` first.
struct Census {
  int nodes = 0;
  // Each sprite that a node shows, or else where a hidden node that has it lies: one that would show with its window
  // (or root) is named before one switched off inside it, which shows nothing even there.
  std::unordered_map<const Sprite*, std::string> hiddenAt;
  // Only the presence of a key counts; the value is true for each.
  std::unordered_map<const Sprite*, bool> shown;

  // `place`: the window or the root that the node lies in; `onInPlace`: every node between them is switched on.
  void Walk(const Node& node, const std::string& place, bool onInPlace) {
    ++nodes;
    const auto* window = node.Get<UIWindowBase>().Get();
    // A window without a name does not start a new place: its nodes are still reported under the
    // place around it.
    const bool isWindow = window && !window->WindowName().empty();
    const std::string& here = isWindow ? window->WindowName() : place;
    // A named window starts afresh, even if its own node is switched off, since opening it would
    // show what lies inside. Below it one node switched off turns this false for its whole
    // subtree, down to the next named window.
    const bool on = isWindow || (onInPlace && node.ActiveSelf());
    for (const Component* component : node.ComponentSpan()) {
      const Sprite* sprite = component ? SpriteOf(*component) : nullptr;
      if (!sprite) continue;
      if (node.ActiveInHierarchy()) {
        shown[sprite] = true;
      } else if (on) {
        // Overwrites an earlier "switched off" entry, while the other branch never replaces
        // anything, so "hidden" wins in whichever order the nodes are met.
        hiddenAt.insert_or_assign(sprite, fmt::format("hidden in {}", here));
      } else {
        hiddenAt.try_emplace(sprite, fmt::format("switched off in {}", here));
      }
    }
    for (const Node* child : node.ChildSpan()) Walk(*child, here, on);
  }
};

// `bytes` is the length of the member's JSON text with all that it contains, so a record's size
// includes those of its listed members and the sizes must not be summed. `entries` is 1 for a
// plain value.
struct ProfileMember {
  size_t bytes;
  std::string path;
  size_t entries;
};

// The members of the root records, and theirs: a record that grows is named with what grows in it.
void AddMembers(const Json& record, const std::string& path, int depth, std::vector<ProfileMember>& members) {
  // Arrays end the descent too: one is listed whole, with its number of elements.
  if (!record.IsObject() || depth > kProfileDepth) return;
  for (const auto& [name, value] : record.Members()) {
    const std::string at = path.empty() ? name : fmt::format("{}.{}", path, name);
    const bool many = value.IsArray() || value.IsObject();
    if (depth > 1) members.push_back({value.Dump().size(), at, many ? value.Size() : 1});
    AddMembers(value, at, depth + 1, members);
  }
}

}  // namespace

std::string CountHeld() {
  Census census;
  std::vector<std::pair<int, std::string>> trees;
  for (const Node* root : Engine::Instance().Roots()) {
    // The count runs on across roots, so a tree's size is the difference: 120 before and 150 after
    // make 30 nodes.
    const int before = census.nodes;
    census.Walk(*root, root->Name(), true);
    trees.emplace_back(census.nodes - before, root->Name());
  }
  std::ranges::sort(trees, std::greater{});
  // Only ever shortens: resizing a shorter list would pad it with empty trees.
  if (trees.size() > kLargestTrees) trees.resize(kLargestTrees);
  std::vector<std::string> largest;
  for (const auto& [count, name] : trees) largest.push_back(fmt::format("{} {}", name, count));

  const std::vector<Ref<UIWindow>> windows = UIManager::Instance().Windows();
  const auto hiddenWindows = std::ranges::count_if(
      windows, [](const Ref<UIWindow>& window) { return window && !window->GetNode()->ActiveInHierarchy(); });

  int askedLately = 0, shown = 0, hidden = 0, switchedOff = 0, elsewhere = 0, unshown = 0;
  int64_t unshownPixels = 0, pixels = 0, pixelsInRenderer = 0, fileBytes = 0;
  std::vector<std::string> oldAndHeld;
  for (const ResourcesManager::LoadedAtlas& loaded : ResourcesManager::Instance().LoadedAtlases()) {
    pixels += loaded.pixels;
    for (const TexturePtr& page : loaded.atlas->Pages()) {
      // Widened before multiplying, so that the product is worked out in 64 bits.
      if (GpuDevice::Holds(*page)) pixelsInRenderer += int64_t{page->Width()} * page->Height();
      fileBytes += static_cast<int64_t>(page->HeldFileBytes());
    }
    const bool lately = loaded.secondsSinceAsked <= kAskedLately;
    // Counted for every atlas, whoever keeps it, so this number overlaps the others. An atlas not
    // in use but asked for lately appears here alone among the counts.
    askedLately += lately;
    if (!loaded.inUse) {
      if (!lately) ++unshown, unshownPixels += loaded.pixels;
      continue;
    }
    // Without a slash the search gives npos, and adding 1 wraps to 0, which keeps the whole path.
    const std::string name = loaded.path.substr(loaded.path.find_last_of('/') + 1);
    const auto& sprites = loaded.atlas->Sprites();
    // One shown sprite settles it for the whole atlas, whatever hidden nodes hold the others.
    if (std::ranges::any_of(sprites, [&](const auto& sprite) { return census.shown.contains(sprite.get()); })) {
      ++shown;
      continue;
    }
    std::string holder;
    for (const auto& sprite : sprites) {
      const auto at = census.hiddenAt.find(sprite.get());
      // A "hidden" holder replaces a "switched off" one and not the reverse. The test reads the
      // wording that Walk writes, so the two must change together.
      if (at != census.hiddenAt.end() && (holder.empty() || at->second.starts_with("hidden"))) holder = at->second;
    }
    if (!holder.empty()) {
      ++(holder.starts_with("hidden") ? hidden : switchedOff);
      if (!lately) oldAndHeld.push_back(fmt::format("{} ({})", name, holder));
    } else {
      ++elsewhere;
      if (!lately)
        oldAndHeld.push_back(fmt::format("{} (outside the scene, {:.2f} M pixels)", name, loaded.pixels / 1e6));
    }
  }
  const GlyphAtlas& glyphs = GlyphAtlas::Instance();
  // An endless tween with no owner to end with runs until it is killed.
  std::vector<const TweenState*> tweens;
  // The predicate refuses every tween: Select serves here only to visit them.
  TweenRunner::Instance().Select([&](const TweenState& tween) {
    if (tween.IsAlive()) tweens.push_back(&tween);
    return false;
  });
  const auto untied = [](const TweenState* tween) {
    return tween->IsEndless() && !tween->subject.Address() && !tween->target.Address();
  };
  // The renderer is asked for its lists only while a device is open; otherwise they read 0.
  return fmt::format(
      "nodes {} ({}), windows {} ({} hidden), routines {}, tweens {} ({} endless, {} of them tied to nothing), cached "
      "objects {}, glyphs {} on {} pages, lists remembered by the renderer {}; atlases' pages {:.1f} M pixels ({:.1f} "
      "M in the renderer, {:.1f} MB of files "
      "held); atlases shown {}, "
      "kept by hidden nodes {} (and by nodes switched off inside them {}), kept outside the scene {}, asked for lately "
      "{}, kept unshown {} ({:.1f} M pixels), let go since the start {}; held for over {:.0f} s: {}",
      census.nodes, fmt::join(largest, ", "), windows.size(), hiddenWindows, RoutineScheduler::Instance().Count(),
      tweens.size(), std::ranges::count_if(tweens, &TweenState::IsEndless), std::ranges::count_if(tweens, untied),
      ResourcesManager::Instance().CachedObjectCount(), glyphs.GlyphCount(), glyphs.PageCount(),
      GpuDevice::IsOpen() ? GpuDevice::Instance().RememberedLists() : 0, pixels / 1e6, pixelsInRenderer / 1e6,
      fileBytes / 1e6, shown, hidden, switchedOff, elsewhere, askedLately, unshown, unshownPixels / 1e6,
      ResourcesManager::Instance().AtlasesLetGo(), kAskedLately,
      oldAndHeld.empty() ? "none" : fmt::format("{}", fmt::join(oldAndHeld, ", ")));
}

// Without a storage that is set up, the profile reads as 0 KB with no members. If its text does
// not parse, the size is still reported and only the members are missing.
std::string CountStored() {
  std::vector<ProfileMember> members;
  size_t profileBytes = 0;
  if (StorageManager::HasInstance() && StorageManager::Instance().Inited()) {
    const std::string text = StorageManager::Instance().ToJson();
    profileBytes = text.size();
    const std::optional<Json> profile = Json::TryParse(text);
    if (profile) AddMembers(*profile, "", 1, members);
  }
  // Held to the list's length, so with 3 members it is the end. The partial sort orders only what
  // lies before it, and the loop below must stop there.
  const auto largest = members.begin() + std::min(kLargestMembers, members.size());
  std::ranges::partial_sort(members, largest, std::greater{}, &ProfileMember::bytes);
  std::vector<std::string> named;
  for (auto member = members.begin(); member != largest; ++member)
    named.push_back(fmt::format("{} {:.1f} KB ({})", member->path, member->bytes / kKilobyte, member->entries));

  // A key that holds a number adds only its name.
  const std::vector<std::string> keys = Preferences::Keys();
  // The size comes first in the pair so that the plain descending sort goes by size, and by key
  // only among equals.
  std::vector<std::pair<size_t, std::string>> values;
  size_t preferenceBytes = 0;
  for (const std::string& key : keys) {
    values.emplace_back(Preferences::GetString(key).size(), key);
    // A key of 5 bytes with a value of 3 adds 8 to the total, while the ranking below weighs the
    // value alone.
    preferenceBytes += key.size() + values.back().first;
  }
  const auto largestValues = values.begin() + std::min(kLargestValues, values.size());
  std::ranges::partial_sort(values, largestValues, std::greater{});
  std::vector<std::string> namedValues;
  for (auto value = values.begin(); value != largestValues; ++value)
    namedValues.push_back(fmt::format("{} {:.1f} KB", value->second, value->first / kKilobyte));

  return fmt::format(
      "profile {:.1f} KB, its largest members {}; preferences {} keys, {:.1f} KB, the largest {}; SQLite {:.1f} KB",
      profileBytes / kKilobyte, named.empty() ? "none" : fmt::format("{}", fmt::join(named, ", ")), keys.size(),
      preferenceBytes / kKilobyte, fmt::join(namedValues, ", "), sqlite3_memory_used() / kKilobyte);
}

}  // namespace velmora
