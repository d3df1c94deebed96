#include "dovo/editor_ui/dialogs.hpp"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/text_ids.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/messages.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/text.hpp"

namespace dovo::editor {

namespace {

constexpr char kPositionSection[] = "Window Positions";
constexpr char kPositionX[] = "xTypeSel";
constexpr char kPositionY[] = "yTypeSel";

std::string IntText(long long value) { return std::to_string(value); }

// The Select Box's owner drawing: items 50 pixels high on a grey ground, previews 40 pixels square.
constexpr int kSelectBoxItemHeight = 50;
constexpr int kPreviewSize = 40;
const QColor kSelectBoxGround(192, 192, 192);
const QColor kShadow(64, 64, 64);

// A frame that looks pressed (dark top and left, white bottom and right) or raised (the other way round).
void DrawFrame(QPainter& painter, const QRect& rect, bool pressed) {
    const QColor top_left = pressed ? kShadow : QColor(Qt::white);
    const QColor bottom_right = pressed ? QColor(Qt::white) : kShadow;
    painter.setPen(top_left);
    painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    painter.setPen(bottom_right);
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
}

// A rectangle given by its edges, as the layout of the items is written.
QRect Edges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The list paints each inner type through the dialog; every item is 50 pixels high.
class InnerTypeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit InnerTypeItemDelegate(CSelectBoxDlg& dialog, LoadDocument& doc)
        : QStyledItemDelegate(&dialog), dialog_(dialog), doc_(doc) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        CLoadModel& model = doc_.Model();
        const int row = index.row();
        if (row < 0 || std::size_t(row) >= model.inner_types.size()) {
            return;
        }
        dialog_.DrawInnerTypeItem(*painter, option.rect, *model.inner_types[std::size_t(row)]);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), kSelectBoxItemHeight);
    }

private:
    CSelectBoxDlg& dialog_;
    LoadDocument& doc_;
};

// Buttons A, B and C are drawn by the dialog.
class OrientationButtonWidget : public QPushButton {
    Q_OBJECT
public:
    OrientationButtonWidget(CSelectBoxDlg& dialog, int button)
        : QPushButton(&dialog), dialog_(dialog), button_(button) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        dialog_.DrawOrientationButton(painter, rect(), button_);
    }

private:
    CSelectBoxDlg& dialog_;
    int button_;
};

}  // namespace

bool ParseNumberText(const std::string& text, double& value) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return false;
    }
    const char* begin = text.data() + first;
    const char* end = text.data() + text.size();
    if (*begin == '+') {
        ++begin;
    }
    double parsed = 0;
    const auto result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc() || !std::isfinite(parsed)) {
        return false;
    }
    for (const char* p = result.ptr; p != end; ++p) {
        if (*p != ' ' && *p != '\t') {
            return false;
        }
    }
    value = parsed;
    return true;
}

// --- Load Statistics -------------------------------------------------------------------------------------------------

std::vector<std::string> ShareTexts(const std::vector<double>& values, double total) {
    std::vector<std::string> texts(values.size());
    if (total == 0 || values.empty()) {
        return texts;
    }
    double running = 0;
    double shown = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        running += values[i] * 100 / total;
        const double part = i + 1 == values.size() ? 100 - shown : std::trunc(running - shown);
        shown += part;
        texts[i] = FormatFixed(part, 0, 0) + "%";
    }
    return texts;
}

namespace {

class TableWriter {
public:
    TableWriter(StatisticsTable& table, int rows, int cols) : table_(table) {
        table.rows = rows;
        table.cols = cols;
        table.cells.assign(std::size_t(rows), std::vector<std::string>(std::size_t(cols)));
    }
    void Set(int row, int col, std::string text) {
        if (row >= 0 && row < table_.rows && col >= 0 && col < table_.cols) {
            table_.cells[std::size_t(row)][std::size_t(col)] = std::move(text);
        }
    }

private:
    StatisticsTable& table_;
};

// Counts, count shares, weights and weight shares of the inner types in four rows from `row`.
void WriteTypeRows(TableWriter& out, const CLoadModel& model, int row, double weight_factor) {
    std::vector<double> counts, weights;
    for (const auto& type : model.inner_types) {
        counts.push_back(model.CountInnerTypeBoxes(type.get()));
        weights.push_back(model.GetInnerTypeWeight(type.get()) * weight_factor);
    }
    const std::vector<std::string> count_shares = ShareTexts(counts, model.CountLoadBoxes());
    const std::vector<std::string> weight_shares = ShareTexts(weights, model.GetLoadWeight() * weight_factor);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int col = int(i) + 1;
        out.Set(row, col, IntText((long long)counts[i]));
        out.Set(row + 1, col, count_shares[i]);
        out.Set(row + 2, col, FormatFixed(weights[i], 0, 2));
        out.Set(row + 3, col, weight_shares[i]);
    }
}

}  // namespace

StatisticsTable BuildLoadStatisticsTable(const CLoadModel& model) {
    StatisticsTable table;
    const int t = int(model.inner_types.size());
    const double weight_factor = model.header.english ? kPoundPerKg : 1.0;
    const double load_weight = model.GetLoadWeight() * weight_factor;
    const int load_type = model.header.load_type;
    const bool known = load_type >= kLoadTypeColumns && load_type <= kLoadTypeVehicle;

    if (known) {
        const bool vehicle = load_type == kLoadTypeVehicle;
        const int axles = vehicle ? std::clamp(model.vehicle.axle_count, 0, 4) : 0;
        const int zones = vehicle ? std::clamp(model.vehicle.zone_count, 0, 3) : 0;
        TableWriter out(table, 6, t + 2 + axles + zones);
        for (int i = 0; i < t; ++i) {
            out.Set(0, i + 1, model.inner_types[std::size_t(i)]->short_name);
        }
        out.Set(1, 0, DictText(text::kStatBoxes));
        out.Set(2, 0, DictText(text::kStatBoxShare));
        out.Set(3, 0, DictText(text::kStatWeight));
        out.Set(4, 0, DictText(text::kStatWeightShare));
        WriteTypeRows(out, model, 1, weight_factor);
        int col = t + 1;
        const auto write_part = [&](const std::string& header, double part) {
            out.Set(0, col, header);
            out.Set(3, col, FormatFixed(part, 0, 2));
            out.Set(4, col, load_weight == 0 ? std::string() : FormatFixed(part * 100 / load_weight, 0, 0) + "%");
            ++col;
        };
        for (int k = 1; k <= axles; ++k) {
            // The axle's part of the load: its computed load less the unladen load it starts from.
            const double unladen = ReadFloat(model.image.axle_record.data() + kAxUnladenKg + 4 * (k - 1));
            const double part = (model.stats.axle_loads[std::size_t(k - 1)] - unladen) * weight_factor;
            write_part(DictText(text::kStatAxle) + " " + IntText(k), part);
        }
        for (int z = 1; z <= zones; ++z) {
            write_part(DictText(text::kStatZone) + " " + IntText(z),
                       model.stats.zone_loads[std::size_t(z - 1)] * weight_factor);
        }
        out.Set(0, col, DictText(text::kStatTotal));
        out.Set(1, col, IntText(model.CountLoadBoxes()));
        out.Set(3, col, FormatFixed(load_weight, 0, 2));
        return table;
    }

    // A load type the editor does not know: one row per load layer, top layer first.
    const int n = std::max(1, int(model.layers.size()));
    TableWriter out(table, n + 4, t + 6);
    for (int i = 0; i < t; ++i) {
        out.Set(0, i + 1, model.inner_types[std::size_t(i)]->short_name);
    }
    out.Set(0, t + 1, DictText(text::kStatTotal));
    out.Set(0, t + 2, DictText(text::kStatWeight));
    out.Set(0, t + 3, DictText(text::kStatHeight));
    out.Set(0, t + 4, DictText(text::kStatWidth));
    out.Set(0, t + 5, DictText(text::kStatLength));
    const auto length_text = [&](int32_t units) {
        return model.header.english ? FormatFixed(model.UnitsToMm(units) * kInchesPerMm, 0, 2)
                                    : IntText(model.UnitsToMmRounded(units));
    };
    for (int row = 1; row < n; ++row) {
        const int layer_index = n - row;
        const CLoadLayer* layer = model.GetLayer(layer_index);
        if (layer == nullptr) {
            continue;
        }
        out.Set(row, 0, IntText(layer_index));
        for (int i = 0; i < t; ++i) {
            out.Set(row, i + 1,
                    IntText(CLoadModel::CountLayerTypeBoxes(layer->blocks, model.inner_types[std::size_t(i)].get())));
        }
        out.Set(row, t + 1, IntText((long long)layer->blocks.size()));
        out.Set(row, t + 2, FormatFixed(CLoadModel::GetLayerWeight(layer->blocks) * weight_factor, 0, 2));
        const CLoadModel::LayerExtents extents = CLoadModel::GetLayerExtents(layer->blocks);
        out.Set(row, t + 3, length_text(layer->top));
        out.Set(row, t + 4, length_text(extents.y_max - extents.y_min));
        out.Set(row, t + 5, length_text(extents.x_max - extents.x_min));
    }
    out.Set(n, 0, DictText(text::kStatTotal));
    out.Set(n + 1, 0, DictText(text::kStatBoxShare));
    out.Set(n + 2, 0, DictText(text::kStatWeight));
    out.Set(n + 3, 0, DictText(text::kStatWeightShare));
    WriteTypeRows(out, model, n, weight_factor);
    out.Set(n, t + 1, IntText(model.CountLoadBoxes()));
    out.Set(n + 2, t + 2, FormatFixed(load_weight, 0, 2));
    return table;
}

namespace {

// The grid wants the size of its whole table: the row labels, every column and every row.
class StatisticsGrid : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return QSize(verticalHeader()->sizeHint().width() + horizontalHeader()->length() + frame,
                     horizontalHeader()->sizeHint().height() + verticalHeader()->length() + frame);
    }
};

}  // namespace

// The first row and the first column of the table are the grid's headers, so the row labels stay in view while the
// columns scroll (and the column heads while the rows do). The grid fills the dialog, which opens as large as the
// table up to the screen and may be resized.
CLoadStatisticsDlg::CLoadStatisticsDlg(const CLoadModel& model, QWidget* parent)
    : ui::Dialog("LoadStatistics", parent), model_(model) {
    grid_ = new StatisticsGrid(this);
    grid_->setObjectName(QStringLiteral("1039"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    const QRect button = MapDialogRect(0, 0, 50, 14);
    ok->setMinimumSize(button.size());
    QObject::connect(ok, &QPushButton::clicked, this, [this] { done(ui::kDialogOk); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    const QRect size = MapDialogRect(0, 0, 322, 179);
    resize(size.width(), size.height());
}

bool CLoadStatisticsDlg::OnInitDialog() {
    setWindowTitle(ui::FromCp1252(DictText(text::kStatisticsCaption)));
    table_ = BuildLoadStatisticsTable(model_);
    const StatisticsTable& table = table_;
    grid_->clear();
    grid_->setRowCount(std::max(table.rows - 1, 0));
    grid_->setColumnCount(std::max(table.cols - 1, 0));
    QStringList heads, labels;
    for (int col = 1; col < table.cols; ++col) heads << ui::FromCp1252(table.At(0, col));
    for (int row = 1; row < table.rows; ++row) labels << ui::FromCp1252(table.At(row, 0));
    grid_->setHorizontalHeaderLabels(heads);
    grid_->setVerticalHeaderLabels(labels);
    for (int row = 1; row < table.rows; ++row) {
        for (int col = 1; col < table.cols; ++col) {
            grid_->setItem(row - 1, col - 1, new QTableWidgetItem(ui::FromCp1252(table.At(row, col))));
        }
    }
    if (table.rows > 1 && table.cols > 1) {
        grid_->setCurrentCell(0, 0);
    }
    grid_->resizeColumnsToContents();
    grid_->resizeRowsToContents();
    // As large as the table, but no larger than the screen less room for the window's frame and caption (which the
    // desktop draws, so their size is not known before the dialog shows).
    layout()->activate();
    QSize wanted = sizeHint().expandedTo(size());
    if (const QScreen* shown_on = screen()) {
        constexpr int kFrameRoom = 16;
        const QRect area = shown_on->availableGeometry();
        wanted = wanted.boundedTo(QSize(area.width() - kFrameRoom,
                                        area.height() - kFrameRoom - style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    }
    resize(wanted);
    return true;
}

std::string CLoadStatisticsDlg::CellText(int row, int col) const {
    const QTableWidgetItem* item = nullptr;
    if (row == 0 && col > 0) {
        item = grid_->horizontalHeaderItem(col - 1);
    } else if (col == 0 && row > 0) {
        item = grid_->verticalHeaderItem(row - 1);
    } else if (row > 0 && col > 0) {
        item = grid_->item(row - 1, col - 1);
    }
    return item != nullptr ? ui::ToCp1252(item->text()) : std::string();
}

// --- Check Restrictions ----------------------------------------------------------------------------------------------

std::vector<RestrictionRow> RestrictionRows(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    std::vector<RestrictionRow> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        const char kind = line.empty() ? '\0' : line[0];
        const QColor color = kind == 'V' ? QColor(255, 0, 0) : kind == 'I' ? QColor(0, 0, 0) : QColor(0, 0, 255);
        rows.push_back({line.empty() ? std::string() : line.substr(1), color});
    }
    return rows;
}

CRestrictionsDlg::CRestrictionsDlg(CLoadModel& model, QWidget* parent)
    : ui::Dialog("Restrictions", parent), model_(model) {
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("155"));
    list_->setGeometry(MapDialogRect(6, 8, 259, 167));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    ok->setGeometry(MapDialogRect(110, 180, 50, 14));
    QObject::connect(ok, &QPushButton::clicked, this, [this] { done(ui::kDialogOk); });
    const QRect size = MapDialogRect(0, 0, 271, 200);
    resize(size.width(), size.height());
}

bool CRestrictionsDlg::OnInitDialog() {
    setWindowTitle(ui::FromCp1252(DictText(text::kRestrictionsCaption)));
    std::vector<std::string> lines;
    model_.CheckRestrictions(&lines);
    list_->clear();
    for (const RestrictionRow& row : RestrictionRows(std::move(lines))) {
        auto* item = new QListWidgetItem(ui::FromCp1252(row.text), list_);
        item->setForeground(row.color);
    }
    return true;
}

// --- Select Box ------------------------------------------------------------------------------------------------------

std::array<int32_t, 4> SelectBoxCounts(const CLoadModel& model, const CInnerType& type) {
    std::array<int32_t, 4> counts{0, 0, 0, model.CountLoadBoxes()};
    const int load_type = model.header.load_type;
    const CLoadLayer* layer = model.GetLayer(model.current_layer);
    if (load_type < kLoadTypeColumns || load_type > kLoadTypeVehicle) {
        return counts;
    }
    if (layer != nullptr) {
        if (load_type == kLoadTypeColumns) {
            counts[0] = CLoadModel::CountFloorTypeBoxes(layer->blocks, &type);
            counts[1] = CLoadModel::CountFloorBoxes(layer->blocks);
        } else {
            counts[0] = CLoadModel::CountLayerTypeBoxes(layer->blocks, &type);
            counts[1] = CLoadModel::CountLayerBoxes(layer->blocks);
        }
    }
    counts[2] = model.CountInnerTypeBoxes(&type);
    return counts;
}

std::string SelectBoxCountText(const std::array<int32_t, 4>& counts) {
    const auto padded = [](int32_t value, std::size_t width) {
        std::string text = std::to_string(value);
        return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
    };
    return padded(counts[0], 2) + "/" + padded(counts[1], 2) + "  " + padded(counts[2], 3) + "/" + padded(counts[3], 3);
}

bool SelectBoxButtonShown(int button, const CInnerType* type) {
    return type != nullptr && (button == 0 || (type->inner_kind != 300 && type->inner_kind != 400));
}

int SelectBoxOrientation(int button, const CInnerType* type) {
    static constexpr int kCodes[3] = {1, 5, 11};
    if (button < 0 || button > 2 || (type != nullptr && type->inner_kind == 300)) {
        return 1;
    }
    return kCodes[button];
}

CSelectBoxDlg::CSelectBoxDlg(LoadDocument& doc, QWidget* parent) : ui::Dialog("SelectBox", parent), doc_(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("104"));
    list_->setGeometry(MapDialogRect(5, 5, 100, 135));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setItemDelegate(new InnerTypeItemDelegate(*this, doc_));
    list_->setUniformItemSizes(true);
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            OnSelectionChange(row);
        }
    });
    static const char* const kNames[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new OrientationButtonWidget(*this, i);
        button->setText(QString::fromLatin1(kNames[i]));
        button->setObjectName(QString::number(124 + i));
        button->setCheckable(true);
        button->setGeometry(MapDialogRect(5 + 35 * i, 145, 30, 45));
        QObject::connect(button, &QPushButton::clicked, this, [this, i] { OnOrientationButton(i); });
        buttons_[std::size_t(i)] = button;
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setGeometry(MapDialogRect(25, 195, 50, 14));
    QObject::connect(close, &QPushButton::clicked, this, [this] { OnOK(); });
    const QRect size = MapDialogRect(0, 0, 111, 215);
    resize(size.width(), size.height());
}

CSelectBoxDlg::~CSelectBoxDlg() {
    if (!position_saved_) {
        SavePosition();
    }
}

bool CSelectBoxDlg::OnInitDialog() {
    setWindowTitle(ui::FromCp1252(DictText(text::kSelectBoxCaption)));
    if (auto* close = findChild<QPushButton*>(QStringLiteral("1"))) {
        close->setText(ui::FromCp1252(DictText(text::kClose)));
    }
    RestorePosition();
    CLoadModel& model = doc_.Model();
    if (model.selection.selected_inner_type == nullptr && !model.inner_types.empty()) {
        model.selection.selected_inner_type = model.inner_types.front().get();
    }
    RefreshControls();
    return true;
}

void CSelectBoxDlg::RefreshControls() {
    const CLoadModel& model = doc_.Model();
    const QSignalBlocker block(list_);
    list_->clear();
    int selected_row = -1;
    for (std::size_t i = 0; i < model.inner_types.size(); ++i) {
        const CInnerType& type = *model.inner_types[i];
        const std::string text =
            type.name + "\n" + type.short_name + "\n" + SelectBoxCountText(SelectBoxCounts(model, type));
        auto* item = new QListWidgetItem(ui::FromCp1252(text), list_);
        item->setSizeHint(QSize(list_->width(), 50));
        if (&type == model.selection.selected_inner_type) {
            selected_row = int(i);
        }
    }
    list_->setCurrentRow(selected_row);
    const CInnerType* type = model.selection.selected_inner_type;
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = buttons_[std::size_t(i)];
        const bool shown = SelectBoxButtonShown(i, type);
        const int orientation = SelectBoxOrientation(i, type);
        button->setChecked(shown && model.selection.selected_orientation == orientation);
        // The text is what the drawing shows, for accessibility; the button paints itself.
        std::string label(1, char('A' + i));
        if (shown) {
            label += "\n" + UprightDimensionText(model, *type, i);
        }
        button->setText(ui::FromCp1252(label));
        button->update();
    }
    list_->viewport()->update();
}

std::string CSelectBoxDlg::UprightDimensionText(const CLoadModel& model, const CInnerType& type, int button) {
    // The dimension that stands upright: A the height, B the width, C the length.
    const double mm = model.UnitsToMm(type.Dimension(2 - button));
    return FormatFixed(model.header.english ? mm * kInchesPerMm : mm, 0, 3);
}

void CSelectBoxDlg::DrawInnerTypeItem(QPainter& painter, const QRect& rect, CInnerType& type) {
    CLoadModel& model = doc_.Model();
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // Drawn off-screen, then copied to the item in one go.
    QImage item(w, h, QImage::Format_RGB32);
    item.fill(kSelectBoxGround);
    {
        QPainter p(&item);
        CProjection preview(model);
        LoadDrawing drawing(model, preview, p);
        drawing.DrawInnerTypePreview(PixelRect{5, 5, 5 + kPreviewSize, 5 + kPreviewSize}, type, 1,
                                     model.switches.white_drawing, model.switches.marked_faces);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::white);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.setPen(kShadow);
        p.drawLine(0, h - 2, w - 1, h - 2);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(std::max(1, h * 3 / 12));
        font.setWeight(QFont::Normal);
        p.setFont(font);
        p.setBackgroundMode(Qt::TransparentMode);
        p.setPen(Qt::black);
        p.drawText(Edges(50, 0, w - 5, h / 3), Qt::AlignCenter | Qt::TextSingleLine, ui::FromCp1252(type.name));
        const QRect short_rect = Edges(w / 4 + 50, h / 3, w - w / 4 - 5, 2 * h / 3);
        DrawFrame(p, short_rect, &type == model.selection.selected_inner_type);
        p.setPen(Qt::black);
        p.drawText(short_rect, Qt::AlignCenter | Qt::TextSingleLine, ui::FromCp1252(type.short_name));
        p.drawText(Edges(50, 2 * h / 3, w - 5, h), Qt::AlignCenter | Qt::TextSingleLine,
                   ui::FromCp1252(SelectBoxCountText(SelectBoxCounts(model, type))));
    }
    painter.drawImage(rect.topLeft(), item);
}

void CSelectBoxDlg::DrawOrientationButton(QPainter& painter, const QRect& rect, int button) {
    CLoadModel& model = doc_.Model();
    painter.fillRect(rect, kSelectBoxGround);
    CInnerType* type = model.selection.selected_inner_type;
    if (!SelectBoxButtonShown(button, type)) {
        return;
    }
    const int orientation = SelectBoxOrientation(button, type);
    const int left = rect.left() + (rect.width() - kPreviewSize) / 2;
    const int top = rect.top() + 5;
    {
        CProjection preview(model);
        LoadDrawing drawing(model, preview, painter);
        drawing.DrawInnerTypePreview(PixelRect{left, top, left + kPreviewSize, top + kPreviewSize}, *type, orientation,
                                     model.switches.white_drawing, model.switches.marked_faces);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawFrame(painter, rect, model.selection.selected_orientation == orientation);
    QFont font(QStringLiteral("Arial"));
    // Characters rect.width() / 9 wide: about twice that high.
    font.setPixelSize(std::max(1, rect.width() * 2 / 9));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(Edges(rect.left() + 3, rect.bottom() + 1 - 20, rect.right() + 1 - 3, rect.bottom() + 1 + 3),
                     Qt::AlignCenter | Qt::TextSingleLine, ui::FromCp1252(UprightDimensionText(model, *type, button)));
}

void CSelectBoxDlg::OnSelectionChange(int item) {
    CLoadModel& model = doc_.Model();
    if (item < 0 || std::size_t(item) >= model.inner_types.size()) {
        return;
    }
    model.selection.selected_orientation = 1;
    model.selection.selected_inner_type = model.inner_types[std::size_t(item)].get();
    RefreshControls();
}

void CSelectBoxDlg::OnOrientationButton(int button) {
    CLoadModel& model = doc_.Model();
    model.selection.selected_orientation = SelectBoxOrientation(button, model.selection.selected_inner_type);
    RefreshControls();
}

void CSelectBoxDlg::OnOK() { close(); }

void CSelectBoxDlg::OnCancel() { close(); }

void CSelectBoxDlg::closeEvent(QCloseEvent* event) {
    SavePosition();
    position_saved_ = true;
    event->accept();
    // Deleted with the close (the document's pointer clears itself).
    deleteLater();
}

void CSelectBoxDlg::RestorePosition() {
    const int x = win::GetProfileInt(kPositionSection, kPositionX, 0, ProfileFile());
    const int y = win::GetProfileInt(kPositionSection, kPositionY, 0, ProfileFile());
    if (x != 0) {
        move(x, y);
    }
}

void CSelectBoxDlg::SavePosition() {
    if (ProfileFile().empty()) {
        return;
    }
    const QPoint at = pos();
    win::WriteProfileString(kPositionSection, kPositionX, std::to_string(at.x()), ProfileFile());
    win::WriteProfileString(kPositionSection, kPositionY, std::to_string(at.y()), ProfileFile());
}

// --- Overhang --------------------------------------------------------------------------------------------------------

COverhangDlg::COverhangDlg(CLoadModel* model, QWidget* parent) : ui::Dialog("Overhang", parent), model_(model) {
    setWindowTitle(QStringLiteral("Overhang"));
    // The labels keep the template's texts.
    auto* length_label = new QLabel(QStringLiteral("Length:"), this);
    length_label->setGeometry(MapDialogRect(7, 9, 30, 8));
    auto* width_label = new QLabel(QStringLiteral("Width:"), this);
    width_label->setGeometry(MapDialogRect(7, 27, 30, 8));
    length_edit_ = new QLineEdit(this);
    length_edit_->setObjectName(QStringLiteral("137"));
    length_edit_->setGeometry(MapDialogRect(40, 7, 60, 12));
    width_edit_ = new QLineEdit(this);
    width_edit_->setObjectName(QStringLiteral("140"));
    width_edit_->setGeometry(MapDialogRect(40, 25, 60, 12));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    ok->setGeometry(MapDialogRect(110, 7, 50, 14));
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setGeometry(MapDialogRect(110, 25, 50, 14));
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { done(ui::kDialogCancel); });
    const QRect size = MapDialogRect(0, 0, 168, 45);
    resize(size.width(), size.height());
}

void COverhangDlg::SetValues(double length_value, double width_value) {
    length = length_value;
    width = width_value;
    length_edit_->setText(QString::fromStdString(win::NumberToText(length)));
    width_edit_->setText(QString::fromStdString(win::NumberToText(width)));
}

void COverhangDlg::OnOK() {
    double new_length = 0, new_width = 0;
    if (!ParseNumberText(length_edit_->text().toStdString(), new_length) ||
        !ParseNumberText(width_edit_->text().toStdString(), new_width)) {
        ShowDictMessage(text::kOverhangNotANumber);
        return;
    }
    length = new_length;
    width = new_width;
    if (model_ == nullptr) {
        return;
    }
    const Outcome set = model_->SetOverhang(length, width);
    TellOutcome(set);
    if (set) {
        done(ui::kDialogOk);
    }
}

}  // namespace dovo::editor

#include "dialogs.moc"
