# Two commands do all the set-up: `make run` and `make test`.
BUILD ?= build
ASANBUILD ?= build-asan
FUZZBUILD ?= build-fuzz
FUZZTIME ?= 60
# More libFuzzer options for make fuzz, e.g. FUZZFLAGS=-timeout=2.
FUZZFLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE := $(wildcard data/campus.map)
# make install PREFIX=... DESTDIR=...; make uninstall takes the same two.
PREFIX ?= /usr/local
# sdl12-compat (SDL 1.2 on SDL 2), installed by the deps step beside the classic library.
COMPATDIR ?= $(firstword $(wildcard /usr/lib/*/sdl12-compat))

.PHONY: all build deps run test test-plain test-asan test-compat storm bench icons clean install uninstall package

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
	$(MAKE) test-compat

test-plain: build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy ctest --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASANBUILD) -DCMAKE_BUILD_TYPE=Debug -DKELVANE_SANITIZE=ON >/dev/null
	cmake --build $(ASANBUILD) -j $(JOBS)
	cd $(ASANBUILD) && SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The plain build once more, with SDL 1.2 taken from sdl12-compat.
test-compat: build
	@test -n "$(COMPATDIR)" || { echo "sdl12-compat is not installed: run make deps"; exit 1; }
	@LD_LIBRARY_PATH=$(COMPATDIR) ldd $(BUILD)/kelvane | grep -q "$(COMPATDIR)/libSDL-1.2" || { echo "$(BUILD)/kelvane does not load SDL from $(COMPATDIR)"; exit 1; }
	cd $(BUILD) && LD_LIBRARY_PATH=$(COMPATDIR)$${LD_LIBRARY_PATH:+:$$LD_LIBRARY_PATH} SDL_VIDEODRIVER=dummy ctest --output-on-failure -j $(JOBS)

install:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

uninstall:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	DESTDIR=$(DESTDIR) cmake -P $(BUILD)/uninstall.cmake

# $(BUILD)/kelvane_<version>_<arch>.deb
package: build
	cd $(BUILD) && cpack

# A long storm of random input with a seed from the clock; the seed is in
# the report of a finding, so that the run can be repeated.
STORMTIME ?= 600
storm: build
	@seed=$$(date +%s); echo "storm seed $$seed, $(STORMTIME) seconds"; \
	  KELVANEDIR=$(CURDIR)/$(BUILD)/data ./$(BUILD)/kelvane-storm -s $$seed -t $(STORMTIME) $(STORMFILE)

bench: build
	KELVANEDIR=$(CURDIR)/$(BUILD)/data ./$(BUILD)/kelvane-bench

icons: build
	KELVANEDIR=$(CURDIR)/$(BUILD)/data ./$(BUILD)/kelvane-icons $(BUILD)/icons.bmp

clean:
	rm -rf $(BUILD) $(ASANBUILD)

# The libFuzzer targets under ASan and UBSan, built with clang, each run for
# FUZZTIME seconds on the seed corpus and what it found before. A finding
# stops make and leaves its input in $(FUZZBUILD)/.
.PHONY: fuzz
FUZZERS := mapfile deffile inventory statusfile
fuzz: deps
	test -f $(FUZZBUILD)/Makefile || CXX=clang++ cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_FUZZ=ON >/dev/null
	cmake --build $(FUZZBUILD) -j $(JOBS) --target $(addprefix kelvane-fuzz-,$(FUZZERS))
	for f in $(FUZZERS); do \
	  mkdir -p $(FUZZBUILD)/corpus-$$f && \
	  UBSAN_OPTIONS=print_stacktrace=1 ./$(FUZZBUILD)/kelvane-fuzz-$$f -max_total_time=$(FUZZTIME) \
	    -artifact_prefix=$(FUZZBUILD)/$$f- -print_final_stats=1 $(FUZZFLAGS) $(FUZZBUILD)/corpus-$$f tests/corpus/$$f || exit 1; \
	done
