#include "engine/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace eng {

namespace {

FileRead failed(int err) {
    FileRead r;
    r.missing = err == ENOENT || err == ENOTDIR;
    r.problem = "cannot be read (" + std::error_code(err, std::system_category()).message() + ")";
    return r;
}

FileRead refused(std::string problem) {
    FileRead r;
    r.problem = std::move(problem);
    return r;
}

}  // namespace

FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out) {
    out.clear();
    // Opening a FIFO without O_NONBLOCK waits for a writer; what it is is checked on the
    // descriptor, so nothing can be swapped in between the check and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failed(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return failed(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused("is not a regular file");
    }
    // A file that grows while it is read is still cut off at the limit.
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return refused(tooLarge);
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
                ::close(fd);
                out.clear();
                return refused(tooLarge);
            }
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int err = errno;
            ::close(fd);
            out.clear();
            return failed(err);
        }
    }
    ::close(fd);
    FileRead r;
    r.ok = true;
    return r;
}

}  // namespace eng
