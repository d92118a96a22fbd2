#pragma once

#include <functional>
#include <string_view>

#include "pack/markup/xml_file.h"

namespace velmora::pack {

// The parameters and loop variables that an element of a layout or a sheet can see.
class Scope {
 public:
  void Set(std::string name, Value value) { SetAttribute(_values, {std::move(name), std::move(value)}); }
  const Value* Find(std::string_view name) const { return FindAttribute(_values, name); }

  // Fills in every {…}. A value that is one parameter and nothing else keeps that parameter's place.
  Value Substitute(const Value& value) const;
  // The element's attributes, filled in and without those that steer loops and conditions.
  Attributes AttributesOf(const Element& element) const;

  // Calls back once for each time that "repeat", "each" and "if" make the element appear.
  void ForEachInstance(const Element& element, const std::function<void(const Scope&, int index)>& visit) const;

 private:
  bool Holds(const Value* condition) const;
  bool TermHolds(std::string_view term, const Where& where) const;

  Attributes _values;
};

}  // namespace velmora::pack
