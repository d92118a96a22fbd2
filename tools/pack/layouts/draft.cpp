/*
 * Turns a layout element into a tree of drafts by applying its base first and its own words after,
 * so that the latest word wins. Expander goes back and forth between Apply, which makes a node a
 * layout, template, class or plain node, and AddChildren, which works through the nested elements
 * and their loops. Reading carries the definition, its parameters, the loop turns and the nesting
 * depth along. Drafts point to their parents and slots, which works because the children are in a
 * list, whose items stay where they are when others come or go.
 */
#include "pack/layouts/draft.h"

#include <fmt/format.h>

#include <algorithm>

#include "pack/markup/scope.h"

namespace velmora::pack {
namespace {

constexpr int kDeepestNesting = 40;
constexpr std::string_view kWith = "With.";

// The body of a layout or template, as it is being read.
struct Reading {
  const Definition* definition;
  const Scope* scope;
  Draft** slot;       // Where a <Slot/> is noted.
  std::string turns;  // Of the loops around the element.
  int depth = 0;
};

// A class named again keeps its first place in the order and the source position of its first
// mention.
void AddClass(Draft& node, Value name) {
  if (std::ranges::count(node.classes, name.text, &Value::text) == 0) node.classes.push_back(std::move(name));
}

// A new way to measure the node overrules what was said for the old way.
void DropOverruled(Attributes& old, const Attributes& given) {
  const Value* anchor = FindAttribute(old, "anchor");
  const Value* size = FindAttribute(old, "size");
  // With anchor="stretch" said earlier, a new size="200 50" drops the anchor, because a stretched
  // node would ignore the fixed size.
  if (FindAttribute(given, "size") && anchor && anchor->text == "stretch") TakeAttribute(old, "anchor");
  // A new margin drops an old size="200 50" but keeps "* 50", whose star already stretches one
  // axis that the margin can act on.
  if (FindAttribute(given, "margin") && size && size->text.find('*') == std::string::npos) TakeAttribute(old, "size");
}

void AddAttributes(Draft& node, Attributes attributes) {
  DropOverruled(node.attributes, attributes);
  for (Attribute& attribute : attributes) {
    const auto& [name, value] = attribute;
    if (name == "with") {
      for (const std::string_view word : Words(value.text)) AddClass(node, {std::string(word), value.where});
      continue;
    }
    // An attribute such as Label.text implies the class Label, so the class need not be named
    // separately.
    if (const size_t dot = name.find('.'); dot != name.npos) AddClass(node, {name.substr(0, dot), value.where});
    SetAttribute(node.attributes, std::move(attribute));
  }
}

Draft* FindChild(Draft& parent, std::string_view identity) {
  const auto child = std::ranges::find(parent.children, identity, &Draft::identity);
  return child == parent.children.end() ? nullptr : &*child;
}

Draft& FindOrAddChild(Draft& parent, const Draft* slot, std::string identity, std::string name, const Where& where) {
  if (Draft* child = FindChild(parent, identity)) return *child;
  // A new child goes just before the slot. When there is no slot, or it is not a direct child of
  // this parent, the search ends at the end of the list and the child is appended.
  const auto place = std::ranges::find(parent.children, slot, [](const Draft& child) { return &child; });
  return *parent.children.insert(
      place, {.name = std::move(name), .identity = std::move(identity), .where = where, .parent = &parent});
}

// A child of a template's node goes to the template's slot, unless it names something that is there already.
Draft& HomeOf(Draft& parent, std::string_view firstStep) {
  return parent.slot && firstStep != "." && !FindChild(parent, firstStep) ? *parent.slot->parent : parent;
}

Draft& Reach(Draft& parent, const Value& path, bool mayAdd) {
  // Names are kept as written: a window may look for one that ends in a blank.
  const std::vector<std::string> steps = Cells(path.text, '/', false);
  // Only the first step may be redirected to the slot's parent; the later steps are looked up
  // directly in the node reached so far. With the path "Panel/Title", Panel may land at the slot,
  // and Title is then sought in Panel.
  Draft* node = &HomeOf(parent, steps.front());
  const Draft* slot = parent.slot;
  for (const std::string& step : steps) {
    if (step == ".") continue;
    if (step.empty() || step == ".." || (!mayAdd && !FindChild(*node, step))) {
      throw ContentError(path.where, fmt::format("there is no node '{}' in {}", path.text, parent.name));
    }
    node = &FindOrAddChild(*node, slot, step, step, path.where);
    slot = node->slot;
  }
  return *node;
}

void RemoveNode(Draft& node, const Where& where) {
  if (!node.parent) throw ContentError(where, "the root cannot be removed");
  // The slot that an ancestor remembers may lie anywhere inside the removed subtree. Each
  // remembered slot is followed upwards, and forgotten if the way leads through this node, since
  // the pointer would otherwise dangle.
  for (Draft* above = node.parent; above; above = above->parent) {
    for (const Draft* holder = above->slot; holder; holder = holder->parent) {
      if (holder == &node) above->slot = nullptr;
    }
  }
  // This destroys the node and all below it, so the reference must not be used afterwards.
  node.parent->children.remove_if([&](const Draft& child) { return &child == &node; });
}

void RemoveClass(Draft& node, const Value& name) {
  if (std::erase_if(node.classes, [&](const Value& known) { return known.text == name.text; }) == 0) {
    throw ContentError(name.where, fmt::format("{} has no {}", node.name, name.text));
  }
  // The dot is part of the prefix: removing Text drops Text.color but leaves TextBox.color.
  std::erase_if(node.attributes,
                [&](const Attribute& attribute) { return attribute.name.starts_with(name.text + '.'); });
}

// Gives the values of the variants that one parameter chooses, which must be among those on offer.
void ChooseVariant(const Element& definition, const std::string& selector, const Attributes& given, Scope& scope) {
  // The selector must already be set in the scope, which BindParameters sees to before it calls
  // this.
  const Value chosen = *scope.Find(selector);
  std::string offered;
  bool found = false;
  for (const Element& variant : definition.children) {
    // A variant is chosen by its first attribute: <Variant kind="big" width="200"/> applies when
    // kind is "big", and then sets width to 200 unless the user gave a width.
    if (variant.tag != "Variant" || variant.attributes.empty() || variant.attributes.front().name != selector) continue;
    offered += ' ' + variant.attributes.front().value.text;
    if (variant.attributes.front().value.text != chosen.text) continue;
    found = true;
    for (const auto& [name, value] : variant.attributes) {
      const Value* own = FindAttribute(given, name);
      scope.Set(name, own ? *own : scope.Substitute(value));
    }
  }
  // A parameter without variants offers nothing, and so accepts any value.
  if (!found && !offered.empty()) {
    throw ContentError(chosen.where, fmt::format("{} is '{}', but must be one of:{}", selector, chosen.text, offered));
  }
}

// Parameters are bound in the order of their declaration, so a fallback can refer to those before
// it. The user's value comes first, then one that an earlier variant set, then the fallback. A
// fallback of "!" makes the parameter mandatory.
Scope BindParameters(const Element& definition, const Attributes& given, const Where& where) {
  Scope scope;
  for (const auto& [name, fallback] : definition.attributes) {
    if (name == "name") continue;
    if (const Value* value = FindAttribute(given, name)) {
      scope.Set(name, *value);
    } else if (!scope.Find(name)) {
      if (fallback.text == "!") throw ContentError(where, fmt::format("{} needs '{}'", definition.Get("name"), name));
      scope.Set(name, scope.Substitute(fallback));
    }
    ChooseVariant(definition, name, given, scope);
  }
  return scope;
}

const Element& BodyOf(const Element& definition) {
  const auto isBody = [](const Element& child) { return child.tag != "Variant"; };
  if (std::ranges::count_if(definition.children, isBody) != 1) {
    throw ContentError(definition.where, "the body of a template is one element");
  }
  return *std::ranges::find_if(definition.children, isBody);
}

class Expander {
 public:
  explicit Expander(Surroundings& surroundings) : _surroundings(surroundings) {}

  void ApplyLayout(Draft& root, const Definition& layout, int depth) {
    const Element& element = layout.element;
    // The outermost layout has depth 0, so depth 40 is still accepted and 41 throws. This is what
    // ends a cycle of layouts that derive from each other.
    if (depth > kDeepestNesting) throw ContentError(element.where, "the layout derives from itself");
    const Scope scope;
    Draft* slot = nullptr;
    const Reading reading{&layout, &scope, &slot, "", depth};
    Attributes attributes = scope.AttributesOf(element);
    // The path names the definition itself and must not end up as an attribute of the root.
    TakeAttribute(attributes, "path");
    const Value from = TakeAttribute(attributes, "from");
    Apply(root, from.text.empty() ? Value{"Node", element.where} : from, std::move(attributes), reading);
    AddChildren(root, element, reading);
    // A layout without a slot of its own keeps the one that its base left in the root.
    if (slot) root.slot = slot;
  }

 private:
  // Makes the node a thing of the kind: a layout, a template, a class or a plain node.
  void Apply(Draft& node, const Value& kind, Attributes attributes, const Reading& reading) {
    const Definition& within = *reading.definition;
    if (kind.text.find('/') != std::string::npos) {
      const Definition* base = _surroundings.Layout(kind.text);
      if (!base) throw ContentError(kind.where, fmt::format("there is no layout {}", kind.text));
      ApplyLayout(node, *base, reading.depth + 1);
    } else if (kind.text != "Node" && kind.text != "Set") {
      // A template may wrap another of the same name. Inside its own body the name must not lead
      // back to itself, or the expansion would not end.
      const bool withinItself = within.element.tag == "Template" && within.element.Get("name") == kind.text;
      if (const Definition* used = _surroundings.Template(kind.text, within.Feature(), withinItself)) {
        // The template sorts these attributes into parameters and plain ones itself, so they must
        // not be added here as well.
        return ApplyTemplate(node, *used, attributes, kind.where, reading.depth + 1);
      }
      AddClass(node, kind);
    }
    AddAttributes(node, std::move(attributes));
  }

  void ApplyTemplate(Draft& node, const Definition& used, const Attributes& attributes, const Where& where, int depth) {
    if (depth > kDeepestNesting) throw ContentError(where, "the template uses itself");
    // The arguments stay with the node for each template. If it is used first with title="A" and
    // later with color="red", the second use expands the body with both instead of falling back to
    // the default title.
    Attributes& remembered = node.templateArguments[&used];
    DropOverruled(remembered, attributes);
    for (const Attribute& attribute : attributes) SetAttribute(remembered, attribute);
    Attributes given = remembered;

    const Scope scope = BindParameters(used.element, given, where);
    const Element& body = BodyOf(used.element);
    // The body's own children must not go to the slot that an earlier use of this template left.
    Draft* const earlierSlot = std::exchange(node.slot, nullptr);
    Draft* slot = nullptr;
    const Reading reading{&used, &scope, &slot, "", depth};
    Attributes own = scope.AttributesOf(body);
    // The node already has the name its user gave it, so the name of the body is dropped.
    TakeAttribute(own, "name");
    ApplyElement(node, body, std::move(own), reading);
    // A slot in this body wins. Failing that, one left by a template or layout that the body
    // itself is made from stays, and only without either does the earlier slot return.
    if (slot || !node.slot) node.slot = slot ? slot : earlierSlot;

    // Arguments that the scope knows have done their work as parameters. The rest, such as an
    // anchor that the template does not declare, are added to the node after the body's own
    // attributes and so overrule them.
    std::erase_if(given, [&](const Attribute& attribute) { return scope.Find(attribute.name) != nullptr; });
    AddAttributes(node, std::move(given));
  }

  void ApplyElement(Draft& node, const Element& element, Attributes attributes, const Reading& reading) {
    const Value from = element.tag == "Node" ? TakeAttribute(attributes, "from") : Value();
    Apply(node, from.text.empty() ? Value{element.tag, element.where} : from, std::move(attributes), reading);
    AddChildren(node, element, reading);
  }

  void AddChildren(Draft& parent, const Element& element, const Reading& outer) {
    for (const Element& child : element.children) {
      if (child.tag.empty()) throw ContentError(child.where, fmt::format("stray text '{}'", Trim(child.text)));
      // The turn is appended to those of the outer elements, so turn 2 within turn 0 reads " 0 2".
      // That keeps the unnamed nodes of different turns apart.
      outer.scope->ForEachInstance(child, [&](const Scope& scope, int turn) {
        AddChild(parent, child,
                 {outer.definition, &scope, outer.slot, fmt::format("{} {}", outer.turns, turn), outer.depth});
      });
    }
  }

  void AddChild(Draft& parent, const Element& element, const Reading& reading) {
    // A block makes no node: its children go straight to the parent, which lets one loop or
    // condition cover several elements.
    if (element.tag == "Block") return AddChildren(parent, element, reading);
    Attributes attributes = reading.scope->AttributesOf(element);
    if (element.tag.starts_with(kWith)) {
      const std::string className = element.tag.substr(kWith.size());
      AddClass(parent, {className, element.where});
      // <With.Label text="Hi"/> becomes the attribute Label.text of the parent, just as if it had
      // been written there.
      for (Attribute& attribute : attributes) attribute.name = className + '.' + attribute.name;
      return AddAttributes(parent, std::move(attributes));
    }

    const Value path = TakeAttribute(attributes, "name");
    const bool mustExist = element.tag == "Set" || element.tag == "Remove";
    if (mustExist && path.text.empty()) throw ContentError(element.where, "this needs a name");
    // Set and Remove only work on nodes that are there already; other elements create the missing
    // steps of their path.
    Draft& node = path.text.empty() ? AddUnnamed(parent, element, reading) : Reach(parent, path, !mustExist);
    if (element.tag == "Slot") {
      node.isSlot = true;
      *reading.slot = &node;
    } else if (element.tag == "Remove") {
      const Value className = TakeAttribute(attributes, "class");
      className.text.empty() ? RemoveNode(node, element.where) : RemoveClass(node, className);
    } else {
      ApplyElement(node, element, std::move(attributes), reading);
    }
  }

  static Draft& AddUnnamed(Draft& parent, const Element& element, const Reading& reading) {
    // The element's address and the loop turns identify a node without a name, so expanding the
    // same template on a node again finds its earlier children instead of doubling them. A path is
    // split at slashes, so no step of it can match the leading one.
    const std::string identity = fmt::format("/{}{}", fmt::ptr(&element), reading.turns);
    return FindOrAddChild(HomeOf(parent, identity), parent.slot, identity, element.tag, element.where);
  }

  Surroundings& _surroundings;
};

}  // namespace

void ExpandLayout(const Definition& layout, Surroundings& surroundings, Draft& root) {
  const std::string_view path = layout.element.Get("path");
  // The root is called after the last part of the path: "Shop/Window" gives "Window", and a path
  // without a slash is taken whole, as npos + 1 is 0.
  root.name = path.substr(path.rfind('/') + 1);
  root.where = layout.element.where;
  Expander(surroundings).ApplyLayout(root, layout, 0);
}

}  // namespace velmora::pack
