# A short front for the CMake presets. Each target first installs the Debian packages it lacks.

TOOLS   := g++ cmake ninja-build
NATIVE  := $(TOOLS) pkgconf googletest libsndfile1-dev libmatio-dev
BENCH   := $(NATIVE) libbenchmark-dev libfftw3-dev
MINGW   := $(TOOLS) googletest g++-mingw-w64-i686-posix
WINE    := wine wine64 wine32:i386 wine32-preloader:i386 qemu-user
CLANG   := clang clang-format clang-tidy libclang-rt-dev

require = @scripts/require-packages $(1)
define build
@cmake --preset $(1) >/dev/null
cmake --build build/$(1) $(if $(2),--target $(2))
endef
run_tests = ctest --test-dir build/$(1) --no-tests=error --timeout 300 \
            $(or $(2),-j $(shell nproc) --output-on-failure)

.PHONY: demo test check dll bench lint sanitize threads fuzz processors windows format picture clean
.NOTPARALLEL:

demo:
	$(call require,$(NATIVE))
	$(call build,release,tavrin-host tavrin-demo)
	@build/release/tavrin-demo build/release/tavrin-host build/demo

test:
	$(call require,$(NATIVE))
	$(call build,release)
	$(call run_tests,release)

check: lint sanitize threads fuzz processors windows

dll:
	$(call require,$(MINGW))
	$(call build,win32,Tavrin)
	@echo "Built build/win32/Tavrin.dll"

bench:
	$(call require,$(BENCH))
	$(call build,release,tavrin-bench)
	build/release/tavrin-bench

lint:
	$(call require,$(BENCH) $(MINGW) $(CLANG))
	$(call build,release,tavrin-bench)
	scripts/lint

sanitize:
	$(call require,$(NATIVE))
	$(call build,sanitize)
	$(call run_tests,sanitize)

# Without address randomisation, which on newer kernels is more than ThreadSanitizer can map.
threads:
	$(call require,$(NATIVE))
	$(call build,thread,threads_test)
	setarch -R build/thread/tests/threads/threads_test

fuzz:
	$(call require,$(TOOLS) $(CLANG))
	$(call build,fuzz)
	$(call run_tests,fuzz)

# On emulated processors with and without AVX2, so that every kernel runs whatever this one has,
# and so that no wider instruction can stray into the baseline.
processors:
	$(call require,$(NATIVE) qemu-user)
	$(call build,release,platform_test threads_test)
	scripts/test-on-processor max AVX2
	scripts/test-on-processor qemu64 SSE2

# One at a time: Wine kills a process that takes half a second to exit, as on a busy machine.
windows:
	$(call require,$(MINGW) $(WINE))
	$(call build,win32)
	$(call run_tests,win32,--verbose)

format:
	$(call require,clang-format)
	scripts/lint --format

picture: demo
	$(call require,python3)
	scripts/draw-repair build/demo >docs/repaired-click.svg

clean:
	rm -rf build
