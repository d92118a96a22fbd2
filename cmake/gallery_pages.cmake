# Read by ctest once the tests are discovered, with gallery_program, gallery_folder, gallery_cmake, gallery_discovery
# (the module that discovers tests) and gallery_page_suites set. The pages of the gallery
# that every window has (Gallery/Window.*) and the tests of the page suites, all left out of the program's own
# discovery, run in batches: each batch is one process that starts the game once for the pages that share a setting
# and a screen and forks a process for each page (tests/gallery/pages.h). Each page is still a test of its own, under
# the name that discovery gives it: it reads the result that its batch wrote, and brings its batch, or the batches of
# its list, along when it is asked for alone.
#
# A window's pages are batched 32 at a time. The page suites' tests are listed by the screen that their names show, if
# any, and each list is run by a batch for each start that their pages may have, a language and a setting, which checks
# the tests whose first page has its start (VELMORA_PAGE_START): a start of the game or two each, where one batch would
# start it anew at each change, and a game started anew in a process does not always open what the first did. A test
# whose page starts otherwise gets no result and fails: its language goes in the list below.

set(pages_per_batch 32)
set(page_starts "")
foreach(locale IN ITEMS en de ja)
  foreach(setting IN ITEMS Unstarted Interface Lobby)
    list(APPEND page_starts "${locale}/${setting}")
  endforeach()
endforeach()
set(page_suites_filter "Gallery/Window.*")
foreach(suite IN LISTS gallery_page_suites)
  string(APPEND page_suites_filter ":Gallery/${suite}.*")
endforeach()
set(listing "${gallery_folder}/gallery-pages[tests].cmake")
set(results "${gallery_folder}/gallery-pages")

if(EXISTS "${gallery_program}" AND (NOT EXISTS "${listing}" OR NOT "${listing}" IS_NEWER_THAN "${gallery_program}" OR
                                     NOT "${listing}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"))
  include("${gallery_discovery}")
  set(discovered "${gallery_folder}/gallery-pages[discovered].cmake")
  gtest_discover_tests_impl(
    TEST_EXECUTABLE "${gallery_program}" TEST_WORKING_DIR "${gallery_folder}" TEST_PREFIX "gallery/"
    TEST_FILTER "${page_suites_filter}" TEST_LIST pages CTEST_FILE "${discovered}" TEST_DISCOVERY_TIMEOUT 60)

  # Each discovered page is asked for as --gtest_filter=SUITE.TEST/INDEX: the same filter names its result, and its
  # batch, by the test and by the index.
  file(STRINGS "${discovered}" lines)
  set(script "")
  set(batches "")
  set(groups "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^add_test\\((.*\\]=+\\]) +[^ ]+ +(\\[=+\\[)?--gtest_filter=([^ ]+)/([0-9]+)(\\]=+\\])? ")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(test "${CMAKE_MATCH_3}")
    set(index "${CMAKE_MATCH_4}")
    if(test MATCHES "^Gallery/Window\\.")
      math(EXPR batch "${index} / ${pages_per_batch}")
      set(fixture "${test}/${batch}")
      if(NOT fixture IN_LIST batches)
        list(APPEND batches "${fixture}")
      endif()
      string(MAKE_C_IDENTIFIER "${fixture}" key)
      list(APPEND "filter_${key}" "${test}/${index}")
    else()
      if(name MATCHES "\\(([0-9]+), ([0-9]+)\\)")
        set(group "${CMAKE_MATCH_1}x${CMAKE_MATCH_2}")
      else()
        set(group "Others")
      endif()
      if(NOT group IN_LIST groups)
        list(APPEND groups "${group}")
      endif()
      list(APPEND "checks_${group}" "${test}/${index}")
      set(fixture "")
      foreach(start IN LISTS page_starts)
        list(APPEND fixture "${group}/${start}")
      endforeach()
    endif()
    string(APPEND script "add_test(${name} \"${gallery_cmake}\" -E cat \"${results}/${test}/${index}.txt\")\n")
    string(APPEND script "set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED \"${fixture}\" "
                         "PASS_REGULAR_EXPRESSION \"^passed\" SKIP_REGULAR_EXPRESSION \"^skipped\")\n")
  endforeach()

  # A batch passes once it has run all its pages, whatever their results; a crash or a sanitizer's report of its own
  # fails it, and with it every page that it leaves without a result. A batch takes ten to forty seconds: its cost lets
  # ctest start it among the first even before it has timed it.
  foreach(fixture IN LISTS batches)
    string(MAKE_C_IDENTIFIER "${fixture}" key)
    string(REPLACE ";" ":" "filter_of_${key}" "${filter_${key}}")
    set("environment_of_${key}" "VELMORA_PAGE_RESULTS=${results}")
  endforeach()
  foreach(group IN LISTS groups)
    string(REPLACE ";" ":" checks "${checks_${group}}")
    foreach(start IN LISTS page_starts)
      set(fixture "${group}/${start}")
      list(APPEND batches "${fixture}")
      string(MAKE_C_IDENTIFIER "${fixture}" key)
      set("filter_of_${key}" "${checks}")
      set("environment_of_${key}" "VELMORA_PAGE_RESULTS=${results};VELMORA_PAGE_START=${start}")
    endforeach()
  endforeach()
  foreach(fixture IN LISTS batches)
    string(MAKE_C_IDENTIFIER "${fixture}" key)
    set(batch "gallery/Pages/${fixture}")
    string(APPEND script "add_test([=[${batch}]=] \"${gallery_program}\" \"--gtest_filter=${filter_of_${key}}\")\n")
    string(APPEND script "set_tests_properties([=[${batch}]=] PROPERTIES FIXTURES_SETUP \"${fixture}\" "
                         "COST 30 WORKING_DIRECTORY \"${gallery_folder}\" ENVIRONMENT \"${environment_of_${key}}\" "
                         "PASS_REGULAR_EXPRESSION \"\\\\[==========\\\\] [0-9]+ tests? from [0-9]+ test suites? ran\" "
                         "FAIL_REGULAR_EXPRESSION \"ERROR: [A-Za-z]+Sanitizer|runtime error:\")\n")
  endforeach()
  file(WRITE "${listing}" "${script}")
endif()

if(EXISTS "${listing}")
  include("${listing}")
endif()
