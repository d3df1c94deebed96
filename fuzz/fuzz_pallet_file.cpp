// The pallet file codec: any bytes decode without harm, the header readers included; a file that decodes is written
// again and, unless the writer refuses it with a reason, decodes to the same kind and the same board table.
#include <string>
#include <string_view>

#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/win/error.hpp"
#include "fuzz_support.hpp"

namespace pf = dovo::pallet_file;

namespace {

bool SameTable(const pf::BoardTable& a, const pf::BoardTable& b) { return pf::TableNumbers(a) == pf::TableNumbers(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pf::PalletEntry entry;
    try {
        pf::ReadPA4HeaderBytes(entry, bytes);
    } catch (const dovo::win::SuiteError& e) {
        // Numbers beyond the entry's 16-bit kind or single-precision measures.
        DOVO_FUZZ_CHECK(e.number == dovo::win::kOverflow, "the header reader refuses only with an overflow");
    }
    pf::DecodeHeader(bytes);
    const pf::DecodeResult first = pf::DecodePalletFile(bytes);
    if (!first.ok()) {
        DOVO_FUZZ_CHECK(!first.message.empty(), "a refused pallet file comes with a reason");
        return 0;
    }
    pf::ReadTraySections(first.file.sections);
    const pf::EncodeResult encoded = pf::EncodePalletFile(first.file.header, first.file.table, first.file.sections);
    if (!encoded.ok) {
        DOVO_FUZZ_CHECK(!encoded.message.empty(), "a refused pallet file comes with a reason");
        return 0;
    }
    const pf::DecodeResult second = pf::DecodePalletFile(encoded.bytes);
    DOVO_FUZZ_CHECK(second.ok(), "a written pallet file reads back: " + second.message);
    DOVO_FUZZ_CHECK(second.file.header.kind == first.file.header.kind, "the kind survives writing");
    DOVO_FUZZ_CHECK(second.file.has_table == first.file.has_table, "the table survives writing");
    DOVO_FUZZ_CHECK(SameTable(second.file.table, first.file.table), "the board table survives writing");
    return 0;
}
