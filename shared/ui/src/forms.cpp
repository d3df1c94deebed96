// Scaling and centring forms, their title-bar buttons, the status bar and text selection.
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <cmath>
#include <optional>
#include <vector>

#include "dovo/shared/forms.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/numbers.hpp"

namespace dovo::shared {

namespace {

bool InNormalState(const QWidget& form) {
    return (form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
}

// A length times a factor, rounded half to even; nothing when the result is no widget length or position.
std::optional<int> Scaled(int value, double factor) {
    const double scaled = dovo::win::RoundHalfEven(value * factor);
    if (!std::isfinite(scaled) || scaled < -QWIDGETSIZE_MAX || scaled > QWIDGETSIZE_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(scaled);
}

// A widget's size, kept fixed when it was fixed.
void SetSize(QWidget& widget, int width, int height) {
    if (width < 0 || height < 0) {
        return;
    }
    if (widget.minimumSize() == widget.maximumSize()) {
        widget.setFixedSize(width, height);
    } else {
        widget.resize(width, height);
    }
}

// The class of Qt itself a widget is made from (our own classes derive from one).
const QMetaObject* QtClassOf(const QWidget& widget) {
    const QMetaObject* meta = widget.metaObject();
    while (meta != nullptr && meta->className()[0] != 'Q') {
        meta = meta->superClass();
    }
    return meta;
}

// Whether the controls inside a widget are the form's own (a frame, a group, a plain panel or picture box), as
// opposed to the inner parts that a compound control (a combo box, a text edit, a scroll area) places itself.
bool HoldsFormControls(const QWidget& widget) {
    const QMetaObject* meta = QtClassOf(widget);
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject ||
           meta == &QGroupBox::staticMetaObject || meta == &QLabel::staticMetaObject;
}

// The form's controls: its child widgets and those inside its frames, in creation order, windows left out.
void CollectControls(const QWidget& parent, std::vector<QWidget*>& controls) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || widget->objectName().startsWith(QLatin1String("qt_"))) {
            continue;
        }
        controls.push_back(widget);
        if (HoldsFormControls(*widget)) {
            CollectControls(*widget, controls);
        }
    }
}

// The font scaled by the factor; nothing when the size cannot be used.
std::optional<QFont> ScaledFont(QFont font, double factor) {
    if (font.pointSizeF() > 0) {
        const double size = font.pointSizeF() * factor;
        if (!std::isfinite(size) || size <= 0 || size > QWIDGETSIZE_MAX) {
            return std::nullopt;
        }
        font.setPointSizeF(size);
        return font;
    }
    const std::optional<int> pixels = Scaled(font.pixelSize(), factor);
    if (!pixels || *pixels <= 0) {
        return std::nullopt;
    }
    font.setPixelSize(*pixels);
    return font;
}

void ScaleGeometry(QWidget& control, double fx, double fy) {
    const QRect g = control.geometry();
    const std::optional<int> left = Scaled(g.x(), fx);
    const std::optional<int> top = Scaled(g.y(), fy);
    const std::optional<int> width = Scaled(g.width(), fx);
    const std::optional<int> height = Scaled(g.height(), fy);
    if (!left || !top || !width || !height) {
        return;
    }
    control.move(*left, *top);
    // A combo box is as high as its font makes it. Our forms have no lines and no control that has a position
    // without a size, so every other control is moved and resized.
    SetSize(control, *width, qobject_cast<QComboBox*>(&control) != nullptr ? g.height() : *height);
}

// Centres a window in an area of the given size whose top-left corner is origin; `half` halves a length.
template <class Half>
void CenterIn(QWidget& form, QPoint origin, QSize area, Half half) {
    if (!InNormalState(form)) {
        return;
    }
    const QSize size = form.isWindow() ? form.frameGeometry().size() : form.size();
    const int left = std::max(0, half(area.width() - size.width()));
    const int top = std::max(0, half(area.height() - size.height()));
    form.move(origin.x() + left, origin.y() + top);
}

int RoundedHalf(int length) { return static_cast<int>(dovo::win::RoundHalfEven(length / 2.0)); }
int IntegerHalf(int length) { return length / 2; }

// The title-bar buttons a window of its kind shows when nobody chose them.
Qt::WindowFlags DefaultButtons(const QWidget& form) {
    const Qt::WindowType type = form.windowType();
    Qt::WindowFlags buttons = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (type == Qt::Window) {
        buttons |= Qt::WindowMinMaxButtonsHint;
    }
    return buttons;
}

void RemoveButtons(QWidget& form, Qt::WindowFlags removed) {
    Qt::WindowFlags flags = form.windowFlags();
    if ((flags & Qt::CustomizeWindowHint) == 0) {
        flags |= Qt::CustomizeWindowHint | DefaultButtons(form);
    }
    flags &= ~removed;
    if (flags == form.windowFlags()) {
        return;
    }
    // New flags hide a shown window; it comes back as it was.
    const bool visible = form.isVisible();
    form.setWindowFlags(flags);
    if (visible) {
        form.show();
    }
}

}  // namespace

void ScaleFormControls(float factor_x, float factor_y, QWidget& form) {
    const double fx = factor_x;
    const double fy = factor_y;
    std::vector<QWidget*> controls;
    CollectControls(form, controls);
    // Fonts are taken before any is set: a control inside a frame would otherwise inherit the frame's new font and
    // be scaled twice.
    std::vector<QFont> fonts;
    fonts.reserve(controls.size());
    for (const QWidget* control : controls) {
        fonts.push_back(control->font());
    }
    for (QWidget* control : controls) {
        ScaleGeometry(*control, fx, fy);
    }
    const double font_factor = (fx + fy) / 2;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (const std::optional<QFont> font = ScaledFont(fonts[i], font_factor)) {
            controls[i]->setFont(*font);
        }
    }
    if (InNormalState(form)) {
        const std::optional<int> width = Scaled(form.width(), fx);
        const std::optional<int> height = Scaled(form.height(), fy);
        if (width && height) {
            SetSize(form, *width, *height);
        }
    }
}

void ScaleStatusBar(QStatusBar& status_bar) {
    const ScreenLayout& layout = Shared().layout;
    constexpr int kPanels = 5;
    int panels = 0;
    for (QObject* child : status_bar.children()) {
        auto* panel = qobject_cast<QWidget*>(child);
        if (panel == nullptr || qobject_cast<QSizeGrip*>(panel) != nullptr || panel->isWindow()) {
            continue;
        }
        if (panels++ == kPanels) {
            break;
        }
        const int width = panel->minimumWidth() > 0 ? panel->minimumWidth() : panel->width();
        if (const std::optional<int> scaled = Scaled(width, layout.factor_x); scaled && *scaled >= 0) {
            if (panel->minimumWidth() == panel->maximumWidth()) {
                panel->setFixedWidth(*scaled);
            } else {
                panel->setMinimumWidth(*scaled);
            }
        }
    }
    if (const std::optional<QFont> font = ScaledFont(status_bar.font(), layout.factor_y)) {
        status_bar.setFont(*font);
    }
    status_bar.raise();
}

void CenterFormOnScreen(QWidget& form) {
    const dovo::ui::ScreenInfo screen = dovo::ui::Screen();
    CenterIn(form, QPoint(screen.left, screen.top), QSize(screen.width, screen.height), RoundedHalf);
}

void CenterWindowOnScreen(QWidget& window) {
    const dovo::ui::ScreenInfo screen = dovo::ui::Screen();
    CenterIn(window, QPoint(screen.left, screen.top), QSize(screen.width, screen.height), IntegerHalf);
}

void CenterFormInForm(QWidget& parent, QWidget& form) {
    // A form inside the parent is placed in the parent's coordinates, a window of its own on the desktop.
    const bool inside = !form.isWindow() && form.parentWidget() == &parent;
    const QPoint origin = inside ? QPoint(0, 0) : parent.mapToGlobal(QPoint(0, 0));
    CenterIn(form, origin, parent.size(), RoundedHalf);
}

void TrimSystemMenu(QWidget& form) { RemoveButtons(form, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint); }

void TrimSystemMenuFull(QWidget& form) {
    RemoveButtons(form, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

void ClearTextSelection(QWidget& control) {
    if (auto* combo = qobject_cast<QComboBox*>(&control); combo != nullptr && combo->lineEdit() != nullptr) {
        ClearTextSelection(*combo->lineEdit());
    } else if (auto* line = qobject_cast<QLineEdit*>(&control)) {
        line->deselect();
        line->setCursorPosition(0);
    } else if (auto* text = qobject_cast<QTextEdit*>(&control)) {
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(0);
        text->setTextCursor(cursor);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&control)) {
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(0);
        plain->setTextCursor(cursor);
    }
}

void SelectAllText(QWidget& control) {
    if (auto* combo = qobject_cast<QComboBox*>(&control); combo != nullptr && combo->lineEdit() != nullptr) {
        SelectAllText(*combo->lineEdit());
    } else if (auto* line = qobject_cast<QLineEdit*>(&control)) {
        line->setSelection(0, static_cast<int>(line->text().size()));
    } else if (auto* text = qobject_cast<QTextEdit*>(&control)) {
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&control)) {
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
    }
}

}  // namespace dovo::shared
