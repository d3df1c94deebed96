#include "dovo/editor_ui/layer_editor_dlg.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <charconv>
#include <cmath>

#include "dovo/editor_model/text_ids.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/editor_document.hpp"
#include "dovo/editor_ui/messages.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/ui/qt_bridge.hpp"

namespace dovo::editor {

namespace {

constexpr int kThicknessLimit = 30;  // characters of the thickness edit

}  // namespace

std::optional<double> ThicknessFromText(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) {
        return 0.0;
    }
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    if (*begin == '+') {
        ++begin;
    }
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        return std::nullopt;
    }
    if (result.ec != std::errc()) {
        return 0.0;
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

CLayerEditorDlg::CLayerEditorDlg(EditorDocument& doc, QWidget* parent) : ui::Dialog("LayerEditor", parent), doc_(doc) {
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(kList));
    list_->setGeometry(MapDialogRect(6, 7, 47, 99));
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            OnSelectionChange(row);
        }
    });
    const auto button = [this](int id, const char* text, QRect rect) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::number(id));
        b->setGeometry(rect);
        QObject::connect(b, &QPushButton::clicked, this, [this, id] { OnButton(id); });
        return b;
    };
    button(kNew, "&New", MapDialogRect(63, 9, 41, 20));
    button(kCopy, "&Copy", MapDialogRect(63, 32, 41, 20));
    button(kUp, "&Up", MapDialogRect(63, 55, 41, 20));
    button(kDown, "Do&wn", MapDialogRect(63, 78, 41, 20));
    button(kDelete, "&Delete", MapDialogRect(63, 101, 41, 20));
    auto* flip = new QGroupBox(QStringLiteral("&Flip"), this);
    flip->setObjectName(QStringLiteral("102"));
    flip->setGeometry(MapDialogRect(110, 7, 48, 82));
    button(kFlipLength, "&Length", MapDialogRect(115, 20, 41, 20));
    button(kFlipWidth, "&Width", MapDialogRect(115, 43, 41, 20));
    button(kFlipBoth, "&Both", MapDialogRect(115, 66, 41, 20));
    button(kCenter, "&Center", MapDialogRect(115, 95, 41, 20));
    pad_ = new QCheckBox(QStringLiteral("&Pad"), this);
    pad_->setObjectName(QString::number(kPad));
    pad_->setGeometry(MapDialogRect(5, 127, 34, 10));
    QObject::connect(pad_, &QCheckBox::clicked, this, [this] { OnButton(kPad); });
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setGeometry(MapDialogRect(108, 132, 50, 14));
    QObject::connect(close, &QPushButton::clicked, this, [this] { done(ui::kDialogOk); });
    thickness_edit_ = new QLineEdit(this);
    thickness_edit_->setObjectName(QString::number(kThickness));
    thickness_edit_->setMaxLength(kThicknessLimit);
    thickness_edit_->setGeometry(MapDialogRect(47, 133, 40, 13));
    QObject::connect(thickness_edit_, &QLineEdit::editingFinished, this, [this] { OnThicknessKillFocus(); });
    thickness_label_ = new QLabel(QStringLiteral("Thickness"), this);
    thickness_label_->setObjectName(QStringLiteral("159"));
    thickness_label_->setGeometry(MapDialogRect(4, 138, 37, 8));
    const QRect size = MapDialogRect(0, 0, 163, 154);
    setFixedSize(size.width(), size.height());
}

bool CLayerEditorDlg::OnInitDialog() {
    setWindowTitle(ui::FromCp1252(DictText(text::kLayerEditorCaption)));
    static constexpr std::pair<int, int> kTexts[] = {
        {kPad, text::kLayerPad},
        {kNew, text::kLayerNew},
        {kCopy, text::kLayerCopy},
        {kUp, text::kLayerUp},
        {kDown, text::kLayerDown},
        {kDelete, text::kLayerDelete},
        {kFlipLength, text::kLayerFlipLength},
        {102, text::kLayerFlipGroup},
        {kFlipWidth, text::kLayerFlipWidth},
        {kFlipBoth, text::kLayerFlipBoth},
        {kCenter, text::kLayerCenter},
        {1, text::kExit},
    };
    for (const auto& [id, text] : kTexts) {
        const QString name = QString::number(id);
        if (auto* b = findChild<QAbstractButton*>(name)) {
            b->setText(ui::FromCp1252(DictText(text)));
        } else if (auto* g = findChild<QGroupBox*>(name)) {
            g->setTitle(ui::FromCp1252(DictText(text)));
        }
    }
    // The pad thickness is not offered here.
    thickness_label_->hide();
    thickness_edit_->hide();
    RefreshLayerList();
    return true;
}

void CLayerEditorDlg::RefreshLayerList() {
    CLoadModel& m = doc_.Model();
    const int n = int(m.layers.size());
    {
        const QSignalBlocker block(list_);
        list_->setUpdatesEnabled(false);
        list_->clear();
        for (const std::string& entry : m.FillLayerListBox()) {
            list_->addItem(ui::FromCp1252(entry));
        }
        list_->setUpdatesEnabled(true);
        list_->setCurrentRow(n - m.current_layer - 1);
    }
    const CLoadLayer* layer = m.GetLayer(m.current_layer);
    pad_->setChecked(layer != nullptr && layer->pad != 0);
    const double thickness = m.layer_edit.pad_thickness * (m.header.english ? kInchesPerMm : 1.0);
    thickness_edit_->setText(QString::fromStdString(FormatFixed(thickness, 0, 2)));
}

bool CLayerEditorDlg::CurrentLayerUneven() const {
    const CLoadLayer* layer = doc_.Model().GetLayer(doc_.Model().current_layer);
    return layer != nullptr && CLoadModel::IsLayerUneven(layer->blocks);
}

void CLayerEditorDlg::Changed() { doc_.UpdateViews(hint::kLayerEdited); }

void CLayerEditorDlg::OnSelectionChange(int entry) {
    CLoadModel& m = doc_.Model();
    const int n = int(m.layers.size());
    const int layer = n - entry - 1;
    if (layer < 1 || layer >= n) {
        return;
    }
    if (m.current_layer != n - 1 && CurrentLayerUneven()) {
        const QSignalBlocker block(list_);
        list_->setCurrentRow(n - m.current_layer - 1);
        ui::Beep();
        return;
    }
    m.current_layer = layer;
    RefreshLayerList();
    Changed();
}

void CLayerEditorDlg::OnButton(int control) {
    CLoadModel& m = doc_.Model();
    CLoadLayer* layer = m.GetLayer(m.current_layer);
    switch (control) {
    case kNew: TellOutcome(m.NewLayer()), RefreshLayerList(); break;
    case kCopy:
        if (layer == nullptr || CurrentLayerUneven()) {
            ui::Beep();
            return;
        }
        if (const Outcome copied = m.CopyLayer(*layer); !copied) {
            TellOutcome(copied);
            return;
        }
        RefreshLayerList();
        break;
    case kUp:
    case kDown:
        if (CurrentLayerUneven()) {
            ui::Beep();
            return;
        }
        control == kUp ? m.MoveLayerUp() : m.MoveLayerDown();
        RefreshLayerList();
        break;
    case kDelete: m.DeleteLayer(), RefreshLayerList(); break;
    case kCenter:
    case kFlipLength:
    case kFlipWidth:
    case kFlipBoth:
        if (layer == nullptr) {
            return;
        }
        if (control == kCenter) {
            m.CenterLayer(*layer);
        }
        if (control == kFlipLength || control == kFlipBoth) {
            m.FlipLayerLength(*layer);
        }
        if (control == kFlipWidth || control == kFlipBoth) {
            m.FlipLayerWidth(*layer);
        }
        break;
    case kPad:
        if (layer != nullptr) {
            layer->pad = pad_->isChecked() ? 1 : 0;
        }
        break;
    default: return;
    }
    Changed();
}

void CLayerEditorDlg::OnThicknessKillFocus() {
    CLoadModel& m = doc_.Model();
    const std::optional<double> value = ThicknessFromText(thickness_edit_->text().toStdString());
    const double factor = m.header.english ? kInchesPerMm : 1.0;
    if (value) {
        m.layer_edit.pad_thickness = *value / factor;
    }
    thickness_edit_->setText(QString::fromStdString(FormatFixed(m.layer_edit.pad_thickness * factor, 0, 2)));
}

}  // namespace dovo::editor
