// The exporters' XML writer: any bytes as a value (read as Windows-1252 and as UTF-8), as an attribute and as a
// comment give a well-formed XML 1.0 document: only characters XML allows, no "--" inside a comment, and a reader
// gets back exactly the text XmlSafeText made of the value.
#include <string>

#include <pugixml.hpp>

#include "dovo/exportkit/xml_outline.hpp"
#include "dovo/win/text.hpp"
#include "fuzz_support.hpp"

namespace xk = dovo::exportkit;

namespace {

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool OnlyXmlCharacters(const std::string& utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        if (!dovo::win::NextUtf8(utf8, i, c) || !IsXmlChar(c)) return false;
    }
    return true;
}

// What a reader makes of line ends in text: CR LF and a lone CR become LF.
std::string ReadLineEnds(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void Step(xk::XmlOutline& outline, int16_t code, std::string name, const std::string& value,
          xk::TextCoding coding = xk::TextCoding::Cp1252) {
    xk::BuildXmlNode(outline, code, name, value, coding);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const xk::TextCoding coding : {xk::TextCoding::Cp1252, xk::TextCoding::Utf8}) {
        xk::XmlOutline outline;
        Step(outline, xk::kStepDeclaration, "", "");
        Step(outline, xk::kStepComment, "", bytes, coding);
        Step(outline, xk::kStepRoot, "r", "");
        Step(outline, xk::kStepRootAttribute, "a", bytes, coding);
        Step(outline, xk::kStepAttachRoot, "", "");
        Step(outline, xk::kStepOpen2, "l", "");
        Step(outline, xk::kStepFragment2, "", "");
        Step(outline, xk::kStepLeaf4, "v", bytes, coding);
        Step(outline, xk::kStepClose2, "", "");
        const std::string xml = outline.Serialize();

        DOVO_FUZZ_CHECK(OnlyXmlCharacters(xml), "the document holds only characters XML 1.0 allows");
        const std::size_t open = xml.find("<!--");
        const std::size_t close = xml.find("-->", open + 4);
        DOVO_FUZZ_CHECK(open != std::string::npos && close != std::string::npos, "the comment is written");
        const std::string comment = xml.substr(open + 4, close - open - 4);
        DOVO_FUZZ_CHECK(comment.find("--") == std::string::npos && (comment.empty() || comment.back() != '-'),
                        "a comment never holds \"--\" nor ends in \"-\"");

        pugi::xml_document document;
        DOVO_FUZZ_CHECK(document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                                             pugi::encoding_utf8),
                        "the document parses");
        const std::string safe =
            xk::XmlSafeText(coding == xk::TextCoding::Cp1252 ? dovo::win::Cp1252ToUtf8(bytes) : bytes);
        DOVO_FUZZ_CHECK(document.child("r").child("l").child_value("v") == ReadLineEnds(safe),
                        "the value reads back as written");
    }
    return 0;
}
