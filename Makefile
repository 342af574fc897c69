# Entry points: `make run` builds and starts the viewer, `make test` builds
# and runs every test (a normal build, one with sanitizers, close to two
# minutes of fuzzing).
# `make web` builds the web page into $(WEB_BUILD) (index.html with its
# files, and bodeplot.html, the page in one file).
# `make install` installs under PREFIX (staged under DESTDIR when given),
# `make deb` builds a Debian package in $(BUILD). CMAKE_ARGS go to the
# configuring of the normal build (for example -DBODEPLOT_WINDOW=OFF).
BUILD ?= build
SAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
CMAKE_ARGS ?=

.PHONY: run test build deps test-deps package-deps web-deps web unit sanitize fuzz bench install deb clean

run: deps build
	$(abspath $(BUILD))/bodeplot

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

package-deps:
	@scripts/install-deps.sh --package

web-deps:
	@scripts/install-deps.sh --web

# The page's build tree lies in $(WEB_BUILD)/cmake, the page beside it.
web: web-deps
	emcmake cmake -S web -B $(WEB_BUILD)/cmake -G Ninja -DBODEPLOT_PAGE_DIR=$(abspath $(WEB_BUILD)) >/dev/null
	cmake --build $(WEB_BUILD)/cmake -j $(JOBS)

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: test-deps
	$(MAKE) --no-print-directory unit sanitize fuzz

unit: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

sanitize:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBODEPLOT_SANITIZE=ON -DBODEPLOT_BENCH=OFF >/dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -E '^(e2e|web)\.'

# libFuzzer (clang 14): the data file reader for 45 s, the whole plot from a
# data file of any bytes for 30 s, the terminal's bytes and the prompt's
# keys for 15 s each, then each reader of another format for 5 s
# (tests/fuzz/Makefile).
fuzz:
	$(MAKE) --no-print-directory -C tests/fuzz run OUT=$(abspath $(FUZZ_BUILD))

bench: build
	./$(BUILD)/bench/bodeplot_bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The package links the system's C++ runtime, libpng and zlib shared, as a
# distribution's packages do, whatever the build was configured with before.
deb: package-deps
	$(MAKE) --no-print-directory build CMAKE_ARGS="$(CMAKE_ARGS) -DBODEPLOT_STATIC_RUNTIME=OFF"
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
