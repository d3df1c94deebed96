// One running instance per program title and user: the first instance listens on a local socket named after its
// title; a later one asks it to bring its window to the front and ends. Only the user's own processes are heard:
// the socket lies in a folder only the user may enter and make files in, it is made for its owner alone, and each
// side checks the user at the other end. Instances started together take turns: each asks and starts to listen
// under the socket's lock (a lock file beside it), so no two both find nobody and the second never takes the first
// one's socket away.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>

#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "dovo/shared/forms.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/win/file_lock.hpp"

namespace dovo::shared {

namespace {

constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 1000;
// Long enough for an instance to ask and start listening; a turn held longer (a hung instance of the user's) is not
// waited for: the instance then goes on without its turn, as it would without the lock.
constexpr std::chrono::milliseconds kTurnWait{5000};
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

std::unique_ptr<QLocalServer> g_listener;

// A folder that is the user's alone: a real folder (no link to one), the user's own, that neither its group nor
// anybody else may enter. Nobody else can put a socket or a lock file there, nor take one away.
bool IsPrivateFolder(const QString& folder) {
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Makes the folder (for the user alone) when it is missing and tells whether it is private. What another user made
// at that name first, or a link put there, is left as it is and not used.
bool MakePrivateFolder(const QString& folder) {
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return IsPrivateFolder(folder);
}

// Where the user's sockets lie: the runtime folder when it is the user's alone; else a folder of the user's own in
// the temporary folder, or, where another user has taken that name, in the user's cache folder. Empty when there is
// none: the program then runs without the one-instance rule rather than on a socket others could reach.
QString SocketFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime)) {
        return runtime;
    }
    const QString own = QStringLiteral("/dovopack-%1").arg(::geteuid());
    if (MakePrivateFolder(QDir::tempPath() + own)) {
        return QDir::tempPath() + own;
    }
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() && !qEnvironmentVariable("HOME").isEmpty()) {
        cache = qEnvironmentVariable("HOME") + QStringLiteral("/.cache");
    }
    if (!cache.isEmpty()) {
        ::mkdir(QFile::encodeName(cache).constData(), 0700);
        if (MakePrivateFolder(cache + own)) {
            return cache + own;
        }
    }
    return {};
}

// The socket of a title, its full path: the user's id in the name keeps users apart, a hash of the title keeps any
// character out of it. Empty when the user has no folder for sockets.
QString SocketPathFor(const std::string& title) {
    const QString folder = SocketFolder();
    if (folder.isEmpty()) {
        return {};
    }
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(title), QCryptographicHash::Sha256).toHex().left(24);
    return folder + QStringLiteral("/dovopack-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

// Whether a process listens on the socket, whether or not it answers: only a refused connection (or nothing there
// at all) says that nobody does. Anything that cannot be judged counts as somebody listening.
bool SomebodyListens(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        return true;
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return true;
    }
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                         (errno == ECONNREFUSED || errno == ENOENT);
    ::close(fd);
    return !refused;
}

// The process at the other end of a connected local socket belongs to this user.
bool PeerIsThisUser(qintptr descriptor) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
        return false;
    }
    return peer.uid == getuid();
}

// The window that stands for the program: a shown top-level window with the program's title, else the modal
// window in front, else the first shown top-level window.
QWidget* ProgramWindow(const QString& title) {
    QWidget* first_shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() && !window->isMinimized()) {
            continue;
        }
        if (window->windowTitle() == title) {
            return window;
        }
        if (first_shown == nullptr) {
            first_shown = window;
        }
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return first_shown;
}

void BringToFront(const QString& title) {
    QWidget* window = ProgramWindow(title);
    if (window == nullptr) {
        return;
    }
    if (window->isMinimized()) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void ServeConnection(QLocalSocket* socket, const QString& title) {
    if (!PeerIsThisUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, title] {
        // One short request; anything longer is no request of ours.
        constexpr qint64 kLimit = 64;
        const QByteArray request = socket->read(kLimit);
        if (request.startsWith(kRaiseRequest)) {
            BringToFront(title);
        }
        socket->disconnectFromServer();
    });
}

// Asks a running instance to come to the front; false when there is none (or it is not this user's).
bool AskEarlierInstance(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs)) {
        return false;
    }
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(kRaiseRequest);
    const bool sent = socket.waitForBytesWritten(kWriteMs);
    socket.disconnectFromServer();
    return sent;
}

void Listen(const QString& name, const QString& title) {
    // A socket of that name that somebody listens on belongs to a live instance (one that did not answer in time):
    // it stays, and this instance runs without answering later ones. The server would otherwise put its own in its
    // place. Only a socket nobody listens on (left by an instance that ended without tidying) is removed.
    if (SomebodyListens(name)) {
        return;
    }
    QLocalServer::removeServer(name);
    auto listener = std::make_unique<QLocalServer>();
    listener->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener->listen(name)) {
        return;
    }
    QLocalServer* server = listener.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, title] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            ServeConnection(socket, title);
        }
    });
    g_listener = std::move(listener);
}

}  // namespace

void ActivatePrevInstance() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    const std::string& title = Shared().program.title;
    const QString name = SocketPathFor(title);
    if (name.isEmpty()) {
        return;
    }
    const dovo::win::ScopedFileLock turn(QFile::encodeName(name).toStdString(), kTurnWait);
    if (AskEarlierInstance(name)) {
        dovo::ui::EndProgram(0);
    }
    StopInstanceListener();
    Listen(name, dovo::ui::FromCp1252(title));
}

void StopInstanceListener() { g_listener.reset(); }

}  // namespace dovo::shared
