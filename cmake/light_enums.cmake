# Writes the enums of one .proto file as plain C++ enums, so that code can name them without including protobuf.
#   cmake -DPROTO=proto/bi.proto -DOUT=<folder>/proto/bi -P light_enums.cmake   ->   bi.enums.h and bi.enums.cc
# Every enum lands in namespace velmora, however deep it is nested, keeps its numbers and has names for EnumName.

# Too common a word to stand alone.
set(name_of_Item BiItem)

# Two enums of that name would meet in the one namespace.
set(name_of_PaymentStatus PaymentReplyStatus)

# The name of a value in code, in logs and in analytics. The enum's own name is dropped from the front, compared without
# regard to case or underscores, unless nothing would be left. Underscores go; the first character, one that followed an
# underscore and a letter after a digit are upper case, a letter after a capital is lower case, and the rest stay.
function(member_name result enum value)
  string(TOLOWER ${enum} prefix)
  string(LENGTH ${prefix} prefix_length)
  string(LENGTH ${value} length)
  set(i 0)
  set(j 0)
  while(i LESS length AND j LESS prefix_length)
    string(SUBSTRING ${value} ${i} 1 c)
    math(EXPR i "${i} + 1")
    if(c STREQUAL "_")
      continue()
    endif()
    string(TOLOWER ${c} c)
    string(SUBSTRING ${prefix} ${j} 1 p)
    if(NOT c STREQUAL p)
      break()
    endif()
    math(EXPR j "${j} + 1")
  endwhile()
  if(j EQUAL prefix_length)
    string(SUBSTRING ${value} ${i} -1 rest)
    string(REGEX REPLACE "^_+" "" rest "${rest}")
    if(NOT rest STREQUAL "")
      set(value ${rest})
    endif()
  endif()

  string(LENGTH ${value} length)
  set(name "")
  set(previous "_")
  set(i 0)
  while(i LESS length)
    string(SUBSTRING ${value} ${i} 1 original)
    math(EXPR i "${i} + 1")
    set(c ${original})
    if(NOT c STREQUAL "_")
      if(previous MATCHES "^[_0-9]$")
        string(TOUPPER ${c} c)
      elseif(previous MATCHES "^[A-Z]$")
        string(TOLOWER ${c} c)
      endif()
      string(APPEND name ${c})
    endif()
    set(previous ${original})
  endwhile()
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
  string(REGEX MATCHALL "[A-Za-z0-9_]+ = [0-9]+" values "${block}")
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
