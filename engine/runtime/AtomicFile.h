// AtomicFile: replaces a whole file so that a reader, or the next start after a crash, finds either
// the old content or the new one, never a mix or a truncated file. Used for the preference store and
// the JSON save files. POSIX file calls (open, fsync, rename), present on Android. Depends on nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class WriteDurability {
    // Temporary file, fsync, rename, fsync of the folder: the new content survives a power cut.
    PowerLoss,
    // Temporary file and rename only: survives a killed process (the kernel holds the data), costs
    // no flash write wait. For values rewritten often between durable saves.
    ProcessKill,
};

struct FileWriteResult {
    // Empty on success; otherwise names the file, the step that failed and the system's reason.
    std::string error;
    bool ok() const { return error.empty(); }
};

namespace AtomicFile {

// The sibling that holds a write in progress; a leftover one is a write that never completed.
std::filesystem::path TemporaryPath(const std::filesystem::path& file);

// The folder must exist. On failure the old file is untouched and the temporary one removed.
FileWriteResult Write(const std::filesystem::path& file, std::string_view bytes,
                      WriteDurability durability = WriteDurability::PowerLoss);

struct ReadResult {
    std::string bytes;
    bool missing = false;  // No such file: not an error, a first start.
    std::string error;     // Set when the file exists but could not be read whole.
    bool ok() const { return error.empty() && !missing; }
};

// Reads the whole file; a file larger than `maxBytes` is an error rather than an allocation.
ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes = std::size_t{64} << 20);

}  // namespace AtomicFile
}  // namespace engine
