// The one copy of the standard types that the precompiled header declares made elsewhere.
#include <iterator>
#include <string>
#include <vector>

#ifdef __GLIBCXX__
// Explicit instantiation makes the compiler emit the members of these types here, so that units
// which merely declare them extern can link against this one copy.
template class std::basic_string<char>;
template class std::vector<std::string>;
template class std::vector<int>;
// Instantiating a class leaves out its member templates, so these are named one by one. The names
// belong to libstdc++, hence the guard around them.
template void std::string::_M_construct<char*>(char*, char*, std::forward_iterator_tag);
template void std::string::_M_construct<const char*>(const char*, const char*, std::forward_iterator_tag);
template void std::vector<std::string>::_M_realloc_insert<const std::string&>(std::vector<std::string>::iterator,
                                                                              const std::string&);
template void std::vector<std::string>::_M_realloc_insert<std::string>(std::vector<std::string>::iterator,
                                                                       std::string&&);
template void std::vector<int>::_M_realloc_insert<int>(std::vector<int>::iterator, int&&);
template void std::vector<int>::_M_realloc_insert<const int&>(std::vector<int>::iterator, const int&);
#endif
