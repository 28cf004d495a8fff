# Registers a GoogleTest executable with ctest. Natively each test is a ctest
# test of its own. In WebAssembly the executable runs once in node (one start
# of node per executable rather than per test), without the tests that
# cannot apply there; the one list of those, each with its reason:
#
#   what                                     why it cannot run in wasm32
set(QUORLEN_WASM_EXCLUDED
  # Helper jobs and a reader on a thread of their own: the build is
  # single-threaded (no pthreads), so a second thread cannot start.
  "SequenceWriter*Jobs*"
  "SequenceWriterPipe.*"
)

function(quorlen_unit_tests target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Emscripten")
    list(JOIN QUORLEN_WASM_EXCLUDED ":" excluded)
    add_test(NAME ${target} COMMAND ${target} --gtest_filter=-${excluded} --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
