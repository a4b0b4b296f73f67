# Two commands do all the set-up: `make run` and `make test`.
BUILD ?= build
ASANBUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE := $(wildcard data/campus.map)

.PHONY: all build deps run test test-plain test-asan bench icons clean

all: build

deps:
	@sh scripts/install-deps.sh

# A configure that failed leaves a cache but no Makefile: run it again then.
$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# The install step finishes before the build starts, also under make -j.
run: deps
	$(MAKE) build
	KELVANEDIR=$(CURDIR)/$(BUILD)/data ./$(BUILD)/kelvane $(if $(EXAMPLE),$(CURDIR)/$(BUILD)/data/campus.map)

test: deps
	$(MAKE) test-plain
	$(MAKE) test-asan

test-plain: build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy ctest --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASANBUILD) -DCMAKE_BUILD_TYPE=Debug -DKELVANE_SANITIZE=ON >/dev/null
	cmake --build $(ASANBUILD) -j $(JOBS)
	cd $(ASANBUILD) && SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	KELVANEDIR=$(CURDIR)/$(BUILD)/data ./$(BUILD)/kelvane-bench

icons: build
	KELVANEDIR=$(CURDIR)/$(BUILD)/data ./$(BUILD)/kelvane-icons $(BUILD)/icons.bmp

clean:
	rm -rf $(BUILD) $(ASANBUILD)
