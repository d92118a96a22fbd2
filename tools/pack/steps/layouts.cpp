/*
 * Packs each layout of the library into the encoded form that the engine instantiates. A
 * LayoutMaker expands the definition into a tree of drafts, flattens that into nodes with
 * components and fields, and then builds the result once in the engine to test it. The trial also
 * collects the bundles that the layout depends on and rewrites short asset names in the fields, so
 * it has to run before the data is encoded. Each job makes its own LayoutMaker, since nodes and
 * places gather in its members.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/strings.h"
#include "engine/layout/layout.h"
#include "pack/engine_trial.h"
#include "pack/layouts/draft.h"
#include "pack/layouts/placement.h"
#include "pack/markup/measures.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

constexpr int kVersion = 2;
constexpr const char* kLocalizedText = "LocalizeTextMeshProUGUI";

using ComponentData = LayoutData::ComponentData;
using NodeData = LayoutData::NodeData;

ComponentData* FindComponent(NodeData& node, std::string_view className) {
  const auto component = std::ranges::find(node.components, className, &ComponentData::className);
  return component == node.components.end() ? nullptr : &*component;
}

// Puts the reference in place of each mention of the short name.
void SpellOut(std::string& text, const std::string& name, const std::string& reference) {
  const auto endsName = [&](size_t at) {
    // A mention at the start of the text is checked at position 0 - 1, which wraps round to the
    // largest size_t and so counts as an end.
    return at >= text.size() || std::string_view(" \n,;=\"").find(text[at]) != text.npos;
  };
  for (size_t at = 0; (at = text.find(name, at)) != text.npos; at += name.size()) {
    if (!endsName(at - 1) || !endsName(at + name.size())) continue;
    text.replace(at, name.size(), reference);
    // Together with the loop's own step this moves past the whole reference, so a name inside it
    // is not looked at again. For "coin" and "common:coin", the text "coin, coin_big" becomes
    // "common:coin, coin_big": the underscore does not end a name.
    at += reference.size() - name.size();
  }
}

// Makes the packed form of one layout.
class LayoutMaker {
 public:
  explicit LayoutMaker(Surroundings surroundings) : _surroundings(surroundings) {}

  Asset Make(const Definition& layout) {
    Draft root;
    ExpandLayout(layout, _surroundings, root);
    AddNode(root, 0, false);
    Asset asset{std::string(layout.element.Get("path")), "layout"};
    TryFields(asset.dependencies);
    asset.bytes = _data.Encode();
    return asset;
  }

 private:
  // Adds the draft and then its children, so a parent stands before them in the list and its index
  // is known. A slot is left out with all that is below it. The steps take their own attributes
  // out of the draft, and what remains must be a field of some component, or AddField throws.
  void AddNode(Draft& draft, size_t parent, bool inWorld) {
    if (draft.isSlot) return;
    NodeData node{.name = draft.name, .parent = parent};
    Attributes& attributes = draft.attributes;
    // The setting passes down to the children until one of them sets its own; in the world a node
    // gets no rectangle.
    if (const Value space = TakeAttribute(attributes, "space"); !space.text.empty()) {
      if (space.text != "world" && space.text != "canvas") throw ContentError(space.where, "space is world or canvas");
      inWorld = space.text == "world";
    }
    TakePose(attributes, node);
    if (!inWorld) TakeRect(attributes, SpriteSize(attributes), node);

    for (const auto& [name, where] : draft.classes) {
      if (!_surroundings.Class(name))
        throw ContentError(where, fmt::format("there is no template or class '{}'", name));
      if (name != "RectTransform") node.components.push_back({name});
    }
    // Needs the components added above, and must come before the fields, because it puts the text
    // back under the name of the field that is to receive it.
    Localize(attributes, node);
    for (const Attribute& attribute : attributes) AddField(node, attribute);

    const size_t index = _data.nodes.size();
    _data.nodes.push_back(std::move(node));
    for (Draft& child : draft.children) AddNode(child, index, inWorld);
  }

  // The size comes from the note of the named picture, which the art step writes as width and
  // height, such as "128 64". The attribute is only read, not taken, so it still becomes a field.
  std::optional<Vec2> SpriteSize(const Attributes& attributes) {
    const Value* sprite = FindAttribute(attributes, "sprite");
    if (!sprite || sprite->text.empty()) return std::nullopt;
    try {
      return ParsePair({_surroundings.Resolve("picture", sprite->text, sprite->where.file->feature).note});
    } catch (const std::runtime_error& error) {
      throw ContentError(sprite->where, error.what());
    }
  }

  // Every canvas text gets the component through which the game writes to it.
  void Localize(Attributes& attributes, NodeData& node) {
    const bool localized = FindComponent(node, "Text") && _surroundings.Class(kLocalizedText);
    if (localized && !FindComponent(node, kLocalizedText)) node.components.push_back({kLocalizedText});

    Value text = TakeAttribute(attributes, "text");
    if (text.text.empty()) return;
    // A leading "=" marks a literal, in which a typed \n becomes a line break: "=Buy\nnow" shows
    // two lines. Anything else must be a known text key, and goes to the Term of the localizing
    // component if that class exists, or else to the text field.
    if (text.text.starts_with('=')) {
      text.text = Strings::Replace(text.text.substr(1), "\\n", "\n");
    } else if (!_surroundings.HasText(text.text)) {
      throw ContentError(text.where, fmt::format("there is no text key '{0}' (a literal is \"={0}\")", text.text));
    } else if (!FindComponent(node, "Text")) {
      throw ContentError(text.where, fmt::format("{} has no Text to show a text key", node.name));
    } else if (localized) {
      return SetAttribute(attributes, {fmt::format("{}.Term", kLocalizedText), std::move(text)});
    }
    SetAttribute(attributes, {"text", std::move(text)});
  }

  void AddField(NodeData& node, const Attribute& attribute) {
    const size_t dot = attribute.name.find('.');
    // Without a dot, npos + 1 wraps to 0 and the whole name is the field. The first component that
    // has it then takes it, while "Image.color" is offered only to components of class Image.
    const std::string fieldName = attribute.name.substr(dot + 1);
    std::string offered;
    for (ComponentData& component : node.components) {
      if (dot != std::string::npos && attribute.name.substr(0, dot) != component.className) continue;
      if (fieldName == "enabled") {
        component.enabled = ParseFlag(attribute.value);
        return;
      }
      const FieldList& fields = *_surroundings.Class(component.className)->fields;
      if (const Field* field = fields.Find(fieldName, true)) {
        // A later attribute replaces an earlier one for the same field, as when both "text" and
        // "Text.text" are given.
        std::erase_if(component.fields, [&](const auto& earlier) { return earlier.name == field->name; });
        component.fields.push_back({std::string(field->name), attribute.value.text});
        // The node is not in the list yet, so the size of the list is the index it will get.
        // TryFields looks the place up by the same three parts.
        _places[{_data.nodes.size(), component.className, std::string(field->name)}] = attribute.value.where;
        return;
      }
      offered += fmt::format("; {} has:", component.className);
      for (const Field& field : fields.All()) offered.append(" ").append(field.name);
    }
    throw ContentError(attribute.value.where,
                       fmt::format("{} has no field or parameter '{}'{}", node.name, attribute.name, offered));
  }

  // Builds the layout once, asleep, to hear what the fields make of their texts and which assets they ask for.
  void TryFields(std::set<std::string>& dependencies) {
    std::vector<std::pair<LayoutData::FieldData*, Where>> fields;
    for (size_t i = 0; i < _data.nodes.size(); ++i) {
      for (ComponentData& component : _data.nodes[i].components) {
        for (auto& field : component.fields)
          fields.emplace_back(&field, _places.at({i, component.className, field.name}));
      }
    }

    // Points at the field being set, so that the name lookup below knows whose text to rewrite and
    // which place to blame. This holds only while the layout sets its fields in the order of the
    // list above: by node, component and field.
    auto current = fields.begin();
    EngineTrial trial(_surroundings.GetPacker(), [&](const std::string& extension, const std::string& name) {
      const Named& named = _surroundings.Resolve(extension, name, current->second.file->feature);
      if (!named.bundle.empty()) dependencies.insert(named.bundle);
      SpellOut(current->first->text, name, named.reference);
      return named;
    });
    std::optional<ContentError> firstError;
    const auto tryField = [&](const Node& node, const LayoutData::FieldData&, const std::function<void()>& set) {
      try {
        trial.Run(set);
      } catch (const std::exception& error) {
        // A failure is kept rather than thrown, so that the trial runs to its end and what it
        // built is destroyed before the first error is reported.
        if (!firstError) firstError.emplace(current->second, fmt::format("{}: {}", node.Path(), error.what()));
      }
      // Advances after a failed field too, or every later field would be matched with the wrong
      // place.
      ++current;
    };
    DestroyNow(Layout(_data).InstantiateInactive(nullptr, tryField));
    if (firstError) throw *firstError;
  }

  Surroundings _surroundings;
  LayoutData _data;
  std::map<std::tuple<size_t, std::string, std::string>, Where> _places;  // By node, class and field.
};

}  // namespace

void PackLayouts(Packer& packer) {
  const Library library(packer);
  // Errors reported so far, those from reading the library among them, stop the step before any
  // layout is made.
  if (!packer.Errors().empty()) return;

  std::vector<Job> jobs;
  for (const auto& [path, layout] : library.Layouts()) {
    jobs.push_back({
        layout.element.where.file,
        fmt::format("layout {} {}", kVersion, layout.digest),
        [&, &layout = layout](Facts& facts) { return AssetList{LayoutMaker({packer, library, facts}).Make(layout)}; },
        [&](const std::string& question) { return Surroundings::Answer(packer, library, question); },
    });
  }
  for (AssetList& assets : packer.Run(jobs)) {
    for (Asset& asset : assets) packer.Add(std::move(asset));
  }
}

}  // namespace velmora::pack
