# make demo | make test | make bench | make fuzz
.PHONY: deps build demo test bench fuzz clean
deps:
	@scripts/install-deps
build: deps
	@scripts/build release
demo: build
	@scripts/demo
test: deps
	@scripts/test
bench: deps
	@scripts/bench
fuzz: deps
	@scripts/fuzz
clean:
	rm -rf build build-asan build-tsan build-fuzz
