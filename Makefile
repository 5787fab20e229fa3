# The README's two commands: `make demo` renders audio through DRIX, `make test` runs every test.
# Both install what is missing first, so they work on a fresh Debian machine.
JOBS ?= $(shell nproc)

.PHONY: deps test test-release test-asan test-tsan demo clean

deps:
	scripts/install-deps

test: deps
	$(MAKE) test-release test-asan test-tsan

test-release test-asan test-tsan: test-%: deps
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)
	ctest --preset $* -j $(JOBS)

demo: deps
	@if [ -x scripts/demo ]; then scripts/demo; else echo "make demo: the stand-in host is not built yet; only 'make test' runs for now." >&2; exit 2; fi

clean:
	rm -rf build
