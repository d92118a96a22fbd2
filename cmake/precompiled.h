// Parsed once for every checkout on the machine. Files still include what they use.
#include <algorithm>
#include <any>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <concepts>
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <numeric>
#include <optional>
#include <queue>
#include <ranges>
#include <set>
#include <shared_mutex>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#ifdef VELMORA_TESTS
#include <gtest/gtest.h>
#endif

// Nearly every file uses the string and lists of strings and numbers, and in C++20 the standard library declares none
// of them made once elsewhere: each object made its own copy of all that it called. They are made once, in the engine
// (engine/core/standard_instances.cpp), and every other object calls that copy. The members named below are the
// library's own ones that the most objects held.
#ifdef __GLIBCXX__
extern template class std::basic_string<char>;
extern template class std::vector<std::string>;
extern template class std::vector<int>;
extern template void std::string::_M_construct<char*>(char*, char*, std::forward_iterator_tag);
extern template void std::string::_M_construct<const char*>(const char*, const char*, std::forward_iterator_tag);
extern template void std::vector<std::string>::_M_realloc_insert<const std::string&>(std::vector<std::string>::iterator,
                                                                                     const std::string&);
extern template void std::vector<std::string>::_M_realloc_insert<std::string>(std::vector<std::string>::iterator,
                                                                              std::string&&);
extern template void std::vector<int>::_M_realloc_insert<int>(std::vector<int>::iterator, int&&);
extern template void std::vector<int>::_M_realloc_insert<const int&>(std::vector<int>::iterator, const int&);
#endif
