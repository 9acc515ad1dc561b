/*
 * Writes a minidump of one thread to an already open file descriptor, using static scratch memory
 * and direct system calls so a crash handler can run it. write_dump claims the shared Scratch
 * through an atomic owner thread id. write_streams then reads /proc/self/maps, converts the saved
 * registers and finds the stack. It streams system info, process info, the thread, modules, stack
 * memory and, for a signal, the exception record through Sink. Sink counts offsets, so every
 * stream's RVA is known as it is written. Header and directory are reserved as zeros first and
 * written over the file's start last.
 */
#include "minidump.h"

#include <cpuid.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "fixed_text.h"
#include "minidump_format.h"
#include "process_maps.h"

namespace selkan {
namespace {

using namespace minidump;

// Enough of the stack for a developer's backtrace, without copying a whole 8 MiB stack.
constexpr std::uint64_t kStackCopyLimit = 256 * 1024;
// Leaf functions may use this much below the stack pointer (x86_64 ABI).
constexpr std::uint64_t kRedZone = 128;
// How far below its stack an overflowing thread's stack pointer may lie: the frame it was making.
constexpr std::uint64_t kOverflowReach = 64 * 1024;
constexpr std::size_t kMaxModules = 2048;
// A maps text longer than this is cut back to its last whole line by read_maps.
constexpr std::size_t kMapsCapacity = 4 * 1024 * 1024;
constexpr int kSecondsToWaitForOtherWriter = 10;

// Everything a dump needs beyond the caller's stack, static so that writing allocates nothing.
struct Scratch {
  char maps[kMapsCapacity];
  Module modules[kMaxModules];
  std::uint32_t name_rvas[kMaxModules];
  std::uint8_t out[64 * 1024];
  utsname names;
  FixedText<sizeof(utsname)> system_text;
};
// One global instance keeps these megabytes off the stack, which in a signal handler is the small
// alternate one.
Scratch scratch;

// The thread that is using `scratch`, 0 when none is.
std::atomic<pid_t> scratch_owner{0};

// Spins with sched_yield while another thread writes. The whole-second check lets it wait somewhat
// over ten seconds before giving up. On failure the exchange loads the current owner into
// `expected`. When that owner is this thread, a dump crashed inside a dump, and waiting would
// never end, so it fails at once. `expected` is reset to 0 before each retry.
bool take_scratch(pid_t self) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t expected = 0;
  while (!scratch_owner.compare_exchange_weak(expected, self)) {
    if (expected == self) return false;
    expected = 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec - start.tv_sec > kSecondsToWaitForOtherWriter) return false;
    sched_yield();
  }
  return true;
}

// Sequential output through a fixed buffer, counting the offset (the format's RVA) as it goes.
class Sink {
 public:
  // The buffer is borrowed; it must outlive the Sink.
  Sink(int fd, std::span<std::uint8_t> buffer) : fd_(fd), buffer_(buffer) {}

  std::uint32_t offset() const { return offset_; }

  // Returns the offset at which the data starts, its RVA. Data of any size passes through the
  // buffer, flushing each time it fills.
  std::uint32_t append(const void* data, std::size_t size) {
    const std::uint32_t at = offset_;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
      const std::size_t n = std::min(size, buffer_.size() - used_);
      std::memcpy(buffer_.data() + used_, bytes, n);
      used_ += n;
      bytes += n;
      size -= n;
      offset_ += static_cast<std::uint32_t>(n);
      if (used_ == buffer_.size()) flush();
    }
    return at;
  }

  template <class T>
  std::uint32_t append(const T& value) {
    return append(&value, sizeof value);
  }

  // A 256-byte static block of zeros is appended repeatedly, so any size costs no memory.
  std::uint32_t append_zeros(std::size_t size) {
    const std::uint32_t at = offset_;
    static constexpr std::uint8_t zeros[256] = {};
    while (size > 0) {
      const std::size_t n = std::min(size, sizeof zeros);
      append(zeros, n);
      size -= n;
    }
    return at;
  }

  // Process memory goes straight from where it lies to the file: the kernel copies it, and memory
  // that turns out to be unreadable fails the write with EFAULT instead of faulting here. The raw
  // system call keeps a sanitizer's write() check from objecting to a stack's guard bytes.
  std::uint32_t append_memory(std::uint64_t address, std::size_t size) {
    // Flushing first keeps buffered bytes ahead of this memory in the file.
    flush();
    const std::uint32_t at = offset_;
    while (size > 0 && ok_) {
      const auto n = static_cast<ssize_t>(::syscall(SYS_write, fd_, address, size));
      if (n < 0 && errno == EINTR) continue;
      // Unreadable memory leaves zeros for whatever had not been written. The region still takes
      // exactly `size` bytes, so every later RVA stays right.
      if (n < 0 && errno == EFAULT) {
        append_zeros(size);
        return at;
      }
      // A zero-byte write or another error stops all further writing. Offsets keep counting, so
      // the RVAs of the unwritten rest remain consistent.
      if (n <= 0) {
        ok_ = false;
        break;
      }
      address += static_cast<std::uint64_t>(n);
      size -= static_cast<std::size_t>(n);
      offset_ += static_cast<std::uint32_t>(n);
    }
    return at;
  }

  // Writes `head` over the start of the file, once everything after it is out.
  bool finish(const void* head, std::size_t size) {
    flush();
    // pwrite at offset 0 fills the zeros reserved at the start. It runs last because the
    // directory's sizes are known only once every stream is out.
    if (ok_ && ::pwrite(fd_, head, size, 0) != static_cast<ssize_t>(size)) ok_ = false;
    return ok_;
  }

 private:
  void flush() {
    std::size_t done = 0;
    // Partial writes are retried from where they stopped, and EINTR restarts the write.
    while (done < used_ && ok_) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok_ = false;
      else done += static_cast<std::size_t>(n);
    }
    // Reset even after a failure, so later appends reuse the buffer instead of overrunning it.
    used_ = 0;
  }

  int fd_;
  std::span<std::uint8_t> buffer_;
  std::size_t used_ = 0;
  std::uint32_t offset_ = 0;
  bool ok_ = true;
};

std::string_view read_maps() {
  const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::size_t size = 0;
  while (size < sizeof scratch.maps) {
    const ssize_t n = ::read(fd, scratch.maps + size, sizeof scratch.maps - size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const std::string_view text(scratch.maps, size);
  // A map too long for the buffer loses its cut-off last line rather than misreading it.
  return size < sizeof scratch.maps ? text : text.substr(0, text.rfind('\n') + 1);
}

// The code point at the front of `text`, which loses it; bytes that are not UTF-8 give U+FFFD.
char32_t take_code_point(std::string_view& text) {
  // The caller must pass non-empty text; both loops in append_string check before calling.
  const auto lead = static_cast<unsigned char>(text.front());
  // The lead byte gives the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A continuation
  // byte or 0xF8 and above gives 0.
  const std::size_t length = lead < 0x80            ? 1
                             : (lead & 0xe0) == 0xc0 ? 2
                             : (lead & 0xf0) == 0xe0 ? 3
                             : (lead & 0xf8) == 0xf0 ? 4
                                                     : 0;
  // An invalid lead or a sequence cut short at the end loses a single byte, so decoding resumes at
  // the very next byte.
  if (length == 0 || text.size() < length) {
    text.remove_prefix(1);
    return 0xfffd;
  }
  // The mask keeps the lead's payload bits: 0x1f for length 2, 0x0f for 3, 0x07 for 4.
  char32_t code = length == 1 ? lead : lead & (0x7fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xc0) != 0x80) {
      text.remove_prefix(1);
      return 0xfffd;
    }
    code = (code << 6) | (next & 0x3f);
  }
  text.remove_prefix(length);
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, values past U+10FFFF and surrogates give U+FFFD, with the whole sequence
  // consumed. C0 80 decodes to 0, below 0x80, and so becomes U+FFFD.
  if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
    return 0xfffd;
  }
  return code;
}

// A MINIDUMP_STRING: byte length (without the terminator), UTF-16 units, a zero unit.
std::uint32_t append_string(Sink& sink, std::string_view utf8) {
  // A first pass counts UTF-16 units, so the length can precede the text. Both passes decode
  // alike. "a😀" counts 1 + 2 = 3 units, length field 6.
  std::uint32_t units = 0;
  for (auto rest = utf8; !rest.empty();) units += take_code_point(rest) > 0xffff ? 2 : 1;
  const std::uint32_t at = sink.append(units * 2);
  for (auto rest = utf8; !rest.empty();) {
    const char32_t code = take_code_point(rest);
    if (code > 0xffff) {
      // U+1F600 minus 0x10000 is 0xF600. Its top ten bits give 0xD83D and its low ten bits give
      // 0xDE00.
      sink.append(static_cast<std::uint16_t>(0xd800 + ((code - 0x10000) >> 10)));
      sink.append(static_cast<std::uint16_t>(0xdc00 + ((code - 0x10000) & 0x3ff)));
    } else {
      sink.append(static_cast<std::uint16_t>(code));
    }
  }
  sink.append(std::uint16_t{0});
  return at;
}

// Copies the saved general registers. Floating-point state is added, with its flag, only when the
// context carries it.
CONTEXT_AMD64 context_of(const ucontext_t& thread) {
  const auto* g = thread.uc_mcontext.gregs;
  const auto reg = [g](int index) { return static_cast<std::uint64_t>(g[index]); };
  CONTEXT_AMD64 context{};
  context.ContextFlags = kContextControl | kContextInteger | kContextSegments;
  context.Rax = reg(REG_RAX);
  context.Rcx = reg(REG_RCX);
  context.Rdx = reg(REG_RDX);
  context.Rbx = reg(REG_RBX);
  context.Rsp = reg(REG_RSP);
  context.Rbp = reg(REG_RBP);
  context.Rsi = reg(REG_RSI);
  context.Rdi = reg(REG_RDI);
  context.R8 = reg(REG_R8);
  context.R9 = reg(REG_R9);
  context.R10 = reg(REG_R10);
  context.R11 = reg(REG_R11);
  context.R12 = reg(REG_R12);
  context.R13 = reg(REG_R13);
  context.R14 = reg(REG_R14);
  context.R15 = reg(REG_R15);
  context.Rip = reg(REG_RIP);
  context.EFlags = static_cast<std::uint32_t>(reg(REG_EFL));
  // The kernel packs cs, gs, fs and ss into one word, 16 bits each.
  const std::uint64_t segments = reg(REG_CSGSFS);
  context.SegCs = static_cast<std::uint16_t>(segments);
  context.SegGs = static_cast<std::uint16_t>(segments >> 16);
  context.SegFs = static_cast<std::uint16_t>(segments >> 32);
  context.SegSs = static_cast<std::uint16_t>(segments >> 48);
  if (const auto* fp = thread.uc_mcontext.fpregs) {
    // The static_assert ties the copy size to both layouts, so a mismatch fails the build instead
    // of overrunning.
    static_assert(sizeof *fp == sizeof context.FltSave);
    std::memcpy(context.FltSave, fp, sizeof context.FltSave);
    context.MxCsr = fp->mxcsr;
    context.ContextFlags |= kContextFloatingPoint;
  }
  return context;
}

// Reads leading digits, then drops one following character as the separator. "6.8.0-45" gives 6,
// then 8, then 0, dropping '-'. A non-digit start gives 0 and still drops one character.
std::uint32_t leading_number(std::string_view& text) {
  std::uint32_t value = 0;
  while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
    value = value * 10 + static_cast<std::uint32_t>(text.front() - '0');
    text.remove_prefix(1);
  }
  if (!text.empty()) text.remove_prefix(1);
  return value;
}

std::uint32_t append_system_info(Sink& sink) {
  MINIDUMP_SYSTEM_INFO info{};
  info.ProcessorArchitecture = kProcessorArchitectureAmd64;
  info.PlatformId = kPlatformIdLinux;
  unsigned a = 0, b = 0, c = 0, d = 0;
  // Leaf 0 returns the vendor text in EBX, EDX, ECX order, hence b, d, c.
  if (__get_cpuid(0, &a, &b, &c, &d)) {
    info.VendorId[0] = b;
    info.VendorId[1] = d;
    info.VendorId[2] = c;
  }
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    // For a = 0x000906EA: family 6, so the extended model 9 joins model 0xE as 0x9E. Stepping 0xA
    // makes the revision 0x9E0A.
    std::uint32_t family = (a >> 8) & 0xf;
    std::uint32_t model = (a >> 4) & 0xf;
    if (family == 0xf) family += (a >> 20) & 0xff;
    if (family == 0x6 || family >= 0xf) model |= ((a >> 16) & 0xf) << 4;
    info.ProcessorLevel = static_cast<std::uint16_t>(family);
    info.ProcessorRevision = static_cast<std::uint16_t>((model << 8) | (a & 0xf));
    info.VersionInformation = a;
    info.FeatureInformation = d;
  }
  if (__get_cpuid(0x80000001, &a, &b, &c, &d)) info.AMDExtendedCpuFeatures = d;
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
    // Counts the CPUs this process may run on, capped at 255 for the 8-bit field.
    info.NumberOfProcessors = static_cast<std::uint8_t>(std::min(CPU_COUNT(&cpus), 255));
  }
  // Cleared first, so a failing uname leaves an empty system string rather than a stale one.
  scratch.system_text = {};
  if (uname(&scratch.names) == 0) {
    std::string_view release = scratch.names.release;
    info.MajorVersion = leading_number(release);
    info.MinorVersion = leading_number(release);
    info.BuildNumber = leading_number(release);
    scratch.system_text << scratch.names.sysname << " " << scratch.names.release << " "
                        << scratch.names.version << " " << scratch.names.machine;
  }
  const std::uint32_t at = sink.offset();
  // The string follows the struct directly, so its RVA is known before either is written. The
  // directory entry's size covers both.
  info.CSDVersionRva = at + sizeof info;
  sink.append(info);
  append_string(sink, scratch.system_text.view());
  return at;
}

struct Region {
  std::uint64_t start = 0;
  std::uint64_t size = 0;
};

// From just below the stack pointer up towards the stack's base, within readable memory. A thread
// that overflowed its stack has its stack pointer in the guard area below it: its stack then
// starts at the readable memory right above.
Region stack_region(std::string_view maps, std::uint64_t sp) {
  auto mapping = readable_mapping_at(maps, sp);
  if (!mapping) {
    mapping = readable_mapping_above(maps, sp);
    // A stack pointer up to 64 KiB below readable memory is taken as an overflow. Beyond that, or
    // with nothing above, the region is empty, and the memory list then stays empty.
    if (!mapping || mapping->start - sp > kOverflowReach) return {sp, 0};
  }
  // The red zone below sp is included, clamped at address 0. With sp 0x70000100 in a mapping from
  // 0x70000000, the region starts at 0x70000080.
  const std::uint64_t start = std::max(mapping->start, sp >= kRedZone ? sp - kRedZone : 0);
  // The copy stops at the mapping's end or 256 KiB, whichever comes first.
  const std::uint64_t end = std::min(mapping->end, start + kStackCopyLimit);
  return {start, end - start};
}

MINIDUMP_EXCEPTION_STREAM exception_of(const DumpedThread& thread, const CONTEXT_AMD64& context,
                                       std::uint32_t context_rva) {
  MINIDUMP_EXCEPTION_STREAM stream{};
  stream.ThreadId = static_cast<std::uint32_t>(thread.id);
  auto& record = stream.ExceptionRecord;
  const siginfo_t& signal = *thread.signal;
  // These fields hold the signal number and si_code as they are, not translated into other
  // exception codes.
  record.ExceptionCode = static_cast<std::uint32_t>(signal.si_signo);
  record.ExceptionFlags = static_cast<std::uint32_t>(signal.si_code);
  record.ExceptionAddress = context.Rip;
  // A memory fault raised by the kernel (si_code > 0; a sent signal has none) carries what the
  // documented access-violation parameters hold: the kind of access, then the address.
  if ((signal.si_signo == SIGSEGV || signal.si_signo == SIGBUS) && signal.si_code > 0) {
    const auto error = static_cast<std::uint64_t>(thread.context->uc_mcontext.gregs[REG_ERR]);
    constexpr std::uint64_t kWrite = 0x2, kInstructionFetch = 0x10;
    record.NumberParameters = 2;
    // The page-fault error code marks a write with bit 1 and an instruction fetch with bit 4.
    // These map to the parameter values 1 and 8, and a read maps to 0.
    record.ExceptionInformation[0] = (error & kInstructionFetch) ? 8 : (error & kWrite) ? 1 : 0;
    record.ExceptionInformation[1] = reinterpret_cast<std::uint64_t>(signal.si_addr);
  }
  stream.ThreadContext = {sizeof context, context_rva};
  return stream;
}

bool write_streams(int fd, const DumpedThread& thread) {
  const std::string_view maps = read_maps();
  const std::size_t module_count = list_modules(maps, scratch.modules);
  const CONTEXT_AMD64 context = context_of(*thread.context);
  const Region stack = stack_region(maps, context.Rsp);

  MINIDUMP_DIRECTORY directory[6] = {};
  // The exception stream exists only for a signal. The directory array holds six entries either
  // way.
  const std::uint32_t stream_count = thread.signal ? 6 : 5;
  MINIDUMP_HEADER header{};
  header.Signature = kSignature;
  header.Version = kVersion;
  header.NumberOfStreams = stream_count;
  header.StreamDirectoryRva = sizeof header;
  header.TimeDateStamp = static_cast<std::uint32_t>(::time(nullptr));

  Sink sink(fd, scratch.out);
  // Zeros reserve room for the header and directory, which finish writes over at the end.
  sink.append_zeros(sizeof header + stream_count * sizeof(MINIDUMP_DIRECTORY));

  const std::uint32_t system_rva = append_system_info(sink);
  directory[0] = {SystemInfoStream, {sink.offset() - system_rva, system_rva}};

  MINIDUMP_MISC_INFO misc{};
  misc.SizeOfInfo = sizeof misc;
  misc.Flags1 = kMiscProcessId;
  misc.ProcessId = static_cast<std::uint32_t>(::getpid());
  directory[1] = {MiscInfoStream, {sizeof misc, sink.append(misc)}};

  // The context is written once; the thread and the exception stream both point at this RVA.
  const std::uint32_t context_rva = sink.append(context);
  // When the stack region is empty, this descriptor's RVA is the current offset and nothing is
  // written there.
  const MINIDUMP_MEMORY_DESCRIPTOR stack_memory{
      stack.start, {static_cast<std::uint32_t>(stack.size), sink.append_memory(stack.start, stack.size)}};

  MINIDUMP_THREAD dumped{};
  dumped.ThreadId = static_cast<std::uint32_t>(thread.id);
  dumped.Stack = stack_memory;
  dumped.ThreadContext = {sizeof context, context_rva};
  const std::uint32_t thread_list_rva = sink.append(std::uint32_t{1});
  sink.append(dumped);
  directory[2] = {ThreadListStream, {sink.offset() - thread_list_rva, thread_list_rva}};

  for (std::size_t i = 0; i < module_count; ++i) {
    // Names go out before the module list, so each module can carry its name's RVA.
    scratch.name_rvas[i] = append_string(sink, scratch.modules[i].path);
  }
  const std::uint32_t module_list_rva = sink.append(static_cast<std::uint32_t>(module_count));
  for (std::size_t i = 0; i < module_count; ++i) {
    MINIDUMP_MODULE module{};
    module.BaseOfImage = scratch.modules[i].base;
    module.SizeOfImage = static_cast<std::uint32_t>(scratch.modules[i].end - scratch.modules[i].base);
    module.ModuleNameRva = scratch.name_rvas[i];
    sink.append(module);
  }
  directory[3] = {ModuleListStream, {sink.offset() - module_list_rva, module_list_rva}};

  // The memory list points at the stack bytes already written, by descriptor, without a second
  // copy.
  const std::uint32_t memory_list_rva = sink.append(std::uint32_t{stack.size > 0 ? 1u : 0u});
  if (stack.size > 0) sink.append(stack_memory);
  directory[4] = {MemoryListStream, {sink.offset() - memory_list_rva, memory_list_rva}};

  if (thread.signal) {
    const auto exception = exception_of(thread, context, context_rva);
    directory[5] = {ExceptionStream, {sizeof exception, sink.append(exception)}};
  }

  std::uint8_t head[sizeof header + sizeof directory];
  std::memcpy(head, &header, sizeof header);
  // Only stream_count entries are copied and written, so with five streams the sixth, empty slot
  // never reaches the file.
  std::memcpy(head + sizeof header, directory, stream_count * sizeof(MINIDUMP_DIRECTORY));
  return sink.finish(head, sizeof header + stream_count * sizeof(MINIDUMP_DIRECTORY));
}

}  // namespace

// Fails without writing when the scratch memory cannot be claimed, and releases it after writing
// whatever the outcome.
bool write_dump(int fd, const DumpedThread& thread) {
  const pid_t self = ::gettid();
  if (!take_scratch(self)) return false;
  const bool written = write_streams(fd, thread);
  scratch_owner.store(0);
  return written;
}

}  // namespace selkan
