#include "dovo/viewer/anno_editor.hpp"

#include <algorithm>

#include "dovo/shared/environment.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/viewer/review.hpp"
#include "dovo/viewer/texts.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"

namespace dovo::viewer {
namespace {

using namespace dovo::gk;

constexpr int32_t kAnnoStyleCode = 16;
// Defaults for what the kernel does not fill in.
constexpr int16_t kInfoDefaultSize = 12;
constexpr int16_t kInformationIcon = 64;

int16_t Low16(int32_t status) { return static_cast<int16_t>(status & 0xFFFF); }

// The pool index is 16 bits; a count of placements beyond that stays at the largest index.
int16_t IndexOf(double count) { return static_cast<int16_t>(std::clamp(count, 0.0, 32767.0)); }

}  // namespace

double KernelSizeToPoints(int16_t size) { return size * 10.0 / dovo::shared::kTwipsPerPixel; }

int16_t PointsToKernelSize(double points) { return dovo::win::CInt(points * dovo::shared::kTwipsPerPixel / 10.0); }

TextBoxStyle BoxOf(const AnnoStyle& style) {
    return TextBoxStyle{
        style.text,          style.text_colour, style.back_colour, style.font_name, KernelSizeToPoints(style.font_size),
        style.bold != kFalse};
}

int32_t ReadAnnoInfo(int32_t item, AnnoStyle& style, GkRect& rect, GkPoint& anchor) {
    std::string text;
    std::string font;
    int16_t size = kInfoDefaultSize;
    int16_t bold = kFalse;
    uint32_t text_colour = 0;
    uint32_t back = kEraseColour;
    uint32_t border = 0;
    const int32_t status = GkRptPageAnnoGetInfo(item, text, font, size, bold, back, text_colour, border, rect, anchor);
    // The whole text and font name, however long: a re-edit that cut them would lose the rest when it is placed
    // again.
    style.text = text;
    style.font_name = font;
    style.font_size = size;
    style.bold = bold;
    style.back_colour = back;
    style.text_colour = text_colour;
    style.border_colour = border;
    return status;
}

void AnnoController::ShowBox(const TextBoxStyle& box) {
    box_ = box;
    host_.ShowBox(box_);
}

void AnnoController::ShowIndex(int16_t index) {
    pool_index_ = index;
    host_.ShowCounter(pool_index_);
}

bool AnnoController::IndexWithinPool() const { return pool_index_ <= Folio().AnnoPoolCount; }

void AnnoController::Load() {
    auto& s = Folio();
    ShowBox(BoxOf(s.anno_style));
    s.anno_style.ok = s.anno_style.del = kFalse;
    pool_index_ = IndexOf(s.AnnoPoolCount);
    pool_page_ = GkRptGetPage(s.AnnoPoolReport, 0);
}

void AnnoController::Showing() {
    auto& s = Folio();
    placed_ = false;
    ShowBox(BoxOf(s.anno_style));
    host_.EnablePlaceOldPos(false);
    const bool pool = s.anno_style.pool_mode == kTrue;
    host_.EnablePoolButtons(pool);
    if (pool) {
        pool_index_ = IndexOf(s.AnnoPoolCount + 1);
    }
    host_.ShowCounter(pool_index_);
    s.anno_style.ok = s.anno_style.del = kFalse;
    host_.FocusText();
}

void AnnoController::SetBoxText(const std::string& text) { box_.text = text; }

void AnnoController::CmdOK() {
    auto& a = Folio().anno_style;
    int16_t size = 0;
    try {
        size = PointsToKernelSize(box_.point_size);
    } catch (const dovo::win::SuiteError& error) {
        // A size the kernel cannot hold: said, and nothing taken; the form stays for another choice.
        dovo::shared::ShowErrorMessage(error);
        return;
    }
    a.text = box_.text;
    a.back_colour = box_.back_colour;
    a.text_colour = box_.text_colour;
    a.font_name = box_.font_name;
    a.font_size = size;
    a.bold = box_.bold ? kTrue : kFalse;
    if (!a.text.empty()) {
        a.ok = kTrue;
        if (a.pool_mode == kTrue) {
            dovo::shared::BeepMessage(dovo::shared::GetDictText(kTxtPoolPlaceHint), 0, kInformationIcon,
                                      dovo::shared::GetDictText(kTxtSuiteTitle));
            dovo::ui::SetPointer(dovo::ui::kPointerCross);
        }
    }
    host_.HideForm();
}

void AnnoController::CmdCancel() {
    auto& a = Folio().anno_style;
    a.text.clear();
    a.ok = kFalse;
    host_.HideForm();
}

void AnnoController::CmdDelete() {
    auto& a = Folio().anno_style;
    if (a.pool_mode == kTrue) {
        dovo::ui::ShowMessage(dovo::shared::GetDictText(kTxtPoolNoDelete), kReportTitle);
        return;
    }
    a.text.clear();
    a.del = kTrue;
    host_.HideForm();
}

void AnnoController::CmdFont() {
    const std::optional<dovo::ui::FontChoice> chosen =
        dovo::ui::ChooseFont(dovo::ui::FontChoice{box_.font_name, box_.point_size, box_.bold});
    if (chosen) {
        TextBoxStyle box = box_;
        box.font_name = chosen->name;
        box.point_size = chosen->point_size;
        box.bold = chosen->bold;
        ShowBox(box);
    }
    host_.FocusText();
}

void AnnoController::CmdcTextColor() {
    if (const std::optional<uint32_t> colour = dovo::ui::ChooseColour(box_.text_colour)) {
        TextBoxStyle box = box_;
        box.text_colour = *colour;
        ShowBox(box);
    }
    host_.FocusText();
}

void AnnoController::CmdcBkgColor() {
    if (const std::optional<uint32_t> colour = dovo::ui::ChooseColour(box_.back_colour)) {
        TextBoxStyle box = box_;
        box.back_colour = *colour;
        ShowBox(box);
    }
    host_.FocusText();
}

void AnnoController::CmdcBrColor() {
    // The box does not show the border: the colour goes straight into the pending style.
    auto& a = Folio().anno_style;
    if (const std::optional<uint32_t> colour = dovo::ui::ChooseColour(a.border_colour)) {
        a.border_colour = *colour;
    }
    host_.FocusText();
}

void AnnoController::CmdBack() {
    if (pool_index_ < 2) {
        return;
    }
    ShowIndex(static_cast<int16_t>(pool_index_ - 1));
    if (IndexWithinPool()) {
        host_.EnablePlaceOldPos(true);
        pool_item_ = GkRptPageGetItem(pool_page_, pool_index_ - 1);
        GetAnnoInfo();
    }
}

void AnnoController::CmdFwd() {
    if (!IndexWithinPool() || pool_index_ == INT16_MAX) {
        return;
    }
    ShowIndex(static_cast<int16_t>(pool_index_ + 1));
    if (!IndexWithinPool()) {
        // Past the last placement: a new text starts here.
        host_.EnablePlaceOldPos(false);
        Folio().anno_style.text.clear();
        TextBoxStyle box = box_;
        box.text.clear();
        ShowBox(box);
        return;
    }
    pool_item_ = GkRptPageGetItem(pool_page_, pool_index_ - 1);
    GetAnnoInfo();
}

void AnnoController::CmdPlaceOldPos() {
    auto& s = Folio();
    const auto& a = s.anno_style;
    s.anno_style.ok = kFalse;
    host_.HideForm();
    pool_item_ = GkRptDrawAnno(s.CurrentReport, a.text, kAnnoStyleCode, a.font_name, a.font_size, a.bold, rect_.left,
                               rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, a.back_colour,
                               a.text_colour, a.border_colour, point_.x, point_.y);
    placed_ = true;
}

int16_t AnnoController::GetAnnoInfo() {
    auto& s = Folio();
    const int16_t status = Low16(ReadAnnoInfo(pool_item_, s.anno_style, rect_, point_));
    s.LastKernelResult = status;
    ShowBox(BoxOf(s.anno_style));
    return status;
}

}  // namespace dovo::viewer
