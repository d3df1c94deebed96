// Number texts as the forms hold them, read with any regional signs (TextToSingle): any text, any decimal and
// thousand sign, any decimal symbol. The only refusals are a type mismatch (no number) and an overflow (beyond a
// single); a value that comes back is a float and not NaN.
#include <cmath>
#include <string>

#include "dovo/shared/environment.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "fuzz_support.hpp"

namespace {

class FuzzSigns : public dovo::win::LocaleProvider {
public:
    explicit FuzzSigns(dovo::win::NumberSigns signs) : signs_(signs) {}
    dovo::win::NumberSigns Signs() const override { return signs_; }

private:
    dovo::win::NumberSigns signs_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    const FuzzSigns signs({static_cast<char>(in.Byte()), static_cast<char>(in.Byte())});
    const dovo::win::ScopedLocaleProvider locale(signs);
    const std::size_t symbol_length = in.Byte() % 3;
    std::string symbol;
    for (std::size_t i = 0; i < symbol_length; ++i) {
        symbol += static_cast<char>(in.Byte());
    }
    dovo::shared::Shared().DecimalSymbol = symbol;
    const std::string text(in.Rest());
    try {
        const float value = dovo::shared::TextToSingle(text);
        DOVO_FUZZ_CHECK(!std::isnan(value), "a number text gives a number: " + text);
    } catch (const dovo::win::SuiteError& e) {
        DOVO_FUZZ_CHECK(e.number == dovo::win::kTypeMismatch || e.number == dovo::win::kOverflow,
                        "refused only as no number or too large: " + text);
    }
    return 0;
}
