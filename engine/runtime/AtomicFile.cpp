// AtomicFile: write-to-temporary then rename, the one replacement POSIX guarantees to be atomic.
// The temporary name is fixed per file (not random) so that a write killed half-way leaves at most
// one leftover, which the next write of the same file truncates and reuses.
#include "engine/runtime/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::AtomicFile {
namespace {

namespace fs = std::filesystem;

std::string Failure(std::string_view step, const fs::path& path, int error) {
    return "could not " + std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A rename lives in the folder's own blocks; without this the new name may not survive a power cut.
int SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

}  // namespace

fs::path TemporaryPath(const fs::path& file) {
    fs::path tmp = file;
    tmp += ".tmp";
    return tmp;
}

FileWriteResult Write(const fs::path& file, std::string_view bytes, WriteDurability durability) {
    const fs::path tmp = TemporaryPath(file);
    const bool durable = durability == WriteDurability::PowerLoss;
    FileWriteResult result;
    const auto fail = [&](std::string_view step, const fs::path& path, int error) {
        result.error = Failure(step, path, error);
        ::unlink(tmp.c_str());
        return result;
    };

    // O_NOFOLLOW: a planted link at the temporary name must not redirect the write elsewhere.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail("create", tmp, errno);
    if (!WriteAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return fail("write", tmp, error);
    }
    // Without this a power cut after the rename could leave the new name on an empty file.
    if (durable && ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("flush", tmp, error);
    }
    if (::close(fd) != 0) return fail("close", tmp, errno);
    if (::rename(tmp.c_str(), file.c_str()) != 0)
        return fail("rename " + tmp.string() + " onto", file, errno);
    if (durable) {
        // The content is in place; a failed folder flush only weakens power-cut safety, so say so.
        if (const int error = SyncFolder(file.parent_path()); error != 0)
            result.error = Failure("flush the folder of", file, error);
    }
    return result;
}

ReadResult Read(const fs::path& file, std::size_t maxBytes) {
    ReadResult result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.missing = true;
        } else {
            result.error = Failure("open", file, errno);
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = Failure("inspect", file, errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = file.string() + " is not a regular file";
        ::close(fd);
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.error = file.string() + " is " + std::to_string(info.st_size) + " bytes, more than the " +
                       std::to_string(maxBytes) + " expected at most";
        ::close(fd);
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Read to the end of the file rather than to st_size: the size can change under us.
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = Failure("read", file, errno);
            break;
        }
        if (got == 0) break;
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.error = file.string() + " grew beyond " + std::to_string(maxBytes) + " bytes while read";
            break;
        }
        result.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!result.error.empty()) result.bytes.clear();
    return result;
}

}  // namespace engine::AtomicFile
