# Entry points: `make run` builds and starts the viewer, `make test` builds
# and runs every test (a normal build, one with sanitizers, a minute of fuzzing).
BUILD ?= build
SAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)

.PHONY: run test build deps test-deps unit sanitize fuzz bench clean

run: deps build
	./$(BUILD)/bodeplot

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: test-deps
	$(MAKE) --no-print-directory unit sanitize fuzz

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBODEPLOT_SANITIZE=ON -DBODEPLOT_BENCH=OFF >/dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^e2e\.'

# libFuzzer (clang 14): the data file reader for 45 s, then the whole plot
# from a data file of any bytes for 30 s (tests/fuzz/Makefile).
fuzz:
	$(MAKE) --no-print-directory -C tests/fuzz run OUT=$(abspath $(FUZZ_BUILD))

bench: build
	./$(BUILD)/bench/bodeplot_bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
