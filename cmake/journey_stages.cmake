# Read by ctest once the tests are discovered. A journey too long for one test goes on in a later one, from the data
# folder that the earlier one keeps (tests/journeys/stages.h): ctest runs the earlier first, brings it along when only
# the later is asked for, and leaves the later out when the earlier has failed.
#   journey_stage(EARLIER LATER [NETWORK...]): both as SUITE.TEST, each a test for both networks unless the networks of
#   the later are named.
function(journey_stage earlier later)
  set(networks WithTheServer Offline)
  if(ARGN)
    set(networks ${ARGN})
  endif()
  foreach(network ${networks})
    set(param "${network}  # GetParam() = ${network}")
    set_tests_properties("journeys/${earlier}/${param}" PROPERTIES FIXTURES_SETUP "${earlier}/${network}")
    set_tests_properties("journeys/${later}/${param}" PROPERTIES FIXTURES_REQUIRED "${earlier}/${network}")
  endforeach()
endfunction()

journey_stage(FirstWeek.FromTheTermsThroughEveryGameAndActivity FirstWeekTiles.TheActivitiesOfLaterLevels)
journey_stage(FirstWeek.FromTheTermsThroughEveryGameAndActivity FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays)
journey_stage(FirstWeekTiles.TheActivitiesOfLaterLevels FirstWeekLate.TheSandTreasureAndTheGolfDuelOfTheNextWeek)
journey_stage(FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays FirstWeek3D.TheWinStreakAndThePassesTimeOfRewards)
journey_stage(FirstWeekLate.TheSandTreasureAndTheGolfDuelOfTheNextWeek FirstWeekEnds.TheCollectionRoomAndTheAirshipRace)
journey_stage(FirstWeekEnds.TheCollectionRoomAndTheAirshipRace FirstWeekRounds.TheAirshipRacesLaterRoundsAndTheFlowerDungeonsEnd)
journey_stage(FirstWeekEnds.TheCollectionRoomAndTheAirshipRace FirstWeekRoom.TheCollectionRoomsChestsAndItsTimeOfRewards)
journey_stage(FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays FirstWeek3DPass.TheGoldPassToItsLastLevelAndALoopReward)
journey_stage(FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays FirstWeekScrew.ThePassesFirstChestAndAPrizeOfTheNextRace
               WithTheServer)
journey_stage(FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays FirstWeekCare.TheFriendsUpToTheOneThatWaitsForTileLevels
               WithTheServer)
journey_stage(FirstWeekEnds.TheCollectionRoomAndTheAirshipRace LateMonkey.PlaysTheTilesAndTheCareOnFromTheFirstWeeksEnd)
journey_stage(FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays LateMonkey.PlaysTheScrewsAndThe3DOnFromTheirLaterDays)
journey_stage(FirstWeekModes.TheScrewAnd3DActivitiesOfLaterDays
              MonthsAway.TheGreetingsOfThe3DLobbyComeOneAtATimeEachOnceInTheOrderOfItsChecks WithTheServer)
