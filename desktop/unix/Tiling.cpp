#include "Tiling.h"

#include "Desktop.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Desktop {

namespace {

// Sway answers at once; a hung one must not hold the window for long.
constexpr int DeadlineMs = 500;

// The IPC's message: its magic, the payload's length and the message's type, in the host's byte
// order, then the payload.
constexpr char Magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t HeaderSize = sizeof Magic + 2 * sizeof(std::uint32_t);
constexpr std::uint32_t GetTree = 4;
// Sway's whole layout comes in one reply; a larger one is no layout of a desktop's.
constexpr std::uint32_t LargestReply = 64U << 20;

// All of size bytes, or false once the deadline has passed or the socket closed.
bool ReadAll(int fd, char* into, std::size_t size, const QDeadlineTimer& deadline) {
    pollfd wait{fd, POLLIN, 0};
    while (size > 0) {
        if (poll(&wait, 1, int(deadline.remainingTime())) <= 0) {
            return false;
        }
        const ssize_t read = recv(fd, into, size, 0);
        if (read <= 0) {
            return false;
        }
        into += read;
        size -= std::size_t(read);
    }
    return true;
}

// Sway's layout, as GET_TREE gives it; empty where it does not answer.
QByteArray Tree(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) {
        return {};
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return {};
    }
    QByteArray tree;
    const QDeadlineTimer deadline(DeadlineMs);
    char header[HeaderSize] = {};
    std::memcpy(header, Magic, sizeof Magic);
    std::memcpy(header + sizeof Magic + sizeof(std::uint32_t), &GetTree, sizeof GetTree);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, header, sizeof header, MSG_NOSIGNAL) == ssize_t(sizeof header) &&
        ReadAll(fd, header, sizeof header, deadline) &&
        std::memcmp(header, Magic, sizeof Magic) == 0) {
        std::uint32_t length = 0;
        std::memcpy(&length, header + sizeof Magic, sizeof length);
        if (length <= LargestReply) {
            tree.resize(qsizetype(length));
            if (!ReadAll(fd, tree.data(), length, deadline)) {
                tree.clear();
            }
        }
    }
    close(fd);
    return tree;
}

// The node of this process's window in the layout, which sway marks with the process's id.
QJsonObject Ours(const QJsonObject& node, qint64 pid) {
    if (node["pid"].toInteger() == pid) {
        return node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node[QLatin1String(children)].toArray()) {
            if (QJsonObject found = Ours(child.toObject(), pid); !found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

} // namespace

bool Tiled() {
    const QByteArray socket = qgetenv("SWAYSOCK");
    if (Current() != WindowSystem::Wayland || socket.isEmpty()) {
        return false;
    }
    const QJsonObject ours = Ours(QJsonDocument::fromJson(Tree(socket)).object(), getpid());
    // A floating window is a "floating_con"; one in the layout a "con".
    return ours["type"].toString() == QLatin1String("con");
}

} // namespace Desktop
