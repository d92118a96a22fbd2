#pragma once

#include <map>
#include <string>
#include <vector>

#include "pack/markup/xml_file.h"
#include "pack/packer.h"

namespace velmora {
struct ComponentClass;
}

namespace velmora::pack {

// A <Template> or a <Layout> element.
struct Definition {
  Element element;
  std::string digest;

  const std::string& Feature() const { return element.where.file->feature; }
};

// Every template and layout of the content.
class Library {
 public:
  explicit Library(Packer& packer);

  const std::map<std::string, Definition>& Layouts() const { return _layouts; }
  const Definition* FindLayout(std::string_view path) const;
  // The template that a tag means in a feature, or null for a class. Within a template's body its own name means what
  // it would without that template.
  const Definition* FindTemplate(std::string_view name, std::string_view feature, bool withinItself) const;

 private:
  void Add(Packer& packer, Definition definition);

  std::map<std::string, std::vector<Definition>, std::less<>> _templates;
  std::map<std::string, Definition> _layouts;
};

// All that the making of one layout learns from outside its own element. Each answer is kept as a fact, so that the
// layout is made again only when one of them changes.
class Surroundings {
 public:
  Surroundings(const Packer& packer, const Library& library, Facts& facts)
      : _packer(packer), _library(library), _facts(facts) {}

  static std::string Answer(const Packer& packer, const Library& library, const std::string& question);

  const Packer& GetPacker() const { return _packer; }
  const Definition* Layout(const std::string& path);
  const Definition* Template(const std::string& name, const std::string& feature, bool withinItself);
  const ComponentClass* Class(const std::string& name);
  bool HasText(const std::string& key);
  // Throws when there is no such asset.
  const Named& Resolve(const std::string& extension, const std::string& name, const std::string& feature);

 private:
  void Record(const std::string& question);

  const Packer& _packer;
  const Library& _library;
  Facts& _facts;
};

}  // namespace velmora::pack
