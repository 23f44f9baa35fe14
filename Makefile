# The two commands of the README:
#   make test   install what the build needs, build, run every test
#   make run    the client on the demo data tree (tools/demodata writes it into the build),
#               with the development server's login role on loopback beside it;
#               SCENARIO=<file> has its zone role play a scenario script (DevScenario.h);
#               a bare name plays tools/devserver/scenarios/<name>.txt (SCENARIO=tutorial)
#
# There is one test configuration: `make test` builds with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-ci/, and .ci/run runs exactly `make test`, so a green
# CI proves the newcomer's command. `make run` and `make bench` keep optimised builds of
# their own without tests.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

TEST_DIR := build-ci
# -O1 -g1 keeps the instrumented build quick on small CI machines; backtraces keep lines.
# The test programs' own code is compiled at -O0 with AddressSanitizer's heap checks only
# (cmake/ClientBuild.cmake): it builds about twice as fast as with every check, and the
# code under test keeps -O1 and its checks. It carries no debug information (-g0, a
# tenth of its compile time): a failed check names its file and line itself, and a
# sanitizer's report keeps the lines of the code under test. The compiler collects its
# garbage less often there (once its heap grew 400 %, not 100 %): 8 % of those units'
# time, for 5 % more memory.
TEST_CODE_FLAGS := -O0 -g0 -fno-sanitize=undefined -fno-sanitize-address-use-after-scope \
	--param=ggc-min-expand=400
# The libraries leave out the undefined-behaviour checks of every memory access that
# AddressSanitizer or the machine already stops (cmake/ClientBuild.cmake says which).
TEST_FLAGS := -DCLIENT_SANITIZE=ON -DCLIENT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
	-DCLIENT_TEST_CODE_FLAGS="$(TEST_CODE_FLAGS)" -DCLIENT_SANITIZE_OMIT=null,alignment,pointer-overflow

RUN_DIR := build
RUN_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TESTS=OFF -DCLIENT_BENCH=OFF

BENCH_DIR := build-bench
BENCH_FLAGS := -DCMAKE_BUILD_TYPE=Release -DCLIENT_TESTS=OFF

.PHONY: test build-test run build-run deps bench fuzz build-fuzz clean

# The other configurations' compilers over the sources where they have broken before
# (.ci/check-configs), every test, then the ten slowest (tools/run-tests).
test: build-test
	.ci/check-configs $(TEST_DIR) $(JOBS)
	tools/run-tests $(TEST_DIR) $(JOBS)

build-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja $(TEST_FLAGS)
	cmake --build $(TEST_DIR) -j $(JOBS)

# The demo data is written again only when the generator was built after it was written
# (the stamp file), so a start costs no rewriting of an unchanged tree.
DEMO_DIR := $(RUN_DIR)/demodata
DEMO_STAMP := $(DEMO_DIR)/.written-by-demodata

run: build-run
	@if [ ! -f $(DEMO_STAMP) ] || [ $(RUN_DIR)/tools/demodata/cli/demodata -nt $(DEMO_STAMP) ]; then \
		echo "writing the demo data into $(DEMO_DIR)"; \
		rm -f $(DEMO_STAMP); \
		$(RUN_DIR)/tools/demodata/cli/demodata $(DEMO_DIR) && touch $(DEMO_STAMP); \
	fi
	SCENARIO="$(SCENARIO)" tools/run-client $(RUN_DIR) $(DEMO_DIR) $(ARGS)

# The build folder is configured once; ninja configures it again when a build file changes.
build-run: deps
	@[ -f $(RUN_DIR)/build.ninja ] || cmake -S . -B $(RUN_DIR) -G Ninja $(RUN_FLAGS)
	cmake --build $(RUN_DIR) -j $(JOBS) --target client demodata devserver chatpeer

deps:
	tools/install-deps

# Benchmarks in an optimised build without sanitizers; every program runs, with the sound
# back ends silent and a private temporary folder that must be empty again after it.
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja $(BENCH_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS)
	set -e; tmp=$$(mktemp -d); trap 'rm -rf $$tmp' EXIT; for b in $$(find $(BENCH_DIR)/bench -type f -name 'bench_*' -perm -u+x | sort); do \
		echo "== $$b"; TMPDIR=$$tmp ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy $$b; \
		if [ -n "$$(ls -A $$tmp)" ]; then echo "$$b left files behind:"; ls -A $$tmp; exit 1; fi; \
	done

# Fuzz targets linked with libFuzzer (clang), then every target run FUZZ_SECONDS over its
# seeds, FUZZ_JOBS at once (tools/fuzz-run; findings kept in build-fuzz/fuzz-findings/).
# Run one alone with build-fuzz/fuzz/fuzz_<name> <scratch folder> fuzz/corpus/<name>.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)

fuzz: build-fuzz
	tools/fuzz-run -b build-fuzz -t $(FUZZ_SECONDS) -j $(FUZZ_JOBS)

build-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCLIENT_FUZZ=ON -DCLIENT_SANITIZE=ON \
		-DCLIENT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

clean:
	rm -rf $(TEST_DIR) $(RUN_DIR) $(BENCH_DIR) build-fuzz
