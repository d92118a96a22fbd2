#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/callback.h"

namespace velmora {

// The query bus: a question is asked by name, and the last answer that is not a default T wins. Only functions that
// have an owner (Bind or Guard) and the question's signature are asked. One that throws ends the query with the answer
// so far.
//   filter.AddFilter<bool>(name, Bind(this, &Window::IsLocked));     filter.ApplyFilter<bool>(name)
class EventsFilter {
 public:
  // A second signature under one name throws std::invalid_argument. `forceClear` takes the name over.
  template <class T>
  void AddFilter(std::string_view evt, std::type_identity_t<Callback<T()>> func, bool forceClear = false) {
    Add(evt, {func.Body(), func}, forceClear);
  }
  template <class P, class T>
  void AddFilter(std::string_view evt, std::type_identity_t<Callback<T(P)>> func, bool forceClear = false) {
    Add(evt, {func.Body(), func}, forceClear);
  }

  template <class T>
  void RemoveFilter(std::string_view evt, const std::type_identity_t<Callback<T()>>& func) {
    Remove(evt, func.Body().get());
  }
  template <class P, class T>
  void RemoveFilter(std::string_view evt, const std::type_identity_t<Callback<T(P)>>& func) {
    Remove(evt, func.Body().get());
  }

  template <class T, class... P>
  T ApplyFilter(std::string_view evt, P... param) const {
    T answer{};
    Ask(evt, [&](const std::any& function) {
      const auto* callback = std::any_cast<Callback<T(P...)>>(&function);
      if (!callback) return;
      if (T result = (*callback)(param...); !(result == T{})) answer = std::move(result);
    });
    return answer;
  }

 private:
  struct Answerer {
    std::shared_ptr<detail::CallbackBody> body;
    std::any function;
  };

  void Add(std::string_view evt, Answerer answerer, bool forceClear);
  void Remove(std::string_view evt, const detail::CallbackBody* body);
  void Ask(std::string_view evt, const std::function<void(const std::any&)>& ask) const;

  std::map<std::string, std::vector<Answerer>, std::less<>> _answerers;
};

}  // namespace velmora
