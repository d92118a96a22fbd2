#include "engine/render/draw_order.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/renderer.h"

namespace velmora {
namespace {

// Drawables and groups as a tree, each level sorted by itself.
class OrderTree {
 public:
  explicit OrderTree(const Camera* camera) : _camera(camera) {}

  void Add(Drawable& drawable) {
    const size_t level = LevelOf(SortingGroup::Around(drawable.GroupedNode()), drawable.DrawSerial());
    _entries.push_back({level, drawable.SortKeyFor(_camera), drawable.DrawSerial(), &drawable});
  }

  std::vector<Drawable*> Flatten() {
    std::ranges::sort(_entries, [](const Entry& a, const Entry& b) {
      if (a.level != b.level) return a.level < b.level;
      const int order = Compare(a.key, b.key);
      return order != 0 ? order < 0 : a.serial < b.serial;
    });
    std::vector<Drawable*> ordered;
    ordered.reserve(_entries.size());
    Append(kTopLevel, ordered);
    return ordered;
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
    if (!group || !_camera) return kTopLevel;
    const auto [found, added] = _levels.try_emplace(group, _levels.size() + 1);
    const size_t level = found->second;
    if (added) {
      const size_t outer = LevelOf(SortingGroup::Around(group->OwnNode().ParentPointer()), serial);
      _entries.push_back({outer, group->KeySeenFrom(*_camera), serial, nullptr, level});
    }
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

  const Camera* _camera;
  std::vector<Entry> _entries;
  std::unordered_map<const SortingGroup*, size_t> _levels;
};

}  // namespace

std::vector<Drawable*> InDrawingOrder(const Camera* camera) {
  std::vector<Drawable*> seen;
  for (Drawable* drawable : Drawable::All()) {
    if (drawable->IsSeenBy(camera)) seen.push_back(drawable);
  }
  std::ranges::sort(seen, {}, &Drawable::DrawSerial);

  OrderTree tree(camera);
  for (Drawable* drawable : seen) tree.Add(*drawable);
  return tree.Flatten();
}

}  // namespace velmora
