/*
 * Loops over ::write, advancing past what each call took; EINTR retries the same bytes, another
 * error stops it, and an empty view succeeds without a call.
 */
#include "platform/io/WholeWrite.h"

#include <cerrno>
#include <unistd.h>

namespace mirvo::platform {

bool writeWhole(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace mirvo::platform
