# The README's two commands: `make demo` renders audio through DRIX, `make test` runs every test.
# Both install what is missing first, so they work on a fresh Debian machine.
JOBS ?= $(shell nproc)

.PHONY: deps test test-release test-asan test-tsan test-fuzz demo clean

deps:
	scripts/install-deps

test: deps
	$(MAKE) test-release test-asan test-tsan test-fuzz

test-release test-asan test-tsan: test-%: deps
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)
	ctest --preset $* -j $(JOBS)

# The state chunk's fuzzer: a clang build of its own, libFuzzer with AddressSanitizer, run for a bounded time.
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address
test-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRIX_FUZZ=ON \
	  -DDRIX_BENCH=OFF -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	ASAN_OPTIONS=detect_leaks=0 cmake --build build/fuzz -j $(JOBS) --target drix_chunk_fuzzer
	mkdir -p build/fuzz/corpus
	build/fuzz/tests/fuzz/drix_chunk_fuzzer -max_total_time=60 -max_len=512 build/fuzz/corpus tests/fuzz/seed

demo: deps
	scripts/demo

clean:
	rm -rf build
