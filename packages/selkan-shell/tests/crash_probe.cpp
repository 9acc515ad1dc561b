// A small program with crash capture installed that fails in the way its one argument names.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "crash.h"
#include "crash_probe.h"
#include "panic.h"

namespace {

[[gnu::noinline]] std::uint64_t recurse(std::uint64_t depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (depth == std::numeric_limits<std::uint64_t>::max()) return 0;
  return recurse(depth + 1) + static_cast<std::uint64_t>(frame[0]);
}

[[gnu::noinline]] void write_to_bad_address() {
  volatile std::uintptr_t address = selkan::testing::kProbeFaultAddress;
  *reinterpret_cast<volatile int*>(address) = 1;
}

// Like the chain thread: its own signal stack, and a panic ends only the thread.
void run_thread(void (*body)()) {
  std::thread([body] {
    selkan::SignalStack signal_stack;
    try {
      body();
    } catch (const selkan::Panic&) {
    }
  }).join();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string_view mode = argv[1];
  selkan::install();
  if (mode == "panic-main") selkan::panic("probe main panic");
  if (mode == "panic-thread") run_thread([] { selkan::panic("probe thread panic"); });
  if (mode == "uncaught") throw std::runtime_error("probe uncaught exception");
  if (mode == "throw-int") throw 42;
  if (mode == "segv") write_to_bad_address();
  if (mode == "overflow") recurse(0);
  if (mode == "overflow-thread") run_thread([] { recurse(0); });
  if (mode == "abort") std::abort();
  return 0;
}
