#pragma once

#include <memory>

namespace velmora {

// A shared pointer to an object that outlives all who hold it, such as a feature's one manager handed to its ports.
// It owns nothing.
template <class T>
std::shared_ptr<T> Lent(T& object) {
  return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

}  // namespace velmora
