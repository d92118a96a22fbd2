# Small sources compile in batches: a batch is one compiler run over a few neighbouring files of a folder, which then
# reads the headers they share, and makes the code of the templates and inline functions they share, once instead of
# once a file. A file joins the batch before it while the batch stays within batch_bytes of source; a larger file
# compiles alone. An edit recompiles the whole batch of the edited file, so batches stay small. In the checked game,
# with batches of 12 KB, code that another of its objects also held was 57 % of all its objects' code.

# The checked build only: the optimised programs, whose speed is measured, keep the code they had.
option(VELMORA_BATCHES "Compile small sources in batches" ${VELMORA_DEV})
set(batch_bytes 48000)
# The engine is optimised in the checked build too, where making the machine code is most of a compile: a larger batch
# saves it less, and an edit to one of its sources waits for the whole batch.
set(engine_batch_bytes 24000)

# Files that cannot share a batch: each defines a name of its own (in an unnamed namespace, static or a constant) that
# a neighbour in its folder defines too, or one that hides a name of a header for the files after it. A file that
# defines a macro compiles alone as well, and one with a using-directive or using-declaration of its own ends its
# batch, so that neither reaches into another file.
set(compiled_alone
    src/app/backhome/golden_tile_flights.cpp
    src/debug/push_pack_log.cpp
    src/debug/tile_debug_tools.cpp
    src/economy/items/item_model.cpp
    src/economy/rewards/common_get_reward_controller.cpp
    src/engine/render/gpu/gpu_solid_programs.cpp
    src/game/tile/progress/skin_data_model.cpp
    src/game/tile/screens/offers/prop_offers.cpp
    src/home/chooser/ui_choose_room_controller.cpp
    src/home/decoration/ui_item_group.cpp
    src/home/decoration/ui_item_group_purchase.cpp
    src/liveops/airshiprace/airship_windows.cpp
    src/liveops/battle_pass/pass_inlet.cpp
    src/liveops/battle_pass/pass_windows.cpp
    src/liveops/daily/challenge/daily_challenge_manager.cpp
    src/liveops/daily/videos/daily_rv_views.cpp
    src/liveops/dungeon/register.cpp
    src/liveops/levelrush/level_rush_windows.cpp
    src/liveops/levelrush/register.cpp
    src/liveops/rank/rank_windows.cpp
    src/liveops/sandytreasure/sand_windows.cpp
    src/liveops/threegiftpack/three_gift_windows.cpp
    src/modes/screw/activities/weekly/weekly_views.cpp
    src/modes/screw/screens/shop/screw_shop_model.cpp
    src/modes/triplematch/activities/battle_pass/bp_entrance.cpp
    src/modes/triplematch/activities/battle_pass/bp_main_window.cpp
    src/modes/triplematch/activities/battle_pass/bp_model.cpp
    src/modes/triplematch/activities/battle_pass/bp_reward_cell.cpp
    src/modes/triplematch/activities/framework/activity_registry.cpp
    src/modes/triplematch/activities/framework/custom_proxy.cpp
    src/modes/triplematch/meta/weekly/weekly_views.cpp
    src/modes/triplematch/meta/weekly/weekly_windows.cpp
    src/modes/triplematch/screens/level/revive_windows.cpp
    src/platform/device.cpp
    src/platform/tracking/attribution_service.cpp
    src/platform/tracking/remote_config_service.cpp
    src/sdk/ads/ad_sub_system_checks.cpp
    src/sdk/plugins/services/facebook_sdk_plugin.cpp
    src/shop/offers/piggy_bank_windows.cpp
    src/shop/offers/push_pack_manager.cpp
    src/shop/core/shop_model_catalogue.cpp
    src/ui/dialogs/notice.cpp
    tests/debug/asmr_checks_test.cpp
    tests/journeys/economy_test.cpp
    tests/journeys/first_week_rounds_test.cpp
    tests/journeys/start_up_test.cpp
    tests/liveops/contests/rank_test.cpp
    tests/liveops/contests/trophy_test.cpp
    tests/liveops/golfvs/golf_manager_test.cpp
    tests/liveops/offers/three_gift_test.cpp
    tests/liveops/winstreak/win_streak_rules_test.cpp
    tests/pack/sand_treasure_test.cpp
    tests/screw/sand_treasure_test.cpp
    tools/bench/debug_tools_bench.cpp
    tools/bench/physics_bench.cpp
    tools/drive/gallery/contests.cpp
    tools/drive/gallery/dungeons.cpp
    tools/drive/gallery/screw.cpp
    tools/drive/gallery/screw_contests.cpp
    tools/drive/gallery/screw_offers.cpp
    tools/drive/gallery/shop.cpp
    tools/drive/gallery/tm_gifts.cpp
    tools/drive/gallery/tm_win_streak.cpp
    tools/drive/passes.cpp
    tools/drive/screw_offers.cpp
    tools/drive/tm_lobby.cpp
    tools/pack/steps/asmr_levels.cpp
    tools/pack/steps/layouts.cpp
    tools/pack/steps/levels.cpp
    tools/pack/steps/models.cpp
    tools/pack/steps/rooms.cpp
    tools/pack/steps/round_contests.cpp
    tools/pack/steps/sand_treasure.cpp
    tools/pack/steps/screw_levels.cpp
    tools/pack/steps/tables.cpp
    tools/pack/steps/texts.cpp
)

# Folders whose files all compile alone. A journey includes the headers of each part of the game that it goes through,
# which its neighbours mostly do not: a batch of two journeys took nearly as long as the two alone, and an edit to
# either waited for both. The screw level's files take seconds each (the manager's four files 2.3 to 5.3 s): the batch
# of its obstacles and its data took 4.0 to 4.6 s, and an edit to the obstacles, 2.0 to 2.2 s alone, waited for both.
set(folders_compiled_alone tests/journeys src/modes/screw/core/level)

# Sets VARIABLE to SOURCES with the small ones replaced by batches. ROOT is the folder that the target's include path
# has, so that a batch names its files as "folder/file.cpp" and the compiler, the debug information and the tests'
# names see the same paths as for a file compiled alone. The batches live in the build folder, under NAME.
function(velmora_batched variable name root)
  if(NOT VELMORA_BATCHES)
    set(${variable} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  if(name STREQUAL "engine")
    set(batch_bytes ${engine_batch_bytes})
  endif()
  set(out ${PROJECT_BINARY_DIR}/batches/${name})
  file(MAKE_DIRECTORY ${out})
  set(batched)
  set(batch_files)

  # The folders in their first order, each with its files.
  set(folders)
  foreach(source IN LISTS ARGN)
    cmake_path(IS_PREFIX root ${source} NORMALIZE under_root)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    get_filename_component(folder ${relative} DIRECTORY)
    if(NOT under_root OR NOT source MATCHES "\\.cpp$" OR relative IN_LIST compiled_alone
       OR folder IN_LIST folders_compiled_alone)
      list(APPEND batched ${source})
      continue()
    endif()
    # A batch names its files from its own root; the name must not also be a file below another root of the include
    # path, which the compiler might search first.
    file(RELATIVE_PATH from_root ${root} ${source})
    set(ambiguous FALSE)
    foreach(other src tools tests)
      set(other ${PROJECT_SOURCE_DIR}/${other})
      if(NOT other STREQUAL root AND EXISTS ${other}/${from_root})
        set(ambiguous TRUE)
      endif()
    endforeach()
    file(STRINGS ${source} defines REGEX "^#define ")
    if(ambiguous OR defines)
      list(APPEND batched ${source})
      continue()
    endif()
    string(REPLACE "/" "." folder ${folder})
    if(NOT folder IN_LIST folders)
      list(APPEND folders ${folder})
      set(files_of_${folder})
    endif()
    list(APPEND files_of_${folder} ${source})
  endforeach()

  foreach(folder IN LISTS folders)
    set(count 0)
    set(members)
    set(bytes 0)
    list(APPEND files_of_${folder} END)
    foreach(source IN LISTS files_of_${folder})
      set(size 0)
      if(NOT source STREQUAL "END")
        file(SIZE ${source} size)
      endif()
      math(EXPR total "${bytes} + ${size}")
      if(source STREQUAL "END" OR total GREATER batch_bytes)
        # The batch so far is complete; a lone file stays as it is.
        list(LENGTH members length)
        if(length EQUAL 1)
          list(APPEND batched ${members})
        elseif(length GREATER 1)
          math(EXPR count "${count} + 1")
          set(batch_file ${out}/${folder}.${count}.cpp)
          set(text "// Made by the build: sources of one folder compiled together.\n")
          foreach(member IN LISTS members)
            file(RELATIVE_PATH relative ${root} ${member})
            string(APPEND text "#include \"${relative}\"\n")
          endforeach()
          file(WRITE ${batch_file}.new "${text}")
          file(COPY_FILE ${batch_file}.new ${batch_file} ONLY_IF_DIFFERENT)
          file(REMOVE ${batch_file}.new)
          list(APPEND batched ${batch_file})
          list(APPEND batch_files ${batch_file})
        endif()
        set(members)
        set(bytes 0)
      endif()
      if(NOT source STREQUAL "END")
        list(APPEND members ${source})
        math(EXPR bytes "${bytes} + ${size}")
        file(STRINGS ${source} usings REGEX "^using ([A-Za-z_:]+;|namespace )")
        if(usings)
          # Nothing comes after it in its batch.
          math(EXPR bytes "${batch_bytes} + 1")
        endif()
      endif()
    endforeach()
  endforeach()

  # Batches of an earlier grouping would otherwise stay behind, unused.
  file(GLOB made ${out}/*.cpp)
  foreach(file IN LISTS made)
    if(NOT file IN_LIST batch_files)
      file(REMOVE ${file})
    endif()
  endforeach()
  set(${variable} ${batched} PARENT_SCOPE)
endfunction()
