// Runs a command with NO_SERVER_DISPLAY naming an X display where no server runs, and keeps it so
// for as long as the command runs: it holds the display's abstract socket bound, which keeps off
// any X server picking its own number, and its lock file, which keeps off one started there.
// Usage: hold_display COMMAND [ARGUMENT...]
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The socket bound to the display's abstract name, or -1 when something holds it.
int BindAbstract(int display) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays 0: the abstract name.
    const int size = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1,
                                   "/tmp/.X11-unix/X%d", display);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(size));
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        return fd;
    }
    if (fd >= 0) {
        close(fd);
    }
    return -1;
}

// The lock file an X server writes, with this process as its owner; false when it exists.
bool Lock(const char* path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (fd < 0) {
        return false;
    }
    char pid[16];
    const int length = std::snprintf(pid, sizeof pid, "%10d\n", int(getpid()));
    const bool written = write(fd, pid, std::size_t(length)) == length;
    close(fd);
    return written;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: hold_display COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    for (int display = 1; display < 1000; ++display) {
        char socketFile[64], lock[64], name[16];
        std::snprintf(socketFile, sizeof socketFile, "/tmp/.X11-unix/X%d", display);
        std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", display);
        std::snprintf(name, sizeof name, ":%d", display);
        struct stat info {};
        const int held = BindAbstract(display);
        if (held < 0) {
            continue;
        }
        if (stat(socketFile, &info) == 0 || !Lock(lock)) {
            close(held);
            continue;
        }
        setenv("NO_SERVER_DISPLAY", name, 1);
        const pid_t child = fork();
        if (child == 0) {
            execvp(argv[1], argv + 1);
            std::perror(argv[1]);
            _exit(127);
        }
        int status = 0;
        while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        unlink(lock);
        close(held);
        if (child < 0) {
            return 1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::fputs("hold_display: no display number is free\n", stderr);
    return 1;
}
