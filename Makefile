# The entry points of the README. Every target installs what it needs first.
.PHONY: setup release run test test-release test-asan test-tsan test-wasm wasm wasm-deps bench screenshot package fuzz clean web serve test-web

JOBS ?= $(shell nproc)
BENCH_DIR ?= /dev/shm

setup:
	./scripts/setup.sh

build/release/build.ninja: | setup
	cmake --preset release
build/asan/build.ninja: | setup
	cmake --preset asan
build/tsan/build.ninja: | setup
	cmake --preset tsan

release: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS)

run: release
	./build/release/window/quorlen

test: test-release test-asan test-tsan test-wasm test-web

test-release: release
	ctest --preset release -j $(JOBS)

test-asan: setup build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The threaded command line under ThreadSanitizer (engine and command line only).
test-tsan: setup build/tsan/build.ninja
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# The WebAssembly build, one for the page and its checks: the engine,
# tables/, the command line, the unit tests and the page's binding. The
# libraries they link are built first from Debian's sources (once; the
# script skips what is built).
wasm-deps: setup
	./scripts/web-dependencies.sh
build/wasm/build.ninja: | wasm-deps
	cmake --preset wasm
wasm: wasm-deps build/wasm/build.ninja
	cmake --build --preset wasm -j $(JOBS)

# The unit tests once in node, and the command line's bytes beside the
# native one's.
test-wasm: wasm build/release/build.ninja
	ctest --preset wasm -j $(JOBS)
	cmake --build --preset release -j $(JOBS) --target quorlen-cli
	tests/cli/wasm_same_bytes.sh build/release/cli/quorlen-cli build/wasm/cli/quorlen-cli.js

# The page's figures too once `make web` has built it (bench does not build it:
# that takes minutes and libraries of its own).
bench: release $(if $(wildcard build/web),web/node_modules/.package-lock.json)
	BENCH_DIR=$(BENCH_DIR) ./build/release/bench/engine_bench
	BENCH_DIR=$(BENCH_DIR) ./build/release/bench/tables_bench
	@if [ -x build/release/bench/window_bench ]; then \
	  BENCH_DIR=$(BENCH_DIR) QT_QPA_PLATFORM=offscreen ./build/release/bench/window_bench; fi
	BENCH_DIR=$(BENCH_DIR) ./bench/cli_bench.sh build/release
	@if [ -d build/web ]; then BENCH_DIR=$(BENCH_DIR) node web/bench/page_bench.js build/release; fi

# Peak memory of a run of 10^6 lines beside one of 10^9, both into /dev/null.
soak: release
	./build/release/bench/soak 1000 2
	./build/release/bench/soak 1000 3

screenshot: release
	./scripts/screenshot.sh build/release/window/quorlen docs/screenshot.png

# A minute of fuzzing each reader: the keyword file reader, then the table
# readers (CSV, TSV, .xlsx, .ods), the latter seeded with the table fixtures.
# Each grows a copy of its corpus in the build folder; the repository's
# corpus stays as it is. Both run even when the first finds a fault. An input that takes more than 10 s or 2 GB is a
# finding like a crash.
FUZZ_TIME ?= 60
fuzz: setup
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUORLEN_FUZZ=ON -DQUORLEN_BUILD_TESTS=OFF -DQUORLEN_BUILD_BENCH=OFF
	cmake --build build/fuzz --target keyword_text_fuzz table_reader_fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus build/fuzz/table_corpus build/fuzz/artifacts
	cp fuzz/corpus/* build/fuzz/corpus/
	cp tests/tables/fixtures/*.csv tests/tables/fixtures/*.tsv tests/tables/fixtures/*.xlsx \
	  tests/tables/fixtures/*.ods build/fuzz/table_corpus/
	keywords=0; ./build/fuzz/fuzz/keyword_text_fuzz -max_total_time=$(FUZZ_TIME) -print_final_stats=1 \
	  -dict=fuzz/keyword_text.dict -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus || keywords=$$?; \
	tables=0; ./build/fuzz/fuzz/table_reader_fuzz -max_total_time=$(FUZZ_TIME) -print_final_stats=1 \
	  -timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix=build/fuzz/artifacts/ build/fuzz/table_corpus \
	  || tables=$$?; \
	test $$keywords -eq 0 && test $$tables -eq 0

# The browser page in build/web, from the WebAssembly build. Any static web
# server can serve build/web.
web: wasm-deps build/wasm/build.ninja
	cmake --build --preset web -j $(JOBS)

PORT ?= 8080
serve: web
	python3 -m http.server --bind 127.0.0.1 --directory build/web $(PORT)

# The page in Debian's chromium, driven from node's test runner; the byte
# comparisons run the native quorlen-cli.
web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund
test-web: web build/release/build.ninja web/node_modules/.package-lock.json
	cmake --build build/release --target quorlen-cli -j $(JOBS)
	node --test --test-concurrency=1 web/tests/

package: release
	cd build/release && cpack

clean:
	rm -rf build
