# The entry points of the README. Every target installs what it needs first.
.PHONY: setup release run test test-release test-asan bench screenshot package clean

JOBS ?= $(shell nproc)
BENCH_DIR ?= /dev/shm

setup:
	./scripts/setup.sh

build/release/build.ninja: | setup
	cmake --preset release
build/asan/build.ninja: | setup
	cmake --preset asan

release: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS)

run: release
	./build/release/window/quorlen

test: test-release test-asan

test-release: release
	ctest --preset release -j $(JOBS)

test-asan: setup build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: release
	BENCH_DIR=$(BENCH_DIR) ./build/release/bench/engine_bench
	@if [ -x build/release/bench/window_bench ]; then \
	  BENCH_DIR=$(BENCH_DIR) QT_QPA_PLATFORM=offscreen ./build/release/bench/window_bench; fi

# Peak memory of a run of 10^6 lines beside one of 10^9, both into /dev/null.
soak: release
	./build/release/bench/soak 1000 2
	./build/release/bench/soak 1000 3

screenshot: release
	./scripts/screenshot.sh build/release/window/quorlen docs/screenshot.png

package: release
	cd build/release && cpack

clean:
	rm -rf build
