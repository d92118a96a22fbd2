/*
 * Reads the XML files into layouts and templates, finds them by path or by name and feature, and
 * records what a layout asked about its surroundings. Each method of Surroundings first records
 * its question and the answer as a fact, and then does the lookup. Answer can later be given the
 * same question to tell whether anything has changed, so its reading of the question must match
 * the way those methods write it.
 */
#include "pack/layouts/library.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/core/strings.h"
#include "engine/scene/component_class.h"

namespace velmora::pack {
namespace {

bool IsDefinition(const Element& element) { return element.tag == "Layout" || element.tag == "Template"; }

std::vector<Definition> ReadDefinitions(const SourceFile& file) {
  std::vector<Element> elements = ParseXml(file);
  // A file without any definition is itself one layout, with all its elements as children. Once
  // one definition is there, everything else at the top level is an error.
  if (std::ranges::none_of(elements, IsDefinition)) {
    elements = {Element{.tag = "Layout", .children = std::move(elements), .where = {&file}}};
  }
  std::vector<Definition> definitions;
  for (Element& element : elements) {
    if (!IsDefinition(element)) throw ContentError(element.where, "expected <Layout> or <Template>");
    if (element.tag == "Layout" && element.Get("path").empty()) {
      SetAttribute(element.attributes, {"path", {file.AssetPath(), element.where}});
    }
    // The digest is taken after the path is filled in, and covers the feature too, because the
    // same tag can mean another template in another feature.
    std::string digest = Digest(file.feature + ToXml(element));
    definitions.push_back({std::move(element), std::move(digest)});
  }
  return definitions;
}

// The field names are part of the answer, so a layout is made again when its class gains, loses or
// renames a field. An unknown class gives an empty answer.
std::string DescribeClass(const std::string& name) {
  const ComponentClass* type = FindComponentClass(name);
  if (!type) return {};
  std::string description = type->name;
  for (const Field& field : type->fields->All()) description.append(" ").append(field.name);
  return description;
}

}  // namespace

Library::Library(Packer& packer) {
  const auto files = packer.Take(".xml");
  std::vector<std::vector<Definition>> read(files.size());
  // Each task writes only its own element of the vector, which needs no lock. A file that fails
  // leaves its element empty, and the definitions are added afterwards in the order of the files.
  InParallel(files.size(), [&](size_t i) { packer.Try(files[i], [&] { read[i] = ReadDefinitions(*files[i]); }); });
  for (auto& definitions : read) {
    for (Definition& definition : definitions) Add(packer, std::move(definition));
  }
}

void Library::Add(Packer& packer, Definition definition) {
  // Copied first, because the definition is moved away below while the position is still needed
  // for errors and names.
  const Where where = definition.element.where;
  const auto refuse = [&](const Definition& first) {
    packer.Error(where, fmt::format("this is already defined at {}", first.element.where.ToString()));
  };
  if (definition.element.tag == "Template") {
    std::vector<Definition>& namesakes = _templates[std::string(definition.element.Get("name"))];
    // Templates may share a name across features; only a second one in the same feature is
    // refused, and the first stays.
    const auto first = std::ranges::find(namesakes, definition.Feature(), &Definition::Feature);
    if (first != namesakes.end()) return refuse(*first);
    namesakes.push_back(std::move(definition));
    return;
  }
  const std::string path(definition.element.Get("path"));
  const bool builtin = where.file->builtin;
  // The slash keeps a builtin layout apart from a content layout of the same path. If the key is
  // taken, the first definition stays.
  const auto [place, isNew] = _layouts.try_emplace((builtin ? "/" : "") + Assets::Key(path), std::move(definition));
  if (!isNew) return refuse(place->second);
  packer.AddNames({.path = path, .extension = "layout", .builtin = builtin, .origin = where.file});
}

const Definition* Library::FindLayout(std::string_view path) const {
  const auto layout = _layouts.find(Assets::Key(path));
  return layout == _layouts.end() ? nullptr : &layout->second;
}

const Definition* Library::FindTemplate(std::string_view name, std::string_view feature, bool withinItself) const {
  const auto found = _templates.find(name);
  if (found == _templates.end()) return nullptr;
  const std::vector<Definition>& namesakes = found->second;
  // The feature's own template comes before the kit's. Within the template itself its own feature
  // is skipped, so a feature's Button can build on the kit's Button.
  for (const std::string_view home : {feature, kKit}) {
    if (withinItself && home == feature) continue;
    const auto definition = std::ranges::find(namesakes, home, &Definition::Feature);
    if (definition != namesakes.end()) return &*definition;
  }
  // A template of some other feature serves only if it is the sole one of that name and no
  // component class has the name. Two namesakes in other features give null.
  return namesakes.size() == 1 && !withinItself && !FindComponentClass(name) ? &namesakes.front() : nullptr;
}

std::string Surroundings::Answer(const Packer& packer, const Library& library, const std::string& question) {
  const auto words = Strings::Split(question, '\n');
  const std::string_view topic = words.at(0);
  const std::string name(words.at(1));
  const auto digestOf = [](const Definition* definition) { return definition ? definition->digest : ""; };
  if (topic == "layout") return digestOf(library.FindLayout(name));
  // The last word is "true" or "false", as fmt writes a bool.
  if (topic == "template") return digestOf(library.FindTemplate(name, words.at(2), words.at(3) == "true"));
  if (topic == "class") return DescribeClass(name);
  if (topic == "key") return packer.textKeys.contains(name) ? "defined" : "";
  // Any other topic is an asset, with the name, extension and feature in that order. A failure
  // gives an empty answer, so the fact changes once the asset can be resolved.
  try {
    const Named& named = packer.Resolve(words.at(2), name, words.at(3));
    return named.reference + ' ' + named.note;
  } catch (const std::runtime_error&) {
    return {};
  }
}

void Surroundings::Record(const std::string& question) {
  if (!_facts.contains(question)) _facts[question] = Answer(_packer, _library, question);
}

const Definition* Surroundings::Layout(const std::string& path) {
  Record("layout\n" + path);
  return _library.FindLayout(path);
}

const Definition* Surroundings::Template(const std::string& name, const std::string& feature, bool withinItself) {
  Record(fmt::format("template\n{}\n{}\n{}", name, feature, withinItself));
  return _library.FindTemplate(name, feature, withinItself);
}

const ComponentClass* Surroundings::Class(const std::string& name) {
  Record("class\n" + name);
  return FindComponentClass(name);
}

bool Surroundings::HasText(const std::string& key) {
  Record("key\n" + key);
  return _packer.textKeys.contains(key);
}

const Named& Surroundings::Resolve(const std::string& extension, const std::string& name, const std::string& feature) {
  // Recording swallows a failed lookup but keeps it as a fact; the call after it is the one that
  // throws to the caller.
  Record(fmt::format("asset\n{}\n{}\n{}", name, extension, feature));
  return _packer.Resolve(extension, name, feature);
}

}  // namespace velmora::pack
