# Writes the enums of one .proto file as plain C++ enums, so that code can name them without including protobuf.
#   cmake -DPROTO=proto/bi.proto -DOUT=<folder>/proto/bi -P light_enums.cmake   ->   bi.enums.h and bi.enums.cc
# Every enum lands in namespace velmora, however deep it is nested, keeps its numbers and has names for EnumName.

# Too common a word to stand alone.
set(name_of_Item BiItem)

# The name of a value in code, in logs and in analytics: without the enum's own name in front, and in upper camel case.
function(member_name result enum value)
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" prefix ${enum})
  string(TOUPPER ${prefix} prefix)
  string(REGEX REPLACE "^${prefix}_(.+)" "\\1" value ${value})
  string(REGEX MATCHALL "[A-Z]+|[0-9]+" words ${value})
  set(name "")
  foreach(word IN LISTS words)
    string(SUBSTRING ${word} 0 1 head)
    string(SUBSTRING ${word} 1 -1 tail)
    string(TOLOWER "${tail}" tail)
    string(APPEND name ${head}${tail})
  endforeach()
  set(${result} ${name} PARENT_SCOPE)
endfunction()

file(READ ${PROTO} text)
string(REGEX REPLACE "//[^\n]*|;" "" text "${text}")
string(REGEX MATCHALL "enum [A-Za-z]+ {[^}]*}" blocks "${text}")

foreach(block IN LISTS blocks)
  string(REGEX REPLACE "^enum ([A-Za-z]+).*" "\\1" enum "${block}")
  set(type ${enum})
  if(DEFINED name_of_${enum})
    set(type ${name_of_${enum}})
  endif()

  set(members "")
  set(names "")
  string(REGEX MATCHALL "[A-Z0-9_]+ = [0-9]+" values "${block}")
  foreach(value IN LISTS values)
    string(REGEX MATCH "(.+) = (.+)" value "${value}")
    set(number ${CMAKE_MATCH_2})
    member_name(name ${enum} ${CMAKE_MATCH_1})
    string(APPEND members "  ${name} = ${number},\n")
    list(APPEND names ${name})
  endforeach()

  list(JOIN names ", " names)
  string(APPEND header "\nenum class ${type} : int {\n${members}};\nconst EnumTable& EnumTableOf(${type});\n")
  string(APPEND source "\nconst EnumTable& EnumTableOf(${type}) {\n  using enum ${type};\n"
         "  static const EnumTable kTable(\"${type}\", \"${names}\", {${names}}, ${type}{});\n  return kTable;\n}\n")
endforeach()

cmake_path(GET OUT FILENAME stem)
set(notice "// Made from ${PROTO} by cmake/light_enums.cmake.\n")
file(WRITE ${OUT}.enums.h "${notice}#pragma once\n\n#include \"engine/data/enum_names.h\"\n\n"
     "namespace velmora {\n${header}\n}  // namespace velmora\n")
file(WRITE ${OUT}.enums.cc "${notice}#include \"${stem}.enums.h\"\n\n"
     "namespace velmora {\n${source}\n}  // namespace velmora\n")
