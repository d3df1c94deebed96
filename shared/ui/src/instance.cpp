// One running instance per program title and user: the first instance listens on a local socket named after its
// title; a later one asks it to bring its window to the front and ends. Only the user's own processes are heard:
// the socket is made for its owner alone, and each side checks the user at the other end.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <memory>

#include "dovo/shared/forms.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/text.hpp"

namespace dovo::shared {

namespace {

constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 1000;
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

std::unique_ptr<QLocalServer> g_listener;

// The socket of a title: in the user's runtime folder when there is one, else Qt's folder for sockets; the user's
// id in the name keeps users apart, a hash of the title keeps any character out of it.
QString SocketNameFor(const std::string& title) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(title), QCryptographicHash::Sha256).toHex().left(24);
    const QString name = QStringLiteral("dovopack-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime + QLatin1Char('/') + name;
    }
    return name;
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
    auto listener = std::make_unique<QLocalServer>();
    listener->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener->listen(name)) {
        // Nobody answered on the name: what is left there is a socket of an instance that ended without tidying.
        QLocalServer::removeServer(name);
        if (!listener->listen(name)) {
            return;  // then this instance runs without answering later ones
        }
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
    const QString name = SocketNameFor(title);
    if (AskEarlierInstance(name)) {
        dovo::ui::EndProgram(0);
    }
    StopInstanceListener();
    Listen(name, QString::fromStdString(dovo::win::Cp1252ToUtf8(title)));
}

void StopInstanceListener() { g_listener.reset(); }

}  // namespace dovo::shared
