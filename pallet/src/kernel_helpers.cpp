#include "dovo/pallet/kernel_helpers.hpp"

#include <algorithm>
#include <vector>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/pallet/properties.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/paths.hpp"

namespace dovo::pallet {

using namespace dovo::gk;

namespace {

// The size of the caller buffers the string readers hand the kernel.
constexpr std::size_t kStringBuffer = 32768;
constexpr std::size_t kImageBuffer = 512;

std::string FirstCount(const std::string& value, int32_t count, std::size_t buffer) {
    if (count <= 0) return {};
    return value.substr(0, std::min<std::size_t>({static_cast<std::size_t>(count), value.size(), buffer}));
}

// The face colour sets that an outer with inners already shows by default: putting one of them back changes
// nothing.
constexpr std::array<FaceColours, 4> kPresetSets = {{
    {colour::kWhite, colour::kRed, colour::kBlue, colour::kRed, colour::kBlue, colour::kWhite},
    {colour::kWhite, colour::kRed, colour::kRed, colour::kRed, colour::kRed, colour::kWhite},
    {colour::kLightYellow, colour::kMagenta, colour::kLightBlue, colour::kMagenta, colour::kLightBlue,
     colour::kLightYellow},
    {colour::kLightYellow, colour::kMagenta, colour::kMagenta, colour::kMagenta, colour::kMagenta,
     colour::kLightYellow},
}};

void SetDWord(int32_t outer, int32_t property, int32_t value) {
    StoreKernelResult(GkSetDWord(outer, property, static_cast<uint32_t>(value)));
}

void FillInPropertyOrder(int32_t outer, int32_t colour) {
    for (int32_t p = prop::kFaceColour0; p <= prop::kFaceSecond0 + 5; ++p) SetDWord(outer, p, colour);
}

void WriteSixFaces(int32_t outer, const FaceColours& colours) {
    for (int f = 0; f < 6; ++f) SetDWord(outer, prop::kFaceColour0 + f, colours[f]);
}

}  // namespace

int32_t StoreKernelResult(int32_t status) {
    Module().LastKernelResult = static_cast<int16_t>(static_cast<uint16_t>(status & 0xFFFF));
    return status;
}

int16_t GetGkWord(int32_t outer, int32_t property) {
    uint16_t value = 0;
    StoreKernelResult(GkGetWord(outer, property, value));
    return static_cast<int16_t>(value);
}

int32_t GetGkDWord(int32_t outer, int32_t property) {
    uint32_t value = 0;
    StoreKernelResult(GkGetDWord(outer, property, value));
    return static_cast<int32_t>(value);
}

double GetGkDouble(int32_t outer, int32_t property) { return GetGkDoubleValue(outer, property); }

double GetGkDoubleValue(int32_t outer, int32_t property) {
    double value = 0;
    StoreKernelResult(GkGetDouble(outer, property, value));
    return value;
}

std::string GetGkString(int32_t outer, int32_t property) {
    std::string value;
    const int32_t count = StoreKernelResult(GkGetString(outer, property, value));
    return FirstCount(value, count, kStringBuffer);
}

void SetFaceColour(int32_t outer, int32_t colour, int16_t face) {
    if (face < 0 || face > 5) return;
    SetDWord(outer, prop::kFaceColour0 + face, colour);
    SetDWord(outer, prop::kFaceSecond0 + face, colour::kWhite);
}

void SetAllFaceColours(int32_t outer, int32_t colour) {
    static constexpr std::array<int32_t, 12> kOrder = {2103, 2104, 2101, 2102, 2100, 2105,
                                                       2106, 2111, 2109, 2110, 2107, 2108};
    for (int32_t p : kOrder) SetDWord(outer, p, colour);
}

void SetFacesHighlight(int32_t outer) { FillInPropertyOrder(outer, colour::kHighlight); }

void SetFacesYellow(int32_t outer) { FillInPropertyOrder(outer, colour::kYellow); }

void GetOuterColours(int32_t outer, int32_t& wrap, std::string& image, FaceColours& colours) {
    for (int f = 0; f < 6; ++f) colours[f] = GetGkDWord(outer, prop::kFaceColour0 + f);
    int32_t w = 0;
    StoreKernelResult(GkGetLong(outer, prop::kWrapKind, w));
    wrap = w;
    std::string value;
    const int32_t count = StoreKernelResult(GkGetString(outer, prop::kImageWrap, value));
    image = FirstCount(value, count, kImageBuffer);
}

void ApplyOuterColours(int32_t outer, int32_t wrap, const std::string& image, const FaceColours& colours) {
    StoreKernelResult(GkSetLong(outer, prop::kWrapKind, wrap));
    const auto first = image.find_first_not_of(' ');
    if (first != std::string::npos) StoreKernelResult(GkOuterSetImageWrap(outer, image, 2));
    const int32_t n = GkOuterGetNumInners(outer);
    if (n > 0) {
        const bool none = std::all_of(colours.begin(), colours.end(), [](int32_t c) { return c == 0; });
        const bool preset = std::find(kPresetSets.begin(), kPresetSets.end(), colours) != kPresetSets.end();
        if (none || preset) return;
        WriteSixFaces(outer, colours);
        for (int32_t i = 0; i < n; ++i) WriteSixFaces(GkInnerGetOuter(GkOuterGetInnerBySequence(outer, i)), colours);
    } else {
        WriteSixFaces(outer, colours);
        for (int f = 0; f < 6; ++f) SetDWord(outer, prop::kFaceSecond0 + f, colour::kWhite);
    }
}

bool IsBale(const std::string& name) { return dovo::win::ToUpperAscii(name) == "BALE"; }

std::string GetMessageText(int16_t number) {
    switch (number) {
    case kMsgMetricLetter: return "M";
    case kMsgEnglishLetter: return "E";
    default: return {};
    }
}

void DeleteOuterTree(int32_t outer) {
    const int32_t n = GkOuterGetNumInners(outer);
    std::vector<int32_t> placed;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t o = GkInnerGetOuter(GkOuterGetInnerBySequence(outer, i));
        if (std::find(placed.begin(), placed.end(), o) == placed.end()) placed.push_back(o);
    }
    for (int32_t o : placed) StoreKernelResult(GkLoadDeleteOuter(o));
    StoreKernelResult(GkLoadDeleteOuter(outer));
}

int16_t BeepMessage(const std::string& prompt, int16_t buttons, int16_t style, const std::string& title) {
    using dovo::ui::MsgButtons;
    using dovo::ui::MsgIcon;
    dovo::ui::Beep();
    const int code = buttons + style;
    dovo::ui::MessageBoxRequest request;
    request.text = prompt;
    request.title = title;
    static constexpr std::array<MsgButtons, 6> kButtons = {
        MsgButtons::Ok,          MsgButtons::OkCancel, MsgButtons::AbortRetryIgnore,
        MsgButtons::YesNoCancel, MsgButtons::YesNo,    MsgButtons::RetryCancel};
    const int set = code & 0x0F;
    request.buttons = set < 6 ? kButtons[set] : MsgButtons::Ok;
    static constexpr std::array<MsgIcon, 5> kIcons = {MsgIcon::None, MsgIcon::Critical, MsgIcon::Question,
                                                      MsgIcon::Exclamation, MsgIcon::Information};
    const int icon = (code & 0x70) >> 4;
    request.icon = icon < 5 ? kIcons[icon] : MsgIcon::None;
    request.default_button = (code & 0x300) >> 8;
    return static_cast<int16_t>(dovo::ui::CurrentHost().MessageBox(request));
}

}  // namespace dovo::pallet
