# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing.
BUILD ?= build
SANITIZED ?= build-sanitized
JOBS ?= $(shell nproc)
SCREEN := -screen 0 1280x1024x24

.PHONY: build run test deb bench screenshot clean

build:
	./scripts/install-deps.sh build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run:
	./scripts/install-deps.sh build run
	$(MAKE) --no-print-directory build
	./$(BUILD)/tidyFetchDesk

test:
	./scripts/install-deps.sh build run test
	$(MAKE) --no-print-directory build
	cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DTFD_SANITIZE=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	xvfb-run -a -s "$(SCREEN)" ./scripts/run-tests.sh $(BUILD) $(SANITIZED)

deb: build
	./scripts/install-deps.sh test
	cd $(BUILD) && cpack -G DEB

bench: build
	./scripts/install-deps.sh run test bench
	xvfb-run -a -s "$(SCREEN)" ./bench/run.sh $(BUILD)

screenshot: build
	./scripts/install-deps.sh screenshot
	./scripts/screenshot.sh $(BUILD)/tidyFetchDesk docs/screenshot.png

clean:
	rm -rf $(BUILD) $(SANITIZED)
