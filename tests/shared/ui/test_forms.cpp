// The routines on forms and controls, on small forms built here, with the screen injected through the host.
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dovo/shared/forms.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "qt_app.hpp"
#include "recording_host.hpp"
#include "scratch.hpp"

namespace dovo::shared::test {
namespace {

using dovo::ui::RecordingHost;
using dovo::ui::ScreenInfo;

class FormsTest : public ::testing::Test {
protected:
    FormsTest() {
        dovo::test_support::QtApp();
        ResetSharedModule();
        ScreenInfo screen;
        screen.width = 1024;
        screen.height = 768;
        host_.SetScreen(screen);
    }
    ~FormsTest() override { ResetSharedModule(); }

    RecordingHost host_;
    dovo::ui::ScopedHost scope_{host_};
};

QFont FontOfSize(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

// A form of the 640 x 480 design: a button, a combo box, a text box, and a frame whose font (10 points) the label
// inside it takes from it.
struct SmallForm {
    QWidget form;
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &form);
    QComboBox* combo = new QComboBox(&form);
    QTextEdit* text = new QTextEdit(&form);
    QFrame* frame = new QFrame(&form);
    QLabel* label = new QLabel(QStringLiteral("Inside"), frame);
    int combo_height = 0;

    SmallForm() {
        form.setFont(FontOfSize(8));
        form.setGeometry(100, 100, 640, 480);
        button->setGeometry(10, 20, 100, 30);
        combo->setGeometry(10, 60, 120, combo->sizeHint().height());
        combo_height = combo->height();
        text->setGeometry(10, 300, 200, 100);
        frame->setGeometry(200, 100, 200, 100);
        frame->setFont(FontOfSize(10));
        label->setGeometry(10, 10, 80, 20);
    }
};

TEST_F(FormsTest, ScaleFormControlsMovesResizesAndScalesEachFontOnce) {
    SmallForm f;
    ScaleFormControls(1.6F, 1.5F, f.form);

    EXPECT_EQ(f.button->geometry(), QRect(16, 30, 160, 45));
    // A combo box keeps the height its font gives it.
    EXPECT_EQ(f.combo->geometry(), QRect(16, 90, 192, f.combo_height));
    EXPECT_EQ(f.text->geometry(), QRect(16, 450, 320, 150));
    EXPECT_EQ(f.frame->geometry(), QRect(320, 150, 320, 150));
    EXPECT_EQ(f.label->geometry(), QRect(16, 15, 128, 30));  // inside the frame, in its coordinates
    // Fonts times (1.6 + 1.5) / 2: the label inside the frame once, not twice.
    EXPECT_NEAR(f.button->font().pointSizeF(), 8 * 1.55, 1e-5);
    EXPECT_NEAR(f.frame->font().pointSizeF(), 10 * 1.55, 1e-5);
    EXPECT_NEAR(f.label->font().pointSizeF(), 10 * 1.55, 1e-5);
    EXPECT_EQ(f.form.size(), QSize(1024, 720));
    EXPECT_EQ(f.form.pos(), QPoint(100, 100));
}

TEST_F(FormsTest, AMaximisedFormScalesItsControlsButNotItself) {
    SmallForm f;
    f.form.setWindowState(Qt::WindowMaximized);
    const QSize before = f.form.size();
    ScaleFormControls(2.0F, 2.0F, f.form);
    EXPECT_EQ(f.button->geometry(), QRect(20, 40, 200, 60));
    EXPECT_EQ(f.form.size(), before);
}

TEST_F(FormsTest, ScaleFormControlsLeavesWhatCannotBeScaled) {
    SmallForm f;
    const QRect button = f.button->geometry();
    // Beyond any widget size: each control keeps its geometry and font; nothing stops the routine.
    ScaleFormControls(1e9F, 1e9F, f.form);
    EXPECT_EQ(f.button->geometry(), button);
    EXPECT_DOUBLE_EQ(f.button->font().pointSizeF(), 8);
    EXPECT_EQ(f.form.size(), QSize(640, 480));
}

TEST_F(FormsTest, CenterFormOnScreen) {
    const struct {
        const char* name;
        ScreenInfo screen;
        QSize size;
        Qt::WindowState state;
        std::optional<QPoint> expected;  // nullopt: where it was
    } cases[] = {
        {"centred", {}, QSize(400, 300), Qt::WindowNoState, QPoint(312, 234)},
        {"odd halves round to even", {}, QSize(401, 301), Qt::WindowNoState, QPoint(312, 234)},
        {"larger than the screen", {}, QSize(1200, 900), Qt::WindowNoState, QPoint(0, 0)},
        {"maximised stays", {}, QSize(400, 300), Qt::WindowMaximized, std::nullopt},
    };
    for (const auto& c : cases) {
        QWidget form;
        form.setGeometry(5, 5, c.size.width(), c.size.height());
        form.setWindowState(c.state);
        host_.SetScreen(c.screen);
        const QPoint before = form.pos();
        CenterFormOnScreen(form);
        EXPECT_EQ(form.pos(), c.expected.value_or(before)) << c.name;
    }
}

TEST_F(FormsTest, CenterWindowOnScreenHalvesByIntegerDivisionOnTheScreensPlace) {
    ScreenInfo second;
    second.left = 1920;
    second.top = 10;
    host_.SetScreen(second);
    QWidget window;
    window.resize(401, 301);
    CenterWindowOnScreen(window);
    EXPECT_EQ(window.pos(), QPoint(1920 + 311, 10 + 233));
}

TEST_F(FormsTest, CenterFormInForm) {
    QWidget parent;
    parent.setGeometry(0, 0, 600, 400);
    QWidget* inner = new QWidget(&parent);
    inner->resize(200, 100);
    CenterFormInForm(parent, *inner);
    EXPECT_EQ(inner->pos(), QPoint(200, 150));
    inner->resize(800, 100);
    CenterFormInForm(parent, *inner);
    EXPECT_EQ(inner->pos(), QPoint(0, 150));
}

TEST_F(FormsTest, TrimSystemMenuTakesTheButtonsAway) {
    QWidget form;
    TrimSystemMenu(form);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowTitleHint));

    QWidget full;
    full.show();
    TrimSystemMenuFull(full);
    EXPECT_FALSE(full.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(full.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(full.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(full.isVisible());  // shown again after its flags changed
}

TEST_F(FormsTest, TextSelection) {
    QLineEdit line(QStringLiteral("hello"));
    SelectAllText(line);
    EXPECT_EQ(line.selectedText(), QStringLiteral("hello"));
    ClearTextSelection(line);
    EXPECT_FALSE(line.hasSelectedText());
    EXPECT_EQ(line.cursorPosition(), 0);

    QTextEdit text;
    text.setPlainText(QStringLiteral("two\nlines"));
    SelectAllText(text);
    EXPECT_EQ(text.textCursor().selectedText(), QStringLiteral("two\u2029lines"));
    ClearTextSelection(text);
    EXPECT_FALSE(text.textCursor().hasSelection());
    EXPECT_EQ(text.textCursor().position(), 0);

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("item"));
    SelectAllText(combo);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("item"));

    QPushButton button(QStringLiteral("not a text"));
    SelectAllText(button);  // nothing to select: left alone
    ClearTextSelection(button);
}

TEST_F(FormsTest, ScaleStatusBarWidensFivePanels) {
    Shared().layout.factor_x = 1.5F;
    Shared().layout.factor_y = 2.0F;
    QStatusBar bar;
    bar.setFont(FontOfSize(8));
    std::vector<QLabel*> panels;
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(QString::number(i));
        panel->setFixedWidth(100);
        bar.addWidget(panel);
        panels.push_back(panel);
    }
    ScaleStatusBar(bar);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(panels[static_cast<std::size_t>(i)]->minimumWidth(), 150) << i;
    }
    EXPECT_EQ(panels[5]->minimumWidth(), 100);
    EXPECT_DOUBLE_EQ(bar.font().pointSizeF(), 16);
}

TEST_F(FormsTest, ASecondInstanceBringsTheFirstToTheFrontAndEnds) {
    const std::string title = "Instance test " + std::to_string(getpid());
    Shared().program.title = title;
    QWidget window;
    window.setWindowTitle(QString::fromStdString(title));
    window.showMinimized();

    ActivatePrevInstance();  // the first: it listens
    int end_code = -1;
    try {
        ActivatePrevInstance();  // as a second instance would
    } catch (const dovo::ui::EndProgramRequested& e) {
        end_code = e.exit_code;
    }
    EXPECT_EQ(end_code, 0);
    QElapsedTimer waited;
    waited.start();
    while (window.isMinimized() && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_FALSE(window.isMinimized());
    StopInstanceListener();

    // With nobody listening the next one is a first instance again.
    ActivatePrevInstance();
    StopInstanceListener();
    EXPECT_EQ(host_.Calls().size(), 1u);
}

// A listening socket of our own at a path, made before the instance looks.
class RawSocket {
public:
    explicit RawSocket(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        address_ = address;
    }
    ~RawSocket() {
        for (const int fd : clients_) {
            close(fd);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    bool Bound() const { return bound_; }
    // Listens without ever accepting, its queue full: alive, but it never answers.
    void ListenAndFill() {
        listen(fd_, 0);
        for (int i = 0; i < 8; ++i) {
            const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            clients_.push_back(client);
            if (connect(client, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0) {
                break;  // the queue is full
            }
        }
    }
    // Gone without tidying: the file stays, nobody listens.
    void Close() {
        close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool bound_ = false;
    sockaddr_un address_{};
    std::vector<int> clients_;
};

ino_t InodeOf(const std::filesystem::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Where the instances of a title meet: the one socket the first instance makes in the runtime folder.
std::filesystem::path SocketOfTitle(const std::filesystem::path& runtime) {
    ActivatePrevInstance();
    std::filesystem::path socket;
    for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
        if (entry.is_socket()) {
            socket = entry.path();
        }
    }
    StopInstanceListener();
    return socket;
}

// Two instances started together: the second's listen fails on the first one's socket. A socket somebody listens
// on stays, even when it does not answer in time; only one nobody listens on is taken over.
TEST_F(FormsTest, OnlyASocketNobodyListensOnIsTakenOver) {
    // A short folder of its own: a socket's path has room for 107 bytes only.
    char folder[] = "/tmp/dovo-rt-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::unique_ptr<char, void (*)(char*)> remove_folder(folder, [](char* f) {
        std::error_code ec;
        std::filesystem::remove_all(f, ec);
    });
    dovo::test_support::EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", folder);
    Shared().program.title = "Socket test";
    const std::filesystem::path socket = SocketOfTitle(folder);
    ASSERT_FALSE(socket.empty());
    std::filesystem::remove(socket);
    {
        RawSocket live(socket.string());
        ASSERT_TRUE(live.Bound());
        live.ListenAndFill();
        const ino_t inode = InodeOf(socket);
        ActivatePrevInstance();  // asks in vain, cannot listen: runs on without answering
        StopInstanceListener();
        EXPECT_EQ(InodeOf(socket), inode);
        EXPECT_TRUE(host_.Calls().empty());
    }
    std::filesystem::remove(socket);
    {
        RawSocket stale(socket.string());
        ASSERT_TRUE(stale.Bound());
        stale.Close();
    }
    ActivatePrevInstance();  // nobody listens: taken over
    int end_code = -1;
    try {
        ActivatePrevInstance();
    } catch (const dovo::ui::EndProgramRequested& e) {
        end_code = e.exit_code;
    }
    EXPECT_EQ(end_code, 0);
    StopInstanceListener();
}

// A short folder of its own under /tmp, removed at the end (a socket's path has room for 107 bytes only).
class ShortFolder {
public:
    explicit ShortFolder(mode_t mode) {
        if (mkdtemp(path_) != nullptr) {
            chmod(path_, mode);
        }
    }
    ~ShortFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ShortFolder(const ShortFolder&) = delete;
    ShortFolder& operator=(const ShortFolder&) = delete;
    std::string Path() const { return path_; }

private:
    char path_[32] = "/tmp/dovo-sock-XXXXXX";
};

// Another user (nobody) who listens on sockets at the given paths until the object goes, having made the folders
// given first (open to all, as he would leave them).
class OtherUsersListener {
public:
    OtherUsersListener(const std::vector<std::string>& folders, const std::vector<std::string>& sockets) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(stop_) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(stop_[1]);
            if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                setresuid(65534, 65534, 65534) != 0) {
                _exit(2);
            }
            for (const std::string& folder : folders) {
                mkdir(folder.c_str(), 0777);
                chmod(folder.c_str(), 0777);
            }
            for (const std::string& path : sockets) {
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::memcpy(address.sun_path, path.c_str(), path.size());
                const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                    listen(fd, 8) != 0) {
                    _exit(3);
                }
            }
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) {
                _exit(4);
            }
            char wait = 0;
            while (read(stop_[0], &wait, 1) > 0) {}  // until the test closes its end
            _exit(0);
        }
        close(ready[1]);
        close(stop_[0]);
        char go = 0;
        ready_ = pid_ > 0 && read(ready[0], &go, 1) == 1;
        close(ready[0]);
    }
    ~OtherUsersListener() {
        close(stop_[1]);
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    OtherUsersListener(const OtherUsersListener&) = delete;
    OtherUsersListener& operator=(const OtherUsersListener&) = delete;
    bool Ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    int stop_[2] = {-1, -1};
    bool ready_ = false;
};

// Without a runtime folder the sockets lie in a folder of the user's alone. Another user who listens where a socket
// of the title would lie in the shared temporary folder, or who made the folder of that name the user's own sockets
// would go in, turns nothing off: the first instance still listens, and a second one still finds it and ends.
TEST_F(FormsTest, AnotherUsersSocketsInTheTemporaryFolderAreNotTrusted) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    const ShortFolder temp(01777);
    const ShortFolder home(0700);
    dovo::test_support::EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", std::nullopt);
    env.Set("XDG_CACHE_HOME", std::nullopt);
    env.Set("TMPDIR", temp.Path());
    env.Set("HOME", home.Path());
    const std::string title = "Shared temporary folder test";
    Shared().program.title = title;
    const std::string name = "dovopack-" + std::to_string(getuid()) + "-" +
                             QCryptographicHash::hash(QByteArray::fromStdString(title), QCryptographicHash::Sha256)
                                 .toHex()
                                 .left(24)
                                 .toStdString();
    const std::string taken_folder = temp.Path() + "/dovopack-" + std::to_string(geteuid());
    const OtherUsersListener other({taken_folder}, {temp.Path() + "/" + name, taken_folder + "/" + name});
    ASSERT_TRUE(other.Ready());

    ActivatePrevInstance();  // the first: it listens
    int end_code = -1;
    try {
        ActivatePrevInstance();  // as a second instance would
    } catch (const dovo::ui::EndProgramRequested& e) {
        end_code = e.exit_code;
    }
    StopInstanceListener();
    EXPECT_EQ(end_code, 0);
}

}  // namespace
}  // namespace dovo::shared::test
