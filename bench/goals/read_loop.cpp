// The yardstick of a run that reads a folder of files: each file named on the command line opened, read to its end
// into one buffer and closed, nothing else. Exit status 1 when a file cannot be read.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int main(int argc, char* argv[]) {
    static char buffer[65536];
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            status = 1;
            continue;
        }
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0 || (n < 0 && errno == EINTR)) {
                continue;
            }
            if (n < 0) {
                status = 1;
            }
            break;
        }
        ::close(fd);
    }
    return status;
}
