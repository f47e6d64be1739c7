#pragma once
// What every fuzz target shares: a quiet, headless framework set up once, and a scratch folder,
// first in the search paths, where the input bytes become the file a reader opens by name.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// Sets up the null backend, a settings store of its own and a log that drops its
/// lines (they are still formatted); later calls do nothing.
void setUpOnce();

/// The process's scratch folder for inputs (made on first use, ending in '/'); the first search path.
const std::string& scratchFolder();

/// Writes the bytes to scratchFolder() + relative (making its folders) and returns the full path.
std::string writeScratchFile(const std::string& relative, const std::uint8_t* data, std::size_t size);

/// Removes everything in the scratch folder (readers that move damaged files aside leave copies).
void clearScratchFolder();

} // namespace fuzz

/// The entry every target defines: libFuzzer's, or the replay driver's when built without it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
