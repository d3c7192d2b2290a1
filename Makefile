# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing.
# TOOLKIT=gtk3 builds the same program for GTK 3 into build-gtk3/; without it the program is
# built for GTK 2 into build/, or for GTK 3 where the package sources have no GTK 2 any more.
ifeq ($(origin TOOLKIT),undefined)
# Asked once, on first use, so the note about a missing GTK 2 comes once.
TOOLKIT = $(eval TOOLKIT := $(shell ./scripts/toolkit.sh))$(TOOLKIT)
endif
BUILD ?= $(if $(filter gtk3,$(TOOLKIT)),build-gtk3,build)
JOBS ?= $(shell nproc)
SCREEN := -screen 0 1280x1024x24
# make test covers every toolkit the machine can build for.
TOOLKITS = $(if $(filter gtk2,$(TOOLKIT)),gtk2 gtk3,gtk3)
build_of = $(if $(filter gtk3,$(1)),build-gtk3,build)
sanitized_of = $(call build_of,$(1))-sanitized
shot_of = docs/screenshot$(if $(filter gtk3,$(1)),-gtk3).png

.PHONY: build run test deb bench screenshot clean

build:
	./scripts/install-deps.sh build $(TOOLKIT)
	cmake -S . -B $(BUILD) -DTFD_TOOLKIT=$(TOOLKIT) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run:
	./scripts/install-deps.sh build $(TOOLKIT) run
	$(MAKE) --no-print-directory build TOOLKIT=$(TOOLKIT) BUILD=$(BUILD)
	./$(BUILD)/tidyFetchDesk

test:
	./scripts/install-deps.sh build run test $(TOOLKITS) $(addprefix test-,$(TOOLKITS))
	$(foreach toolkit,$(TOOLKITS),$(MAKE) --no-print-directory build TOOLKIT=$(toolkit) \
	    BUILD=$(call build_of,$(toolkit)) &&) true
	$(foreach toolkit,$(TOOLKITS),cmake -S . -B $(call sanitized_of,$(toolkit)) \
	    -DTFD_TOOLKIT=$(toolkit) -DCMAKE_BUILD_TYPE=Debug -DTFD_SANITIZE=ON && \
	    cmake --build $(call sanitized_of,$(toolkit)) -j $(JOBS) &&) true
	xvfb-run -a -s "$(SCREEN)" ./scripts/run-tests.sh \
	    $(foreach toolkit,$(TOOLKITS),$(call build_of,$(toolkit)) $(call sanitized_of,$(toolkit)))

deb: build
	./scripts/install-deps.sh test
	cd $(BUILD) && cpack -G DEB

bench: build
	./scripts/install-deps.sh run test test-$(TOOLKIT) bench
	xvfb-run -a -s "$(SCREEN)" ./bench/run.sh $(BUILD)

screenshot:
	./scripts/install-deps.sh screenshot
	$(foreach toolkit,$(TOOLKITS),$(MAKE) --no-print-directory build TOOLKIT=$(toolkit) \
	    BUILD=$(call build_of,$(toolkit)) &&) true
	$(foreach toolkit,$(TOOLKITS),./scripts/screenshot.sh $(call build_of,$(toolkit))/tidyFetchDesk \
	    $(call shot_of,$(toolkit)) &&) true
	./scripts/screenshot-wayland.sh $(call build_of,gtk3)/tidyFetchDesk docs/screenshot-wayland.png

clean:
	rm -rf build build-sanitized build-gtk3 build-gtk3-sanitized
