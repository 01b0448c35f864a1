#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// A temporary name beside the target that no other writer, in this process or another, uses.
std::string TemporaryBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path p(path);
    // Appended piece by piece: a literal joined to a temporary string draws a false -Wrestrict
    // warning from GCC 12 in optimised builds.
    std::string name = ".";
    name += p.filename().string();
    name += ".tmp-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    return (p.parent_path() / name).string();
}

bool WriteAll(int fd, std::string_view content) {
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return false;
    }
    return true;
}

// A link fails on an existing name where a rename would silently replace it; a file system
// without links takes a rename that refuses to replace instead.
int PlaceWithoutReplacing(const std::string& tmp, const std::string& path) {
    if (::link(tmp.c_str(), path.c_str()) == 0) return 0;
    if (errno == EEXIST) return -1;
    return ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
}

void FlushFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

AtomicWrite WriteFileAtomically(const std::string& path, std::string_view content, bool replace, std::string& error) {
    const std::string tmp = TemporaryBeside(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return AtomicWrite::Failed;
    }
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    AtomicWrite result = AtomicWrite::Written;
    if (ok) {
        const int placed = replace ? ::rename(tmp.c_str(), path.c_str()) : PlaceWithoutReplacing(tmp, path);
        if (placed != 0) {
            failure = errno;
            result = !replace && failure == EEXIST ? AtomicWrite::Exists : AtomicWrite::Failed;
        }
    } else {
        result = AtomicWrite::Failed;
    }
    if (!ok || !replace || result != AtomicWrite::Written) ::unlink(tmp.c_str());
    if (result == AtomicWrite::Failed) error = "cannot write " + path + ": " + std::strerror(failure);
    if (result == AtomicWrite::Written) FlushFolderOf(path);
    return result;
}

}  // namespace engine
