#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "pack/layouts/library.h"

namespace velmora::pack {

// A node while its layout is being put together: everything that was said about it, the latest word last.
struct Draft {
  std::string name;
  std::string identity;  // What later elements find it by: its name or, if it was given none, its element.
  Where where;
  std::vector<Value> classes;
  Attributes attributes;
  std::list<Draft> children;

  Draft* parent = nullptr;
  bool isSlot = false;    // No node, only the place before which a template's user's children go.
  Draft* slot = nullptr;  // That of the template that made this node.
  std::map<const Definition*, Attributes> templateArguments;
};

// Fills the root with the layout, its templates, loops and overrides all worked out.
void ExpandLayout(const Definition& layout, Surroundings& surroundings, Draft& root);

}  // namespace velmora::pack
