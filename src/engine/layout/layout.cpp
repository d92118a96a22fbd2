/*
 * Turns layout data into live nodes and components in two passes. The first makes the nodes,
 * parents before children, and adds their components under an inactive root; the second sets the
 * fields, when whatever they refer to already exists. Instantiate then gives the root its own
 * active state, so components do not wake half set.
 */
#include "engine/layout/layout.h"

#include "engine/assets/asset_kinds.h"
#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"

namespace velmora {
namespace {

// Lets a path start at the layout's root.
struct LayoutContext final : NodeContext {
  Node* Resolve(std::string_view path) override {
    // From a component's node, "Icon" is sought below that node, while "/Panel/Icon" is sought as
    // "Panel/Icon" from the root.
    return path.starts_with('/') ? root->Find(path.substr(1)) : origin->Find(path);
  }

  Node* root = nullptr;
};

Node* MakeNode(const LayoutData::NodeData& data, Node* parent, bool active) {
  Node* node = Node::Create(data.name, parent);
  node->SetActive(active);
  // Otherwise the node keeps the layer it was created with.
  if (data.layer != LayoutData::kParentsLayer) node->SetLayer(data.layer);
  node->SetTag(data.tag);
  node->SetLocalScale(data.scale);
  if (data.eulerAngles != Vec3(0)) node->SetLocalEulerAngles(data.eulerAngles);
  // Without a rectangle the position is a plain local one; with one it is set as the anchored
  // position, after the anchors, pivot and size.
  if (!data.rect) {
    node->SetLocalPosition(data.position);
    return node;
  }
  const Ref<RectTransform> rect = node->GetRect();
  rect->SetAnchors(data.rect->anchorMin, data.rect->anchorMax);
  rect->SetPivot(data.rect->pivot);
  rect->SetSizeDelta(data.rect->sizeDelta);
  rect->SetAnchoredPosition3D(data.position);
  return node;
}

void ApplyField(Component& component, const LayoutData::FieldData& field, FieldContext& context) {
  // A false result means the class has no such field, while a text that does not suit throws by
  // itself.
  if (!component.Class().fields->SetFromText(component.WholeObject(), field.name, field.text, context)) {
    throw EngineError("{} has no field '{}'", component.Class().name, field.name);
  }
}

LayoutPtr DecodeLayout(AssetData data) { return std::make_shared<Layout>(LayoutData::Decode(data.bytes)); }

}  // namespace

Ref<Node> Layout::Instantiate(Node* parent) const {
  const FrameNotes::Span note("layout {} made", Name());
  const Ref<Node> root = InstantiateInactive(parent);
  // The root was made inactive whatever its data says, so its own flag is applied here.
  root->SetActive(_data.nodes.front().active);
  return root;
}

Ref<Node> Layout::InstantiateInactive(Node* parent) const {
  // Contains each field alone: one bad text is reported with the node's path, and the fields after
  // it are still set.
  return InstantiateInactive(parent, [](const Node& node, const auto&, const std::function<void()>& set) {
    try {
      set();
    } catch (...) {
      EngineErrors::ReportCaught(node.Path());
    }
  });
}

Ref<Node> Layout::InstantiateInactive(Node* parent, const FieldSetter& setter) const {
  std::vector<Node*> nodes;
  std::vector<std::pair<Component*, const LayoutData::ComponentData*>> components;
  for (const LayoutData::NodeData& data : _data.nodes) {
    // The root goes under the caller's parent and ignores its stored index. For the others,
    // data.parent indexes the nodes made so far, which holds because a parent comes before its
    // children.
    Node* node = nodes.empty() ? MakeNode(data, parent, false) : MakeNode(data, nodes[data.parent], data.active);
    nodes.push_back(node);
    // A component that cannot be added is left out of the list, so its fields are passed over as
    // well. The stored pointers lead into _data and are used only within this call.
    for (const LayoutData::ComponentData& component : data.components) {
      // A downloaded layout may be newer than the program.
      EngineErrors::Contain(Name(), [&] { components.emplace_back(node->Add(component.className), &component); });
    }
  }

  // Only now, because a field may refer to any node or component of the tree.
  LayoutContext context;
  context.root = nodes.front();
  for (const auto& [component, data] : components) {
    context.origin = &component->OwnNode();
    if (!data->enabled) component->SetEnabled(false);
    for (const LayoutData::FieldData& field : data->fields) {
      const auto set = [&] { ApplyField(*component, field, context); };
      // Passed by reference, so the setter has to call it before returning and must not keep it.
      setter(*context.origin, field, std::ref(set));
    }
  }
  return nodes.front();
}

void RegisterLayoutKind() { AssetKinds::Register("layout", DecodeLayout); }

}  // namespace velmora
