# The two commands of the README:
#   make test   install what the build needs, build, run every test
#   make run    the client on the demo data tree (tools/demodata writes it into the build)
# CI=true builds with AddressSanitizer and UndefinedBehaviorSanitizer in build-ci/.

CI ?= false
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

ifeq ($(CI),true)
BUILD_DIR ?= build-ci
# -O1 -g1 keeps the instrumented build quick on small CI machines; backtraces keep lines.
CMAKE_FLAGS += -DCLIENT_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
else
BUILD_DIR ?= build
endif

.PHONY: test run deps configure build bench fuzz clean

test: deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	$(BUILD_DIR)/tools/demodata/cli/demodata $(BUILD_DIR)/demodata
	$(BUILD_DIR)/client/client --data $(BUILD_DIR)/demodata

deps:
	tools/install-deps

configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Benchmarks in an optimised build without sanitizers.
bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIENT_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	for b in build-bench/bench/bench_*; do $$b; done

# Fuzz targets linked with libFuzzer (clang); run one with build-fuzz/fuzz/fuzz_<name> <corpus>.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCLIENT_FUZZ=ON -DCLIENT_SANITIZE=ON \
		-DCLIENT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)

clean:
	rm -rf build build-ci build-bench build-fuzz
