#pragma once
// The annotation editor's logic without widgets: the text box's contents, the verdict it leaves in
// Folio().anno_style (placed again or deleted), the font and colour dialogs, and the walk through the annotation pool.
// The form shows what the controller decides through AnnoFormHost; tests drive the controller with plain inputs.
#include <cstdint>
#include <string>

#include "dovo/gk/gk.hpp"
#include "dovo/viewer/state.hpp"

namespace dovo::viewer {

// What the text box shows: the annotation's text (Windows-1252 bytes, lines ending CR LF), its colours (0x00BBGGRR)
// and its font.
struct TextBoxStyle {
    std::string text;
    uint32_t text_colour = 0;
    uint32_t back_colour = 0;
    std::string font_name;
    double point_size = 0;
    bool bold = false;
    bool operator==(const TextBoxStyle&) const = default;
};

// A kernel font size is the point size x twips per pixel / 10, and a pixel counts as 15 twips on every screen: kernel
// size 18 is 12 points. The points the text box shows for a kernel size.
double KernelSizeToPoints(int16_t size);
// The kernel size of a point size, rounded half to even; beyond 16 bits it is SuiteError 6 (overflow).
int16_t PointsToKernelSize(double points);

// The text box's contents for an annotation style (text, colours, font, size and bold).
TextBoxStyle BoxOf(const AnnoStyle& style);

// Reads an annotation from the kernel into the style (its whole text and font name, size, bold, the three colours)
// and its rectangle and anchor; for an item that is no annotation the style takes size 12, not bold, black text and
// border on the picture's background colour, with no text. The kernel status.
int32_t ReadAnnoInfo(int32_t item, AnnoStyle& style, dovo::gk::GkRect& rect, dovo::gk::GkPoint& anchor);

// The form around the controller.
class AnnoFormHost {
public:
    virtual ~AnnoFormHost() = default;
    // The text box takes the text, colours and font.
    virtual void ShowBox(const TextBoxStyle& box) = 0;
    // The pool counter shows the index.
    virtual void ShowCounter(int16_t index) = 0;
    virtual void EnablePlaceOldPos(bool on) = 0;
    // "<" and ">" of the pool.
    virtual void EnablePoolButtons(bool on) = 0;
    virtual void FocusText() = 0;
    // The form hides; its state stays for the next showing.
    virtual void HideForm() = 0;
};

class AnnoController {
public:
    explicit AnnoController(AnnoFormHost& host) : host_(host) {}

    // The form loads: the box from the pending style, both flags off, the pool index from the count placed, and the
    // pool report's page 0 as the page the pool buttons walk.
    void Load();
    // Each time the form is shown (not on every repaint, which would throw away what was typed or chosen while a
    // dialog covered the form): the box from the pending style, Place at old position off, the pool buttons and
    // index, the counter, both flags off, the focus to the box.
    void Showing();

    // The text typed into the box.
    void SetBoxText(const std::string& text);

    void CmdOK();
    void CmdCancel();
    void CmdDelete();
    void CmdFont();
    void CmdcTextColor();
    void CmdcBkgColor();
    void CmdcBrColor();
    void CmdBack();
    void CmdFwd();
    void CmdPlaceOldPos();
    // Reads the current pool item into the pending style and the box; the kernel status (16 bits).
    int16_t GetAnnoInfo();

    // Read by the form and the tests.
    const TextBoxStyle& Box() const { return box_; }
    int16_t PoolIndex() const { return pool_index_; }
    int32_t PoolItem() const { return pool_item_; }
    int32_t PoolPage() const { return pool_page_; }
    // Place at old position drew on the report during this showing: the page behind the form has changed.
    bool PlacedOnReport() const { return placed_; }

private:
    void ShowBox(const TextBoxStyle& box);
    void ShowIndex(int16_t index);
    bool IndexWithinPool() const;

    AnnoFormHost& host_;
    TextBoxStyle box_;
    int16_t pool_index_ = 0;
    int32_t pool_item_ = 0;
    int32_t pool_page_ = 0;
    dovo::gk::GkRect rect_{};
    dovo::gk::GkPoint point_{};
    bool placed_ = false;
};

}  // namespace dovo::viewer
