/*
 * Gives each record of a minidump file a fixed byte layout. A header leads to a directory of
 * stream entries, and each entry names a stream type and finds its bytes by size and file offset.
 * Records such as threads, modules and the exception stream point onward to memory ranges and
 * thread contexts in the same way. The static asserts at the end pin every record size and three
 * offsets inside the thread context, so a field change that shifts the layout stops the build.
 */
#pragma once

#include <cstdint>

// The public minidump structures, declared here with their documented field names so that the
// files we write open in standard minidump tools. All are little-endian and packed to 4 bytes.

namespace selkan::minidump {

constexpr std::uint32_t kSignature = 0x504d444d;  // "MDMP"
constexpr std::uint32_t kVersion = 0xa793;

// These six are the only stream types declared; a directory entry's StreamType holds one of them.
enum StreamType : std::uint32_t {
  ThreadListStream = 3,
  ModuleListStream = 4,
  MemoryListStream = 5,
  ExceptionStream = 6,
  SystemInfoStream = 7,
  MiscInfoStream = 15,
};

constexpr std::uint16_t kProcessorArchitectureAmd64 = 9;
// Linux is not among the documented platform ids; readers agree on this value for it.
constexpr std::uint32_t kPlatformIdLinux = 0x8201;

// Each flag is the architecture bit ORed with one register-group bit, and a context's ContextFlags
// is the OR of the groups it fills. For example, control plus integer gives 0x00100001 |
// 0x00100002 = 0x00100003.
constexpr std::uint32_t kContextAmd64 = 0x00100000;
constexpr std::uint32_t kContextControl = kContextAmd64 | 0x1;
constexpr std::uint32_t kContextInteger = kContextAmd64 | 0x2;
constexpr std::uint32_t kContextSegments = kContextAmd64 | 0x4;
constexpr std::uint32_t kContextFloatingPoint = kContextAmd64 | 0x8;

// Set in MINIDUMP_MISC_INFO::Flags1 when ProcessId holds a value.
constexpr std::uint32_t kMiscProcessId = 0x1;

constexpr std::uint32_t kExceptionMaximumParameters = 15;

#pragma pack(push, 4)

// DataSize counts bytes and Rva is their offset from the start of the file, so readers find every
// blob without reading it first.
struct MINIDUMP_LOCATION_DESCRIPTOR {
  std::uint32_t DataSize;
  std::uint32_t Rva;
};

struct MINIDUMP_MEMORY_DESCRIPTOR {
  std::uint64_t StartOfMemoryRange;
  MINIDUMP_LOCATION_DESCRIPTOR Memory;
};

struct MINIDUMP_HEADER {
  std::uint32_t Signature;
  std::uint32_t Version;
  std::uint32_t NumberOfStreams;
  std::uint32_t StreamDirectoryRva;
  std::uint32_t CheckSum;
  std::uint32_t TimeDateStamp;
  std::uint64_t Flags;
};

struct MINIDUMP_DIRECTORY {
  std::uint32_t StreamType;
  MINIDUMP_LOCATION_DESCRIPTOR Location;
};

// Stack gives the thread's stack start address and where its copied bytes lie in the file.
// ThreadContext locates a CONTEXT_AMD64 record.
struct MINIDUMP_THREAD {
  std::uint32_t ThreadId;
  std::uint32_t SuspendCount;
  std::uint32_t PriorityClass;
  std::uint32_t Priority;
  std::uint64_t Teb;
  MINIDUMP_MEMORY_DESCRIPTOR Stack;
  MINIDUMP_LOCATION_DESCRIPTOR ThreadContext;
};

struct VS_FIXEDFILEINFO {
  std::uint32_t dwSignature;
  std::uint32_t dwStrucVersion;
  std::uint32_t dwFileVersionMS;
  std::uint32_t dwFileVersionLS;
  std::uint32_t dwProductVersionMS;
  std::uint32_t dwProductVersionLS;
  std::uint32_t dwFileFlagsMask;
  std::uint32_t dwFileFlags;
  std::uint32_t dwFileOS;
  std::uint32_t dwFileType;
  std::uint32_t dwFileSubtype;
  std::uint32_t dwFileDateMS;
  std::uint32_t dwFileDateLS;
};

// ModuleNameRva is a file offset to the module's name, like every other Rva here.
struct MINIDUMP_MODULE {
  std::uint64_t BaseOfImage;
  std::uint32_t SizeOfImage;
  std::uint32_t CheckSum;
  std::uint32_t TimeDateStamp;
  std::uint32_t ModuleNameRva;
  VS_FIXEDFILEINFO VersionInfo;
  MINIDUMP_LOCATION_DESCRIPTOR CvRecord;
  MINIDUMP_LOCATION_DESCRIPTOR MiscRecord;
  std::uint64_t Reserved0;
  std::uint64_t Reserved1;
};

// NumberParameters tells how many of the fixed ExceptionInformation slots hold data.
struct MINIDUMP_EXCEPTION {
  std::uint32_t ExceptionCode;
  std::uint32_t ExceptionFlags;
  std::uint64_t ExceptionRecord;
  std::uint64_t ExceptionAddress;
  std::uint32_t NumberParameters;
  std::uint32_t UnusedAlignment;
  std::uint64_t ExceptionInformation[kExceptionMaximumParameters];
};

struct MINIDUMP_EXCEPTION_STREAM {
  std::uint32_t ThreadId;
  std::uint32_t Alignment;
  MINIDUMP_EXCEPTION ExceptionRecord;
  MINIDUMP_LOCATION_DESCRIPTOR ThreadContext;
};

struct MINIDUMP_SYSTEM_INFO {
  std::uint16_t ProcessorArchitecture;
  std::uint16_t ProcessorLevel;
  std::uint16_t ProcessorRevision;
  std::uint8_t NumberOfProcessors;
  std::uint8_t ProductType;
  std::uint32_t MajorVersion;
  std::uint32_t MinorVersion;
  std::uint32_t BuildNumber;
  std::uint32_t PlatformId;
  std::uint32_t CSDVersionRva;
  std::uint16_t SuiteMask;
  std::uint16_t Reserved2;
  std::uint32_t VendorId[3];
  std::uint32_t VersionInformation;
  std::uint32_t FeatureInformation;
  std::uint32_t AMDExtendedCpuFeatures;
};

struct MINIDUMP_MISC_INFO {
  std::uint32_t SizeOfInfo;
  std::uint32_t Flags1;
  std::uint32_t ProcessId;
  std::uint32_t ProcessCreateTime;
  std::uint32_t ProcessUserTime;
  std::uint32_t ProcessKernelTime;
};

struct M128A {
  std::uint64_t Low;
  std::uint64_t High;
};

// The x86_64 thread context. FltSave holds the FXSAVE image, which is also the layout of the
// kernel's saved floating-point state.
struct CONTEXT_AMD64 {
  std::uint64_t P1Home, P2Home, P3Home, P4Home, P5Home, P6Home;
  std::uint32_t ContextFlags;
  std::uint32_t MxCsr;
  std::uint16_t SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
  std::uint32_t EFlags;
  std::uint64_t Dr0, Dr1, Dr2, Dr3, Dr6, Dr7;
  std::uint64_t Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
  std::uint64_t R8, R9, R10, R11, R12, R13, R14, R15;
  std::uint64_t Rip;
  std::uint8_t FltSave[512];
  M128A VectorRegister[26];
  std::uint64_t VectorControl;
  std::uint64_t DebugControl;
  std::uint64_t LastBranchToRip;
  std::uint64_t LastBranchFromRip;
  std::uint64_t LastExceptionToRip;
  std::uint64_t LastExceptionFromRip;
};

#pragma pack(pop)

// The header is six 32-bit fields plus one 64-bit field: 24 + 8 = 32.
static_assert(sizeof(MINIDUMP_HEADER) == 32);
static_assert(sizeof(MINIDUMP_DIRECTORY) == 12);
static_assert(sizeof(MINIDUMP_MEMORY_DESCRIPTOR) == 16);
// The thread record adds up as 16 bytes of 32-bit fields, 8 for Teb, 16 for Stack and 8 for
// ThreadContext, giving 48.
static_assert(sizeof(MINIDUMP_THREAD) == 48);
// Packing to 4 matters here. The module record's fields reach offset 92 before Reserved0, and 92
// is not a multiple of 8. Natural alignment would pad that to 96 and make the size 112 rather than
// 108.
static_assert(sizeof(MINIDUMP_MODULE) == 108);
static_assert(sizeof(MINIDUMP_EXCEPTION) == 152);
static_assert(sizeof(MINIDUMP_EXCEPTION_STREAM) == 168);
static_assert(sizeof(MINIDUMP_SYSTEM_INFO) == 56);
static_assert(sizeof(MINIDUMP_MISC_INFO) == 24);
// The six homes (48), the flags and MxCsr (56), six segments (68) and EFlags (72) come first. Then
// six debug registers end at 120 = 0x78, where Rax starts. Sixteen integer registers end at 248 =
// 0xf8, where Rip starts, and Rip ends at 256 = 0x100. After that, 512 + 416 + 48 reaches 1232.
static_assert(sizeof(CONTEXT_AMD64) == 1232);
static_assert(__builtin_offsetof(CONTEXT_AMD64, Rax) == 0x78);
static_assert(__builtin_offsetof(CONTEXT_AMD64, Rip) == 0xf8);
static_assert(__builtin_offsetof(CONTEXT_AMD64, FltSave) == 0x100);

}  // namespace selkan::minidump
