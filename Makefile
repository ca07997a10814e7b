# The two commands: `make run` opens the capture, `make test` runs every test twice (plain build,
# then AddressSanitizer + UndefinedBehaviorSanitizer) and then the Windows leg (the cross build's
# suites under wine). Both install what is missing first. `make windows`
# cross-builds build-win/ (`make windows32`: build-win32/, for 32-bit Windows) and makes its
# packages in dist/ there: the distribution folder, its zip and its installer,
# signed with `make windows SIGN_PFX=FILE SIGN_PASS=...` (the password reaches the signing tool
# through the environment and its standard input, never a command line), unsigned by default.
JOBS ?= $(shell nproc)
BUILD := build
ASAN := build-asan
WIN := build-win
WIN_X86 := build-win32

.PHONY: run screenshot deb test deps deps-run programs build build-asan windows windows32 fuzz bench clean

deps:
	@bash scripts/install-deps.sh

# make run needs neither the tests' tools nor the Windows cross build.
deps-run:
	@bash scripts/install-deps.sh run

# Our own builds treat warnings as errors. A changed Makefile configures again, so that a build
# folder made before a change of these options takes it.
$(BUILD)/build.ninja: Makefile
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOTACOES_WERROR=ON
	touch $@

$(ASAN)/build.ninja: Makefile
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOTACOES_SANITIZE=ON -DCOTACOES_WERROR=ON
	touch $@

# The Windows cross build (mingw-w64, POSIX threads); its tests run under wine. The module's
# icons and clip are made by the Linux build's tools, which run on this machine; so are the
# programs that drive pos-host.exe under wine in its tests, and the cdstool that reads its files.
$(WIN)/build.ninja: Makefile $(BUILD)/build.ninja
	cmake -S . -B $(WIN) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOTACOES_WERROR=ON -DCOT_HOST_BUILD=$(abspath $(BUILD))
	touch $@

# The same for 32-bit Windows (i686, POSIX threads): its suites run under 32-bit wine (wine32),
# in a prefix of their own, with `cd build-win32 && ctest`; not yet in make test, where two of
# them still fail (docs/windows.md, 32-bit Windows).
$(WIN_X86)/build.ninja: Makefile $(BUILD)/build.ninja
	cmake -S . -B $(WIN_X86) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOTACOES_WERROR=ON -DCOT_HOST_BUILD=$(abspath $(BUILD))
	touch $@

# What the Windows builds take from the Linux one.
HOST_TOOLS := IconTool AviTool cdstool e2e_wine_pos_host e2e_wine_pos_host_x11 reliability_kill_wine \
  packaging_wine

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# What make run runs, and nothing of the tests: pos-host (which brings the module), cdstool.
programs: deps-run $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target pos-host cdstool

build-asan: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

windows: deps $(WIN)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(HOST_TOOLS)
	cmake --build $(WIN) -j $(JOBS)
	bash scripts/package-windows.sh $(WIN) $(WIN)/dist

windows32: deps $(WIN_X86)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(HOST_TOOLS)
	cmake --build $(WIN_X86) -j $(JOBS)
	bash scripts/package-windows.sh $(WIN_X86) $(WIN_X86)/dist

# The sample store is Brazilian: its numbers and dates are shown in pt_BR.UTF-8 (which deps
# generates) unless ARGS names a locale of its own.
RUN_LOCALE = $(if $(findstring --locale,$(ARGS)),,--locale pt_BR.UTF-8)

# Without a display and without ARGS nobody could see or type into the window: the sample capture
# then runs headless, typed by a script, and leaves pictures of the window in RUN_SNAPSHOTS.
RUN_SNAPSHOTS = $(BUILD)/run-snapshots
RUN_KEYS = 12,5{Enter}6,25{Enter}{snap}0,75{Enter}{snap}{Enter}

run: programs
ifneq ($(strip $(ARGS)),)
	$(BUILD)/bin/pos-host $(RUN_LOCALE) $(ARGS)
else
	@if [ -n "$$DISPLAY" ]; then \
	  $(BUILD)/bin/pos-host --locale pt_BR.UTF-8; \
	else \
	  echo "make run: no display (DISPLAY is empty): the sample capture runs headless, typed by a script"; \
	  rm -rf "$(RUN_SNAPSHOTS)"; \
	  $(BUILD)/bin/pos-host --locale pt_BR.UTF-8 --headless --snapshots "$(RUN_SNAPSHOTS)" \
	    --keys '$(RUN_KEYS)' && \
	  echo "make run: pictures of the window in $(RUN_SNAPSHOTS)/; to see the real window, run" \
	    "make run where DISPLAY names an X display"; \
	fi
endif

# The README's picture, made again from the current build: the first rate accepted, the second being
# typed. Its date is the day it is made; the locale is fixed, so the separators are not.
SCREENSHOT_KEYS = 12,5{Enter}6,25{snap}{Esc}
screenshot: programs
	@rm -rf "$(BUILD)/screenshot"
	-@$(BUILD)/bin/pos-host --locale pt_BR.UTF-8 --headless --snapshots "$(BUILD)/screenshot" \
	  --keys '$(SCREENSHOT_KEYS)' > /dev/null
	cp "$(BUILD)/screenshot/snap-001-1-frmOutrasMoedas.png" docs/screenshot.png

# A Debian package of what runs, for a Linux terminal: build/deb/cotacoes_VERSION_ARCH.deb.
deb: deps programs
	bash scripts/make-deb.sh $(BUILD) $(BUILD)/deb

test: build build-asan windows
	cd $(BUILD) && ctest --output-on-failure -LE long -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -LE long -j $(JOBS)
	cd $(WIN) && ctest --output-on-failure -LE long -j $(JOBS)

fuzz: deps
	bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD) $(ASAN) $(WIN) $(WIN_X86) build-fuzz
