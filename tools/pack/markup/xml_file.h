#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pack/source.h"

namespace velmora::pack {

// A text from a source file, with the place at which its author wrote it.
struct Value {
  std::string text;
  Where where;
};

struct Attribute {
  std::string name;
  Value value;
};
using Attributes = std::vector<Attribute>;

const Value* FindAttribute(const Attributes& attributes, std::string_view name);
// Puts it last, in place of any of the same name.
void SetAttribute(Attributes& attributes, Attribute attribute);
// Removes the attribute, and gives an empty value for one that was not there.
Value TakeAttribute(Attributes& attributes, std::string_view name);

// An element of a parsed file or, with no tag, a run of text.
struct Element {
  std::string tag;
  Attributes attributes;
  std::vector<Element> children;
  std::string text;
  Where where;

  std::string_view Get(std::string_view name) const;
};

// The file's top-level elements.
std::vector<Element> ParseXml(const SourceFile& file);
// Everything that the element says, whatever its place in the file.
std::string ToXml(const Element& element);

}  // namespace velmora::pack
