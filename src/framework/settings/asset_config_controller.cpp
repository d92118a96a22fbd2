/*
 * Expands the prototype's folder patterns into the concrete bundle list of each group, and answers
 * lookups on such lists. Modify seeks matching folders under the export root, keeps those that
 * hold files and writes them into the target's groups. The BundleGroup queries then filter that
 * list by origin and by initial package. Lookups by name compare with the asset key of a path plus
 * ".ab", so callers must pass names in that form.
 */
#include "framework/settings/asset_config_controller.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "framework/settings/builtin_settings.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {
namespace {

constexpr std::string_view kPatternSeparator = "\\/";

std::string ReplaceAll(std::string text, std::string_view old, std::string_view replacement) {
  // The search resumes behind each replacement, so one that contains `old` is not replaced again.
  // `old` must not be empty, or the loop would not end.
  for (size_t at = 0; (at = text.find(old, at)) != text.npos; at += replacement.size()) {
    text.replace(at, old.size(), replacement);
  }
  return text;
}

// The folder below which a pattern is sought. Its escaped separators belong to the expression.
std::string BaseOf(const std::string& pattern) {
  // For "Maps/\w+\/Low" the escaped slash goes first, which leaves "Maps/\w+Low"; the cut at the
  // last slash then gives "Maps".
  return FilePathTools::GetDirectoryName(ReplaceAll(pattern, kPatternSeparator, ""));
}

std::vector<std::string> FoldersMatching(const std::string& pattern, const std::string& exportRoot) {
  const std::string base = exportRoot + BaseOf(pattern);
  // An escaped separator means that the pattern spans several levels, so whole paths at any depth
  // below the base are compared, with the export root as part of the expression. Otherwise only
  // the last part is an expression, compared with the names directly in the base.
  if (pattern.find(kPatternSeparator, 1) != pattern.npos) {
    return FilePathTools::GetDirectoriesEx(base, '^' + exportRoot + pattern + '$', SearchOption::AllDirectories);
  }
  return FilePathTools::GetDirectories(base, '^' + FilePathTools::GetFileName(pattern) + '$',
                                       SearchOption::TopDirectoryOnly);
}

bool HoldsAssets(const std::string& folder) {
  // Only files directly in the folder count, and only those whose names do not start with a dot. A
  // folder of mere subfolders thus makes no bundle.
  return !FilePathTools::GetFiles(folder, "^[^.]", SearchOption::TopDirectoryOnly).empty();
}

std::vector<BundleState> Expand(const BundleState& pattern, const std::string& exportRoot) {
  // For "Maps/\w+" this is the length of "Maps/", 5. The folder "Assets/Export/Maps/Forest" then
  // gets the Path "Maps/Forest", and "{0}" in its PathOutside becomes the key of "Forest".
  const size_t baseLength = FilePathTools::NormalizeDirectory(BaseOf(pattern.Path)).size();
  std::vector<BundleState> states;
  for (const std::string& folder : FoldersMatching(pattern.Path, exportRoot)) {
    if (!HoldsAssets(folder)) continue;
    BundleState& state = states.emplace_back(pattern);
    state.Path = folder.substr(exportRoot.size());
    state.PathOutside = ReplaceAll(pattern.PathOutside, "{0}", Assets::Key(state.Path.substr(baseLength)));
  }
  return states;
}

}  // namespace

std::vector<std::string> BundleGroup::GetInInitialPacketPaths(bool inside) const {
  std::vector<std::string> paths;
  for (const BundleState& state : Paths) {
    if (state.InInitialPacket && state.FromOutside != inside) paths.push_back(Assets::Key(state.Path));
  }
  return paths;
}

// Gives the paths as written, where GetInInitialPacketPaths gives their keys.
std::vector<std::string> BundleGroup::GetBundlePaths(bool inside) const {
  std::vector<std::string> paths;
  for (const BundleState& state : Paths) {
    if (state.FromOutside != inside) paths.push_back(state.Path);
  }
  return paths;
}

// The first state with a fitting key decides. A name that fits none counts as not shipped.
bool BundleGroup::IsInInitialPacket(std::string_view bundleName) const {
  const auto state =
      std::ranges::find(Paths, bundleName, [](const BundleState& s) { return Assets::Key(s.Path) + ".ab"; });
  return state != Paths.end() && state->InInitialPacket;
}

std::vector<BundleState> BundleGroup::GetOutsideBundles() const {
  std::vector<BundleState> states;
  std::ranges::copy_if(Paths, std::back_inserter(states), &BundleState::FromOutside);
  return states;
}

std::vector<BundleState> BundleGroup::GetInInitialPacketOutsideBundles() const {
  std::vector<BundleState> states = GetOutsideBundles();
  std::erase_if(states, [](const BundleState& state) { return !state.InInitialPacket; });
  return states;
}

// The result points into Paths, so it holds only until that list changes. Null when nothing fits.
const BundleState* BundleGroup::GetBundleByPathOutside(std::string_view bundleName) const {
  const auto state =
      std::ranges::find(Paths, bundleName, [](const BundleState& s) { return Assets::Key(s.PathOutside) + ".ab"; });
  return state == Paths.end() ? nullptr : &*state;
}

void PretreatmentStreamDelegate::ExecutePretreatment() { Log::Error("PretreatmentStreamDelegate.ExecutePretreatment"); }

AssetConfigController& AssetConfigController::Instance() { return BuiltinSettings<AssetConfigController>(kPath); }

// A folder named in two different groups is a repetition too. Paths are compared as written, case
// included.
bool AssetConfigController::IsPathsNoRepetition() const {
  std::set<std::string_view> seen;
  for (const BundleGroup& group : Groups) {
    for (const BundleState& state : group.Paths) {
      if (!seen.insert(state.Path).second) return false;
    }
  }
  return true;
}

std::vector<std::string> AssetConfigController::GetInInitialPacketPaths() const {
  std::vector<std::string> paths;
  for (const BundleGroup& group : Groups) {
    for (const bool inside : {true, false})
      std::ranges::move(group.GetInInitialPacketPaths(inside), std::back_inserter(paths));
  }
  return paths;
}

AssetConfigPrototype& AssetConfigPrototype::Instance() {
  return BuiltinSettings<AssetConfigPrototype>("Settings/AssetConfigPrototype");
}

void AssetConfigPrototype::Modify(AssetConfigController& target, bool includeOutside,
                                  const std::string& exportRoot) const {
  // The target never loses groups: if it has 3 and the prototype 2, the third stays as it is.
  target.Groups.resize(std::max(target.Groups.size(), Groups.size()));
  for (size_t i = 0; i < Groups.size(); ++i) {
    std::map<std::string, BundleState> states;
    // Patterns for outside bundles are skipped below in this case, so the target's present ones
    // are carried over. They must be gathered before the group is overwritten.
    if (!includeOutside) {
      for (const BundleState& state : target.Groups[i].GetOutsideBundles()) states[state.Path] = state;
    }

    // Those of the initial package come last, and so win a folder that others match too.
    std::vector<BundleState> patterns = Groups[i].Paths;
    std::ranges::stable_sort(patterns, {}, &BundleState::InInitialPacket);
    for (const BundleState& pattern : patterns) {
      if (pattern.FromOutside && !includeOutside) continue;
      for (const BundleState& state : Expand(pattern, exportRoot)) {
        // Activity folders are left out by exact path. A match replaces whatever state the folder
        // already has, a carried-over one included.
        if (std::ranges::count(target.ActivityResPaths, state.Path) == 0) states[state.Path] = state;
      }
    }

    // Name, version and the other group settings come from the prototype, while its patterns give
    // way to the folders found.
    BundleGroup& group = target.Groups[i] = Groups[i];
    group.Paths.clear();
    for (const auto& [path, state] : states) group.Paths.push_back(state);
    // The map orders paths as written, with "Zoo" before "apple". Sorting by key puts "apple"
    // first, and equal keys keep the map's order.
    std::ranges::stable_sort(group.Paths, {}, [](const BundleState& state) { return Assets::Key(state.Path); });
  }
}

ResPublicLibraryController& ResPublicLibraryController::Instance() {
  return BuiltinSettings<ResPublicLibraryController>("Settings/ResPublicLibraryController");
}

}  // namespace velmora
