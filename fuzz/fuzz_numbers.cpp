// Number texts: the suite's Val and the pallet file's number fields over any text, the conversions with their
// overflow refusals, and the formatters over any double (NaN, infinities, the extremes) and any digit count. A value
// written in the general form with 15 significant digits reads back to a value that writes the same text.
#include <cmath>
#include <limits>
#include <string>

#include "dovo/pallet_file/format.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "fuzz_support.hpp"

namespace pf = dovo::pallet_file;
namespace win = dovo::win;

namespace {

template <typename F>
void Refusable(F f) {
    try {
        f();
    } catch (const win::SuiteError& e) {
        DOVO_FUZZ_CHECK(e.number == win::kOverflow, "a conversion refuses only with an overflow");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    const double value = in.Double();
    const int digits = in.Byte();
    const int width = in.Byte() % 24;
    const std::string text(in.Rest());

    // Val refuses a number beyond the double range with an overflow, as the suite's Val does.
    double read = 0;
    Refusable([&] { read = win::Val(text); });
    Refusable([&] { win::CInt(read); });
    Refusable([&] { win::CLng(read); });
    Refusable([&] { win::CSng(read); });
    Refusable([&] { win::CSng(value); });
    win::RoundHalfEven(value);
    pf::RoundHalfEven(value);
    pf::ReadNumberField(text);
    pf::Columns(text, digits - 8, width - 4);
    pf::IsBlankField(text);

    const std::string general = win::NumberToText(value);
    win::NumberToText(value, ',');
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
        win::SingleToText(static_cast<float>(value));
    pf::GeneralNumber(value, digits);
    pf::FormatMeasure(value);
    pf::FormatPlain(value, width, digits);
    pf::FormatTwoDecimal(value);
    pf::FixedDecimals(value, digits % 40);
    pf::FormatFixedNumber(value, text.substr(0, 16));
    pf::FormatField(text, static_cast<int16_t>(width), static_cast<int16_t>(digits % 3), static_cast<int16_t>(1));
    pf::FormatCount(static_cast<int32_t>(in.Word()) - 32768);

    // The 15-digit form of the very largest doubles rounds beyond the double range, so it cannot be read back.
    if (std::isfinite(value) && std::fabs(value) < 1e308) {
        DOVO_FUZZ_CHECK(win::NumberToText(win::Val(general)) == general, "the general form reads back: " + general);
        const std::string pallet_text = pf::GeneralNumber(value);
        DOVO_FUZZ_CHECK(pf::GeneralNumber(pf::ReadNumberField(pallet_text)) == pallet_text,
                        "a pallet file number reads back: " + pallet_text);
    }
    return 0;
}
