#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/data/fields.h"
#include "engine/layout/layout_data.h"
#include "engine/scene/node.h"

namespace velmora {

// A tree of nodes and components that can be made any number of times: a window, a list cell, a tile, an effect.
class Layout {
 public:
  explicit Layout(LayoutData data) : _data(std::move(data)) {}

  // The name of the root node.
  const std::string& Name() const { return _data.nodes.front().name; }
  const LayoutData& Data() const { return _data; }

  // Makes the tree under the parent, or at the top of the scene. Components wake once all of it stands.
  Ref<Node> Instantiate(Node* parent = nullptr) const;
  // The same with the root inactive, for a caller that has more to set before anything wakes.
  Ref<Node> InstantiateInactive(Node* parent = nullptr) const;

  // Is given each field with the call that sets it, which throws for a text that does not suit.
  using FieldSetter = std::function<void(const Node&, const LayoutData::FieldData&, const std::function<void()>& set)>;
  Ref<Node> InstantiateInactive(Node* parent, const FieldSetter& setter) const;

 private:
  LayoutData _data;
};

using LayoutPtr = std::shared_ptr<Layout>;

// Layouts, which the start-up reads before the rest of the engine is registered.
void RegisterLayoutKind();

template <>
struct FieldTraits<LayoutPtr> {
  static void FromText(LayoutPtr& value, std::string_view path, FieldContext&) {
    value = path.empty() ? nullptr : Assets::Find<Layout>(path);
  }
};

}  // namespace velmora
