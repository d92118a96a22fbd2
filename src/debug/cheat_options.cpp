/*
 * Builds the table of debug options once and answers the panel's queries on it. The constructor
 * runs the Add methods, which describe their entries through Button, Integer, Field, Toggle and
 * Text; these all end in Add, which appends to one vector. A panel can list the categories, fetch
 * the options of one, and then call an option's get, set or press. Many of those callbacks hold
 * this or a reference to a field, so they act on the instance that built them, even if called from
 * a copy of the table.
 */
#include "debug/cheat_options.h"

#include <algorithm>

#include "game/tile/core/m3_const.h"

namespace velmora {

// Built on the first call and kept until the program ends, which keeps the references inside the
// callbacks valid.
CheatOptions& CheatOptions::Current() {
  static CheatOptions current;
  return current;
}

// The order of these calls is visible to the tester: it decides the order of the categories and of
// options with equal sort.
CheatOptions::CheatOptions() {
  AddGeneral();
  AddRooms();
  AddLevels();
  AddAccount();
  AddTripleMatch();
  AddAsmr();
  AddActivities();
  AddPopups();
}

// Gives the first match when a member name occurs twice. The pointer leads into the vector, so a
// later Add can leave it dangling.
const CheatOption* CheatOptions::Find(std::string_view member) const {
  const auto found = std::ranges::find(_options, member, &CheatOption::member);
  return found == _options.end() ? nullptr : &*found;
}

std::vector<std::string> CheatOptions::Categories() const {
  std::vector<std::string> categories;
  for (const CheatOption& option : _options) {
    // A linear search keeps first-seen order, which a set would lose: options in A, B, A give A,
    // B.
    if (std::ranges::find(categories, option.category) == categories.end()) categories.push_back(option.category);
  }
  return categories;
}

std::vector<const CheatOption*> CheatOptions::InCategory(std::string_view category) const {
  std::vector<const CheatOption*> options;
  for (const CheatOption& option : _options) {
    if (option.category == category) options.push_back(&option);
  }
  // The sort has to be stable so that ties keep their declared order: sort values 1, 0, 0 come out
  // as second, third, first.
  std::ranges::stable_sort(options, {}, &CheatOption::sort);
  return options;
}

void CheatOptions::OnPropertyChanged(const std::string& name) {
  if (PropertyChanged) PropertyChanged.Invoke(*this, name);
}

void CheatOptions::SetBannerCount() {
  constexpr int kSpareSeats = 5;
  M3Const::M3_BANNER_CACHE_ITEM_COUNT = bannerCount;
  // Extends the seat positions until five more exist than the tray count. From the 13 that
  // ResetBanner writes, a count of 9 needs 14, so one seat is added at 9 + 1 = 10. The list never
  // shrinks here and must not be empty, as back() is read. The cast keeps the comparison signed.
  while (static_cast<int>(M3Const::M3_COLLECTION_BANNER_SEAT_X.size()) < bannerCount + kSpareSeats)
    M3Const::M3_COLLECTION_BANNER_SEAT_X.push_back(M3Const::M3_COLLECTION_BANNER_SEAT_X.back() + 1);
}

void CheatOptions::ResetBanner() {
  M3Const::M3_BANNER_CACHE_ITEM_COUNT = kDefaultSeats;
  // Assigning the whole list also drops seats that SetBannerCount appended.
  M3Const::M3_COLLECTION_BANNER_SEAT_X = {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

// Use the returned reference at once, for chained calls such as Range; the next Add may move the
// vector's elements.
CheatOption& CheatOptions::Add(CheatOption option) { return _options.emplace_back(std::move(option)); }

CheatOption& CheatOptions::Button(std::string_view category, std::string_view member, std::string_view label,
                                  std::function<void()> press) {
  // Leaves kind at its default, Button, and get and set empty, so only press may be called.
  return Add({.member = std::string(member),
              .category = std::string(category),
              .label = std::string(label),
              .press = std::move(press)});
}

CheatOption& CheatOptions::Integer(std::string_view category, std::string_view member, std::string_view label,
                                   std::function<int()> get, std::function<void(int)> set) {
  // Wraps the typed callbacks into variant ones; set throws if the value does not hold an int.
  return Add({.member = std::string(member),
              .category = std::string(category),
              .label = std::string(label),
              .kind = OptionKind::Integer,
              .get = [get = std::move(get)] { return OptionValue(get()); },
              .set = [set = std::move(set)](const OptionValue& value) { set(std::get<int>(value)); }});
}

CheatOption& CheatOptions::Field(std::string_view category, std::string_view member, std::string_view label,
                                 int& field) {
  // Captures the caller's variable by reference, so it must outlive the option; members of this
  // object do.
  return Integer(category, member, label, [&field] { return field; }, [&field](int value) { field = value; });
}

CheatOption& CheatOptions::Toggle(std::string_view category, std::string_view member, std::string_view label,
                                  std::function<bool()> get, std::function<void(bool)> set) {
  return Add({.member = std::string(member),
              .category = std::string(category),
              .label = std::string(label),
              .kind = OptionKind::Toggle,
              .get = [get = std::move(get)] { return OptionValue(get()); },
              .set = [set = std::move(set)](const OptionValue& value) { set(std::get<bool>(value)); }});
}

CheatOption& CheatOptions::Text(std::string_view category, std::string_view member, std::string_view label,
                                std::function<std::string()> get) {
  // With no set given, ReadOnly() is true for a text.
  return Add({.member = std::string(member),
              .category = std::string(category),
              .label = std::string(label),
              .kind = OptionKind::Text,
              .get = [get = std::move(get)] { return OptionValue(get()); }});
}

}  // namespace velmora
