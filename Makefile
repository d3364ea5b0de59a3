# The two entry points of a fresh machine: `make run` and `make test`.
# Each installs what is missing (Debian 12), configures, builds, then runs.

PACKAGES := g++ cmake ninja-build qt6-base-dev qt6-serialport-dev libgtest-dev \
            fonts-dejavu-core xvfb xauth
BUILD_DIR := build
TEST_DIR := build-test
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: run test deps build build-test format clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEV_BUILD_TESTS=OFF
	cmake --build $(BUILD_DIR)

build-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKEV_BUILD_TESTS=ON -DKEV_SANITIZE=ON
	cmake --build $(TEST_DIR)

# A simulated panel runs beside the program: make run SIM_ARGS="--family 09".
# With a real panel on an adapter: make run NO_SIM=1, then choose its port.
run: build
ifdef NO_SIM
	./$(BUILD_DIR)/app/kev-config
else
	./scripts/run-with-simulator.sh $(BUILD_DIR) $(SIM_ARGS)
endif

test: build-test
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR)
