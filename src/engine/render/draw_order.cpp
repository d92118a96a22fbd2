/*
 * Sorts what a camera sees into drawing order through a tree of sorting groups. Visible drawables
 * are filed in serial order, each under its group's level, and a group files itself in its outer
 * level when first met. One sort orders every level, and a walk from the top puts members where
 * their group stands.
 */
#include "engine/render/draw_order.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/renderer.h"

namespace velmora {
namespace {

// Drawables and groups as a tree, each level sorted by itself. One tree serves every pass, so that a frame reuses
// the storage of the one before.
class OrderTree {
 public:
  void Begin(const Camera* camera) {
    _camera = camera;
    _entries.clear();
    _levelCount = 0;
    // Outdates the levels stamped on groups in earlier passes, with no need to visit those groups.
    ++_pass;
  }

  void Add(Drawable& drawable) {
    const size_t level = LevelOf(SortingGroup::Around(drawable.GroupedNode()), drawable.DrawSerial());
    _entries.push_back({level, drawable.SortKeyFor(_camera), drawable.DrawSerial(), &drawable});
  }

  void Flatten(std::vector<Drawable*>& ordered) {
    std::ranges::sort(_entries, [](const Entry& a, const Entry& b) {
      // Keeps each level's entries in one run, which the search in Append relies on.
      if (a.level != b.level) return a.level < b.level;
      const int order = Compare(a.key, b.key);
      return order != 0 ? order < 0 : a.serial < b.serial;
    });
    ordered.reserve(_entries.size());
    Append(kTopLevel, ordered);
  }

 private:
  static constexpr size_t kTopLevel = 0;

  struct Entry {
    size_t level;
    SortKey key;
    unsigned long serial;
    Drawable* drawable;  // Null for a group, whose members are at `innerLevel`.
    size_t innerLevel = kTopLevel;
  };

  // A group takes the serial of the first member that is added.
  size_t LevelOf(const SortingGroup* group, unsigned long serial) {
    // With no camera, groups are ignored and everything lies at the top level.
    if (!group || !_camera) return kTopLevel;
    if (group->orderPass == _pass) return group->orderLevel;
    // For a drawable in group B within group A, B gets level 1 and A level 2; A is then filed at
    // level 0 and B at level 2.
    const size_t level = ++_levelCount;
    group->orderPass = _pass;
    group->orderLevel = level;
    const size_t outer = LevelOf(SortingGroup::Around(group->OwnNode().ParentPointer()), serial);
    _entries.push_back({outer, group->KeySeenFrom(*_camera), serial, nullptr, level});
    return level;
  }

  void Append(size_t level, std::vector<Drawable*>& ordered) const {
    for (const Entry& entry : std::ranges::equal_range(_entries, level, {}, &Entry::level)) {
      if (entry.drawable) {
        ordered.push_back(entry.drawable);
      } else {
        Append(entry.innerLevel, ordered);
      }
    }
  }

  const Camera* _camera = nullptr;
  std::vector<Entry> _entries;
  size_t _levelCount = 0;
  uint64_t _pass = 0;
};

}  // namespace

void InDrawingOrder(const Camera* camera, std::vector<Drawable*>& ordered) {
  static std::vector<Drawable*> seen;
  static OrderTree tree;
  ordered.clear();
  seen.clear();
  for (Drawable* drawable : Drawable::All()) {
    if (drawable->IsSeenBy(camera)) seen.push_back(drawable);
  }
  // All() has no order, and a group's serial settles its ties: added in this order, its first
  // member is the one with the lowest.
  std::ranges::sort(seen, {}, &Drawable::DrawSerial);

  tree.Begin(camera);
  for (Drawable* drawable : seen) tree.Add(*drawable);
  tree.Flatten(ordered);
}

std::vector<Drawable*> InDrawingOrder(const Camera* camera) {
  std::vector<Drawable*> ordered;
  InDrawingOrder(camera, ordered);
  return ordered;
}

}  // namespace velmora
