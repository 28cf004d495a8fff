# Registers a GoogleTest executable with ctest. Natively each test is a ctest
# test of its own. In WebAssembly the executable runs once in node (one start
# of node per executable rather than per test), without the tests that
# cannot apply there. The one list of those, each with its reason:
set(QUORLEN_WASM_EXCLUDED
  # A second thread that the test waits on (a job awaiting its turn, a
  # pipe's reader, the writer run on a thread to bound its time, a fault
  # met on a helper): the build has no threads, so the wait never ends. The
  # writer's own jobs fall back to the caller's thread and are tested.
  "JobControlTest.AStopEndsTakingAndTheWriterEndsEveryTurnAfterIt"
  "JobControlTest.TheFirstFailureWinsAndWakesEveryWaitingJob"
  "SequenceWriterTest.AFaultInAnyJobEndsEveryJobOnceAndKeepsWholeLines"
  "SequenceWriterPipeTest.*"
  # Linux's pipes, page by page: node's are not pipes of pages.
  "PipeSlotsTest.*"
  # The system's file-size limit (setrlimit) and its pipes' sizes (fcntl):
  # the file system of a WebAssembly program in node has neither.
  "SequenceWriterTest.AFailedWriteKeepsEveryWholeLineThatReachedTheFile"
  "SequenceWriterTest.APipeThatFailsMidLineIsSaidToHoldPartOfOne"
)

function(quorlen_unit_tests target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
    list(JOIN QUORLEN_WASM_EXCLUDED ":" excluded)
    # The suites read and write the machine's files from node. Linked at
    # -O1: -O3's whole-module passes took minutes for the large suites and
    # gain nothing a test needs (the code under test is optimised already).
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -O1)
    add_test(NAME ${target} COMMAND ${target} --gtest_filter=-${excluded} --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
