# The library `messages`: the classes that protoc makes from proto/.

set(generated ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${generated})
file(GLOB_RECURSE protos CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} proto/*.proto)

set(message_files)
foreach(proto IN LISTS protos)
  string(REGEX REPLACE "\\.proto$" "" stem ${proto})
  set(outputs ${generated}/${stem}.pb.cc ${generated}/${stem}.pb.h)
  add_custom_command(OUTPUT ${outputs} DEPENDS ${proto} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                     COMMAND protoc --proto_path=. --cpp_out=${generated} ${proto})
  list(APPEND message_files ${outputs})
endforeach()

# The enums of every message file also come without the message classes, as proto/NAME.enums.h.
foreach(proto IN LISTS protos)
  string(REGEX REPLACE "\\.proto$" "" stem ${proto})
  set(outputs ${generated}/${stem}.enums.cc ${generated}/${stem}.enums.h)
  add_custom_command(OUTPUT ${outputs} DEPENDS ${stem}.proto cmake/light_enums.cmake
                     WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                     COMMAND ${CMAKE_COMMAND} -DPROTO=${stem}.proto -DOUT=${generated}/${stem}
                             -P cmake/light_enums.cmake)
  list(APPEND message_files ${outputs})
endforeach()

add_library(messages STATIC ${message_files} cmake/nothing.cpp)
target_include_directories(messages SYSTEM PUBLIC ${generated})
target_include_directories(messages PRIVATE src)
target_compile_options(messages PRIVATE -w)
target_link_libraries(messages PUBLIC PkgConfig::protobuf PRIVATE game_options)
# A message can be made from its name alone, so every one is linked, whether or not code mentions it.
target_link_libraries(messages INTERFACE $<TARGET_OBJECTS:messages>)
