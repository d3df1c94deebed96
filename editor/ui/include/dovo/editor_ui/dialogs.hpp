#pragma once
// The load editor's dialogs: Load Statistics (a table built from the model, shown in a table widget), Check
// Restrictions (the check's lines, sorted and coloured), the modeless Select Box (inner type and orientation of new
// boxes, its place kept in the profile) and Overhang. The tables and the counts are built without widgets, so they
// can be checked on their own.
#include <QColor>
#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/ui/framework/framework.hpp"

class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QTableWidget;

namespace dovo::editor {

// --- Load Statistics -------------------------------------------------------------------------------------------------
// A grid of texts: cells[row][column], every cell present (empty when not written).
struct StatisticsTable {
    int rows = 0, cols = 0;
    std::vector<std::vector<std::string>> cells;
    const std::string& At(int row, int col) const { return cells[std::size_t(row)][std::size_t(col)]; }
};

// Whole percentages of each value's share of the total that add up to 100: each shows the running sum of the exact
// shares less what is shown so far (truncated), the last one the rest. Empty texts when the total is 0.
std::vector<std::string> ShareTexts(const std::vector<double>& values, double total);

// The table the Load Statistics dialog shows for the model's load type.
StatisticsTable BuildLoadStatisticsTable(const CLoadModel& model);

class CLoadStatisticsDlg : public ui::Dialog {
    Q_OBJECT
public:
    CLoadStatisticsDlg(const CLoadModel& model, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    QTableWidget* Grid() const { return grid_; }
    // The table's size and the text of one of its cells as the grid shows it (the suite's bytes).
    int Rows() const { return table_.rows; }
    int Columns() const { return table_.cols; }
    std::string CellText(int row, int col) const;

private:
    const CLoadModel& model_;
    StatisticsTable table_;
    QTableWidget* grid_ = nullptr;
};

// --- Check Restrictions ----------------------------------------------------------------------------------------------
struct RestrictionRow {
    std::string text;  // the line without its kind letter
    QColor color;      // red for a violation, black for information, blue otherwise
};
// The check's lines in text order (so information, then violations, then warnings), each shown without its first
// character.
std::vector<RestrictionRow> RestrictionRows(std::vector<std::string> lines);

class CRestrictionsDlg : public ui::Dialog {
    Q_OBJECT
public:
    CRestrictionsDlg(CLoadModel& model, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    QListWidget* List() const { return list_; }

private:
    CLoadModel& model_;
    QListWidget* list_ = nullptr;
};

// --- Select Box ------------------------------------------------------------------------------------------------------
// The four numbers of a Select Box item: the type's boxes and all boxes on the current layer's floor (load type 1) or
// in the current layer (types 2 to 4), then the type's boxes and all boxes of the load; other load types show 0 for
// the first three.
std::array<int32_t, 4> SelectBoxCounts(const CLoadModel& model, const CInnerType& type);
// "%2d/%2d  %3d/%3d" of the counts.
std::string SelectBoxCountText(const std::array<int32_t, 4>& counts);
// The orientation code of button A, B or C (0, 1, 2) for the type: 1, 5, 11; inner kind 300 has only 1.
int SelectBoxOrientation(int button, const CInnerType* type);
// Whether button A, B or C shows the type at all: kinds 300 and 400 stand only one way up, so B and C stay blank.
bool SelectBoxButtonShown(int button, const CInnerType* type);

class CSelectBoxDlg : public ui::Dialog {
    Q_OBJECT
public:
    CSelectBoxDlg(LoadDocument& doc, QWidget* parent = nullptr);
    ~CSelectBoxDlg() override;
    bool OnInitDialog() override;
    // Repaints the list and the three buttons (after every view update).
    void RefreshControls();
    // A click on list item i; a click on button A, B or C.
    void OnSelectionChange(int item);
    void OnOrientationButton(int button);
    // Close and Cancel destroy the dialog (the document's pointer goes with it).
    void OnOK();
    void OnCancel();
    void RestorePosition();
    void SavePosition();
    // The owner drawing of a list item (one inner type; items are 50 pixels high) and of button A, B or C, into the
    // rectangle of the painter's device. Both leave the model's view as it was.
    void DrawInnerTypeItem(QPainter& painter, const QRect& rect, CInnerType& type);
    void DrawOrientationButton(QPainter& painter, const QRect& rect, int button);

    QListWidget* List() const { return list_; }
    QPushButton* OrientationButton(int button) const { return buttons_[std::size_t(button)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The dimension button A, B or C shows ("%.3f" mm, or inches in English units).
    static std::string UprightDimensionText(const CLoadModel& model, const CInnerType& type, int button);

    LoadDocument& doc_;
    QListWidget* list_ = nullptr;
    std::array<QPushButton*, 3> buttons_{};
    bool position_saved_ = false;
};

// --- Overhang --------------------------------------------------------------------------------------------------------
// How a number text reads: "." as decimal sign whatever the locale; not finite (or no number) is refused.
bool ParseNumberText(const std::string& text, double& value);

class COverhangDlg : public ui::Dialog {
    Q_OBJECT
public:
    COverhangDlg(CLoadModel* model, QWidget* parent = nullptr);
    // Values into the edits (written with ".").
    void SetValues(double length, double width);
    // Takes the values from the edits; ends with OK when the model takes the overhang, else stays open (the reason
    // has been shown).
    void OnOK();
    QLineEdit* LengthEdit() const { return length_edit_; }
    QLineEdit* WidthEdit() const { return width_edit_; }

    double length = 0, width = 0;

private:
    CLoadModel* model_;
    QLineEdit* length_edit_ = nullptr;
    QLineEdit* width_edit_ = nullptr;
};

}  // namespace dovo::editor
