# make demo | make test | make build | make install PREFIX=P | make bench | make fuzz
# JOBS=N limits the compilers run at once (default: every processor).
PREFIX ?= /usr/local
export JOBS FUZZ_SECONDS
.PHONY: deps build demo test install bench fuzz clean
deps:
	@scripts/install-deps
build: deps
	@scripts/build release
# Only the front end and the modules it loads: what the demo runs.
demo: deps
	@scripts/build release vlrtf
	@scripts/demo
test: deps
	@scripts/test
install: deps
	@scripts/build release vlrtf
	cmake --install build --prefix "$(PREFIX)"
bench: deps
	@scripts/bench
fuzz: deps
	@scripts/fuzz
clean:
	rm -rf build build-asan build-tsan build-fuzz
