/*
 * Converts a layout to and from its packed bytes. Decode reads a count of nodes and then the nodes
 * one after another, each followed by its components and their fields; Encode writes the same
 * sequence. The bytes carry no field names or markers, so reader and writer have to change
 * together, step for step.
 */
#include "engine/layout/layout_data.h"

#include <stdexcept>

#include "engine/assets/bytes.h"

namespace velmora {
namespace {

LayoutData::ComponentData ReadComponent(ByteReader& reader) {
  // Braces evaluate their items from left to right, which the reading relies on here and in the
  // lines below: class name, then enabled flag. Plain call arguments would give no such order.
  LayoutData::ComponentData component{std::string(reader.Text()), reader.Count() != 0};
  for (uint32_t count = reader.Count(); count > 0; --count) {
    component.fields.push_back({std::string(reader.Text()), std::string(reader.Text())});
  }
  return component;
}

void Write(ByteWriter& writer, const LayoutData::ComponentData& component) {
  writer.Text(component.className);
  writer.Count(component.enabled);
  writer.Count(component.fields.size());
  for (const auto& [name, text] : component.fields) {
    writer.Text(name);
    writer.Text(text);
  }
}

LayoutData::NodeData ReadNode(ByteReader& reader) {
  LayoutData::NodeData node;
  node.name = reader.Text();
  // An index into the list of nodes, checked later by Decode, which knows how many came before.
  node.parent = reader.Count();
  node.active = reader.Count() != 0;
  // The cast back to a signed number lets kParentsLayer, which is -1, come through a count.
  node.layer = static_cast<int>(reader.Count());
  node.tag = reader.Text();
  for (Vec3* vector : {&node.position, &node.eulerAngles, &node.scale}) *vector = reader.Vector<Vec3>();
  // A flag tells whether the four vectors of a rectangle follow. They are read in the order in
  // which RectData declares them.
  if (reader.Count() != 0) {
    node.rect = {reader.Vector<Vec2>(), reader.Vector<Vec2>(), reader.Vector<Vec2>(), reader.Vector<Vec2>()};
  }
  for (uint32_t count = reader.Count(); count > 0; --count) node.components.push_back(ReadComponent(reader));
  return node;
}

void Write(ByteWriter& writer, const LayoutData::NodeData& node) {
  writer.Text(node.name);
  writer.Count(node.parent);
  writer.Count(node.active);
  writer.Count(node.layer);
  writer.Text(node.tag);
  // The same order as in ReadNode: position, angles, scale.
  for (const Vec3& vector : {node.position, node.eulerAngles, node.scale}) writer.Vector(vector);
  writer.Count(node.rect.has_value());
  if (const auto& rect = node.rect) {
    // Follows the members of RectData, because ReadNode fills them by position.
    for (const Vec2& vector : {rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta}) writer.Vector(vector);
  }
  writer.Count(node.components.size());
  for (const auto& component : node.components) Write(writer, component);
}

}  // namespace

LayoutData LayoutData::Decode(std::string_view bytes) {
  ByteReader reader(bytes);
  LayoutData layout;
  const uint32_t count = reader.Count();
  // Layout takes the first node for its root without asking, so an empty list is refused here.
  if (count == 0) throw std::runtime_error("the layout has no root");
  for (uint32_t index = 0; index < count; ++index) {
    layout.nodes.push_back(ReadNode(reader));
    // Node 3 may name 0, 1 or 2 as its parent. This rules out cycles and lets a layout be built in
    // one pass. The root's parent is not checked, since it is not used.
    if (index > 0 && layout.nodes.back().parent >= index) throw std::runtime_error("a node comes before its parent");
  }
  return layout;
}

std::string LayoutData::Encode() const {
  ByteWriter writer;
  writer.Count(nodes.size());
  for (const NodeData& node : nodes) Write(writer, node);
  return writer.Take();
}

}  // namespace velmora
