#pragma once
// A full disk as the test process sees it: while a FileSizeLimit lives, no
// file the process writes grows past `bytes` bytes, and a write beyond fails
// instead of raising SIGXFSZ. Works for every user, root included, which
// read-only folders do not.
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        mPrevious = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mPrevious);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mOld{};
    void (*mPrevious)(int) = nullptr;
};

}  // namespace testsupport
