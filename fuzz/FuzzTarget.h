#pragma once
// One fuzz target: HM_FUZZ_TARGET(name) { ... use data and size ... }
//
// Built with -DHACKMIRE_FUZZ=ON (clang), each target file is its own libFuzzer executable and
// the body is LLVMFuzzerTestOneInput. In the normal build the bodies are registered by name
// instead, so the test suite can replay every file of fuzz/corpus/<name>/ through them: a
// finding added to the corpus stays fixed without clang.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace hm::fuzz {

using Entry = void (*)(const std::uint8_t* data, std::size_t size);

/// Every target linked in, by name.
inline std::map<std::string, Entry>& Targets() {
  static std::map<std::string, Entry> targets;
  return targets;
}

inline bool Register(const char* name, Entry entry) {
  Targets()[name] = entry;
  return true;
}

/// An empty folder of this process's own for a target that works on files, made anew for each
/// input under hm-store-fuzz-<pid>/ in the temporary folder (which the replay test removes).
inline std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hm-store-fuzz-" + std::to_string(getpid())) / name;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace hm::fuzz

#ifdef HACKMIRE_FUZZ_MAIN
#define HM_FUZZ_TARGET(name)                                                          \
  static void HmFuzz_##name(const std::uint8_t* data, std::size_t size);             \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    HmFuzz_##name(data, size);                                                        \
    return 0;                                                                         \
  }                                                                                   \
  static void HmFuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define HM_FUZZ_TARGET(name)                                                                  \
  static void HmFuzz_##name(const std::uint8_t* data, std::size_t size);                     \
  [[maybe_unused]] static const bool hmFuzzRegistered_##name = ::hm::fuzz::Register(#name, HmFuzz_##name); \
  static void HmFuzz_##name(const std::uint8_t* data, std::size_t size)
#endif

/// A broken promise of the code under test: abort, which both libFuzzer and the replay test
/// report with the input that caused it.
#define HM_FUZZ_CHECK(condition)                                                    \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)
