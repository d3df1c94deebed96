#pragma once
// Printing for the framework's views: one printer whose settings the print set-up changes and every print starts
// from, the print run (pages through View::OnPrint), and a print preview with the classic seven buttons.
#include <QImage>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

#include "dovo/ui/hooks.hpp"

class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace dovo::ui {

class MainFrame;
class View;

// What a print or preview run knows about the pages.
struct PrintInfo {
    int min_page = 1, max_page = 1;  // the document's pages (OnPreparePrinting sets them)
    int from_page = 1, to_page = 1;  // the pages being printed
    int current_page = 1;
    bool preview = false;  // a preview asks for no printer
    bool direct = false;   // print without the print dialog
    QRect draw_rect;       // the printable area of the page, in the painter's device pixels
    PrintSettings settings;
};

class PrintService {
public:
    PrintService();
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    // The settings of the one printer; the set-up and every print dialog change them.
    const PrintSettings& Settings() const { return settings_; }
    void SetSettings(const PrintSettings& settings) { settings_ = settings; }

    // The print set-up dialog; false when cancelled.
    bool PrintSetup();
    // The print dialog for the document's pages; false when cancelled. On OK the chosen printer is kept for the
    // next print and the chosen pages go into the info.
    bool ChoosePrinterFor(PrintInfo& info);
    // Prints the view: OnPreparePrinting (which asks for the printer), then the pages on the chosen printer or PDF
    // file. False when cancelled or when the printer cannot be opened (which is said).
    bool Print(View& view);
    // The pages of a prepared run onto the printer of the info's settings; false when it cannot be opened.
    bool PrintPages(View& view, PrintInfo& info);

    // The printer (its settings applied), for page sizes.
    QPrinter& Printer();

private:
    PrintSettings settings_;
    std::unique_ptr<QPrinter> printer_;
};

// The print preview: a bar of seven buttons over the pages, shown by the main frame in place of its child windows.
class PreviewView : public QWidget {
    Q_OBJECT
public:
    enum Button : int {
        kPreviewPrint = 58116,
        kPreviewNext = 58114,
        kPreviewPrev = 58115,
        kPreviewNumPage = 58113,
        kPreviewZoomIn = 58117,
        kPreviewZoomOut = 58118,
        kPreviewClose = 58112,
    };
    static constexpr std::array<int, 7> kButtons = {kPreviewPrint,  kPreviewNext,    kPreviewPrev, kPreviewNumPage,
                                                    kPreviewZoomIn, kPreviewZoomOut, kPreviewClose};
    enum Zoom { kZoomOut = 0, kZoomMiddle = 1, kZoomIn = 2 };

    // What a button shows: its text (Windows-1252) and whether it can be pressed.
    struct ButtonState {
        std::string text;
        bool enabled = true;
    };

    PreviewView(MainFrame& frame, View& view, PrintService& printing, const PrintInfo& info);
    ~PreviewView() override;

    // The button's text and state; the base gives the framework's English texts and the standard rules.
    virtual void OnUpdateButton(int id, ButtonState& state) const;
    // Asks every button for its state again.
    void UpdateButtons();
    QPushButton* ButtonOf(int id) const;

    // The standard rules.
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanChangePageCount() const;
    bool CanZoomIn() const { return zoom_ != kZoomIn; }
    bool CanZoomOut() const { return zoom_ != kZoomOut; }

    // The buttons' actions.
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void OnPreviewClose();
    void OnPreviewPrint();

    int CurrentPage() const { return current_page_; }
    int PagesShown() const { return pages_; }
    Zoom ZoomState() const { return zoom_; }
    const PrintInfo& Info() const { return info_; }
    View& PrintingView() const { return view_; }

    // One page drawn by the view at the given resolution (dots per inch), white paper.
    QImage RenderPage(int page, double dpi);

private:
    void ShowPages();

    MainFrame& frame_;
    View& view_;
    PrintService& printing_;
    PrintInfo info_;
    int current_page_ = 1;
    int pages_ = 1;
    Zoom zoom_ = kZoomOut;
    std::array<QPushButton*, 7> buttons_{};
    QScrollArea* scroll_ = nullptr;
    QLabel* pages_label_ = nullptr;
};

}  // namespace dovo::ui
