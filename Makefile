# The two entry points of a fresh machine: `make run` and `make test`.
# Each installs what is missing (Debian 12), configures, builds, then runs.

PACKAGES := g++ cmake ninja-build qt6-base-dev qt6-serialport-dev qt6-translations-l10n libgtest-dev \
            fonts-dejavu-core xvfb xauth desktop-file-utils shared-mime-info
# Only the tests need these: the commissioning sheet's PDF read back as text and pixels;
# the Debian package built, judged by lintian and its metainfo validated; a serial
# device server in front of the simulated panel.
TEST_PACKAGES := poppler-utils dpkg-dev file lintian appstream ser2net
BUILD_DIR := build
TEST_DIR := build-test
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := ConfigFile ReplyScan SimRequest
FUZZ_PACKAGES := clang libclang-rt-14-dev

PREFIX ?= /usr/local

WINDOWS_DIR := build-windows
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libgtest-dev

.PHONY: run test deps test-deps install-packages build build-test install package fuzz windows test-windows format clean

deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

install-packages:
	@missing=""; \
	for p in $(WANTED); do \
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

test-deps: deps
	@$(MAKE) --no-print-directory install-packages WANTED="$(TEST_PACKAGES)"

build-test: test-deps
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

# The programs, the desktop entry, the icon, the MIME type and the manual pages;
# the simulator goes to $(PREFIX)/libexec/kev-config, out of the PATH. The desktop
# learns of the MIME type at once, unless the files go to a staging DESTDIR.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	@if [ -z "$(DESTDIR)" ]; then \
	  update-mime-database "$(PREFIX)/share/mime" && \
	  update-desktop-database -q "$(PREFIX)/share/applications" && \
	  echo "Registered the MIME type application/x-kev-config in $(PREFIX)/share/mime"; \
	else \
	  echo "On the target, register the MIME type: update-mime-database $(PREFIX)/share/mime"; \
	fi

# A Debian package (build/kev-config_*.deb); its dependencies come from the
# libraries the programs link, found by dpkg-shlibdeps.
package: build
	@$(MAKE) --no-print-directory install-packages WANTED="dpkg-dev file"
	cd $(BUILD_DIR) && cpack

# kevcfg.exe and the core's tests as static Windows programs (mingw-w64).
windows:
	@$(MAKE) --no-print-directory install-packages WANTED="cmake ninja-build $(WINDOWS_PACKAGES)"
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DKEV_BUILD_GUI=OFF -DKEV_BUILD_TESTS=ON
	cmake --build $(WINDOWS_DIR)

# The Windows programs under wine against the simulated panel on a COM port,
# and behind ser2net.
test-windows: build windows
	@$(MAKE) --no-print-directory install-packages WANTED="wine wine64 ser2net"
	./scripts/test-windows.sh $(BUILD_DIR) $(WINDOWS_DIR)

# Each fuzz target for FUZZ_SECONDS (60) with libFuzzer; new inputs go to
# $(FUZZ_DIR)/corpus, the repository's starting inputs in fuzz/corpus are read only.
fuzz: deps
	@$(MAKE) --no-print-directory install-packages WANTED="$(FUZZ_PACKAGES)"
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEV_BUILD_TESTS=OFF -DKEV_FUZZ=ON
	cmake --build $(FUZZ_DIR) --target $(addprefix kev-fuzz-,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  echo "== $$t"; \
	  ./$(FUZZ_DIR)/fuzz/kev-fuzz-$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/$$t- $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t 2>&1 \
	    | grep -E "^(stat::number_of_executed_units|stat::new_units_added|==.*ERROR|SUMMARY)" ; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
