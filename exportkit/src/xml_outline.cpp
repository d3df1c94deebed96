#include "dovo/exportkit/xml_outline.hpp"

#include <algorithm>
#include <sstream>

#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/text.hpp"

namespace dovo::exportkit {

namespace {

using dovo::win::SuiteError;

constexpr const char* kCrLf = "\r\n";

bool IsFragmentSlot(int slot) { return slot == 2 || slot == 4 || slot == 6; }

// A name the way XML 1.0 allows it (bytes of 0x80 and above are UTF-8 sequences of non-ASCII letters).
bool IsXmlName(const std::string& utf8) {
    if (utf8.empty()) {
        return false;
    }
    auto start = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
    };
    auto rest = [&](unsigned char c) { return start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    if (!start(static_cast<unsigned char>(utf8[0]))) {
        return false;
    }
    for (char c : utf8) {
        if (!rest(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The Char production of XML 1.0.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::string ValueText(const std::string& value, TextCoding coding) {
    return XmlSafeText(coding == TextCoding::Cp1252 ? dovo::win::Cp1252ToUtf8(value) : value);
}

// A comment may not hold "--" nor end in "-": a blank goes between.
std::string CommentText(const std::string& value, TextCoding coding) {
    std::string text = ValueText(value, coding);
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
        text.insert(at + 1, 1, ' ');
    }
    if (!text.empty() && text.back() == '-') {
        text.push_back(' ');
    }
    return text;
}

std::string CheckedName(const std::string& cp1252) {
    std::string utf8 = dovo::win::Cp1252ToUtf8(cp1252);
    if (!IsXmlName(utf8)) {
        throw SuiteError(dovo::win::kInvalidArgument, "Invalid XML name '" + cp1252 + "'");
    }
    return utf8;
}

class Builder {
public:
    Builder(pugi::xml_document& document, pugi::xml_node holder, std::array<pugi::xml_node, 8>& slot)
        : document_(document), holder_(holder), slot_(slot) {}

    pugi::xml_node Slot(int index) const {
        if (!slot_[index]) {
            throw SuiteError(dovo::win::kObjectNotSet, dovo::win::ErrorDescription(dovo::win::kObjectNotSet));
        }
        return slot_[index];
    }

    void NewElement(int index, const std::string& name) {
        slot_[index] = holder_.append_child(CheckedName(name).c_str());
    }

    void NewFragment(int index) { slot_[index] = holder_.append_child("fragment"); }

    void AppendText(pugi::xml_node target, const std::string& text) {
        target.append_child(pugi::node_pcdata).set_value(text.c_str());
    }

    // The DOM's appendChild: an element moves; a fragment gives away its children and stays empty.
    void AppendSlot(pugi::xml_node target, int index) {
        pugi::xml_node node = Slot(index);
        if (!IsFragmentSlot(index)) {
            target.append_move(node);
            return;
        }
        while (pugi::xml_node child = node.first_child()) {
            target.append_move(child);
        }
    }

    // The usual closing of a level, where the element and the fragment both still stand alone in the holder: the
    // same tree as moving the fragment's children one by one to the end of the element, made by moving the
    // element's few children to the front of the fragment and giving the fragment the element's name and
    // attributes; the fragment then stands in for the element and its own slot is empty. False (nothing changed)
    // in any other case.
    bool AdoptFragment(int element, int fragment) {
        const pugi::xml_node e = slot_[element];
        pugi::xml_node f = slot_[fragment];
        if (!e || !f || e == f || e.type() != pugi::node_element || e.parent() != holder_ || f.parent() != holder_ ||
            f.first_attribute()) {
            return false;
        }
        for (std::size_t i = 0; i < slot_.size(); ++i) {
            if (static_cast<int>(i) != element && static_cast<int>(i) != fragment && (slot_[i] == e || slot_[i] == f)) {
                return false;
            }
        }
        while (pugi::xml_node child = e.last_child()) {
            f.prepend_move(child);
        }
        f.set_name(e.name());
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            f.append_attribute(a.name()).set_value(a.value());
        }
        holder_.remove_child(e);
        slot_[element] = f;
        slot_[fragment] = pugi::xml_node();
        return true;
    }

    void Empty(int index) {
        if (slot_[index] && slot_[index].parent() == holder_) {
            holder_.remove_child(slot_[index]);
        }
        slot_[index] = pugi::xml_node();
    }

    // Indentation, then an element with the value as its text, then CR LF.
    void Leaf(int index, int indent, const std::string& name, const std::string& value, TextCoding coding) {
        pugi::xml_node target = Slot(index);
        AppendText(target, std::string(indent, ' '));
        pugi::xml_node element = target.append_child(CheckedName(name).c_str());
        if (!value.empty()) {
            AppendText(element, ValueText(value, coding));
        }
        AppendText(target, kCrLf);
    }

    // createAttribute + setAttributeNode: a second attribute of the same name replaces the first's value.
    void Attribute(int index, const std::string& name, const std::string& value, TextCoding coding) {
        pugi::xml_node element = Slot(index);
        const std::string utf8_name = CheckedName(name);
        pugi::xml_attribute attribute = element.attribute(utf8_name.c_str());
        if (!attribute) {
            attribute = element.append_attribute(utf8_name.c_str());
        }
        attribute.set_value(ValueText(value, coding).c_str());
    }

    // Closing a level: the fragment's indentation before the closing tag, the fragment into its element, then the
    // element with its indentation and a line end into the parent.
    void Close(int fragment, int element, int parent, int indent) {
        AppendText(Slot(fragment), std::string(indent, ' '));
        if (!AdoptFragment(element, fragment)) {
            AppendSlot(Slot(element), fragment);
        }
        pugi::xml_node target = Slot(parent);
        AppendText(target, std::string(indent, ' '));
        AppendSlot(target, element);
        AppendText(target, kCrLf);
        Empty(fragment);
        Empty(element);
    }

    void Open(int index, const std::string& name) {
        NewElement(index, name);
        AppendText(slot_[index], kCrLf);
    }

    pugi::xml_document& document_;
    pugi::xml_node holder_;
    std::array<pugi::xml_node, 8>& slot_;
};

struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::string LowerCp1252(std::string text) {
    for (char& ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
            ch = static_cast<char>(c + 0x20);
        } else if (c == 0x8A || c == 0x8C || c == 0x8E) {  // S, OE, Z with caron / ligature
            ch = static_cast<char>(c + 0x10);
        } else if (c == 0x9F) {  // Y with diaeresis
            ch = static_cast<char>(0xFF);
        }
    }
    return text;
}

std::string XmlSafeText(const std::string& utf8) {
    // Printable ASCII, tabs and line ends are XML characters as they stand.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u >= 0x20 && u < 0x80) || u == '\t' || u == '\n' || u == '\r';
        })) {
        return utf8;
    }
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        char32_t c = 0;
        if (dovo::win::NextUtf8(utf8, i, c) && IsXmlChar(c)) {
            out.append(utf8, start, i - start);
        } else {
            out += kReplacement;
        }
    }
    return out;
}

XmlOutline::XmlOutline() { holder_ = document_.append_child("holder"); }

int16_t BuildXmlNode(XmlOutline& outline, int16_t step, std::string& name, const std::string& value,
                     TextCoding coding) {
    name = LowerCp1252(name);
    Builder b(outline.document_, outline.holder_, outline.slot_);
    switch (step) {
    case kStepDeclaration: {
        pugi::xml_node pi = outline.document_.append_child(pugi::node_pi);
        pi.set_name("xml");
        pi.set_value("version='1.0' encoding='utf-8'");
        break;
    }
    case kStepComment:
        outline.document_.append_child(pugi::node_comment).set_value(CommentText(value, coding).c_str());
        break;
    case kStepRoot: b.NewElement(1, name); break;
    case kStepLeaf4: b.Leaf(2, 4, name, value, coding); break;
    case kStepLeaf2: b.Leaf(1, 2, name, value, coding); break;
    case kStepFragment2: b.NewFragment(2); break;
    case kStepClose2: b.Close(2, 3, 1, 2); break;
    case kStepRootAttribute: b.Attribute(1, name, value, coding); break;
    case kStepAttachRoot:
        outline.document_.append_move(b.Slot(1));
        b.AppendText(outline.slot_[1], kCrLf);
        break;
    case kStepOpen2: b.Open(3, name); break;
    case kStepAttribute2: b.Attribute(3, name, value, coding); break;
    case kStepFragment3: b.NewFragment(4); break;
    case kStepClose3: b.Close(4, 5, 2, 4); break;
    case kStepLeaf6: b.Leaf(4, 6, name, value, coding); break;
    case kStepOpen3: b.Open(5, name); break;
    case kStepAttribute3: b.Attribute(5, name, value, coding); break;
    case kStepOpen4: b.Open(7, name); break;
    case kStepAttribute4: b.Attribute(7, name, value, coding); break;
    case kStepFragment4: b.NewFragment(6); break;
    case kStepLeaf8: b.Leaf(6, 8, name, value, coding); break;
    case kStepClose4: b.Close(6, 7, 4, 6); break;
    default:  // 5 to 17 and every other code: nothing
        break;
    }
    return 0;
}

std::string XmlOutline::Serialize() const {
    StringWriter out;
    for (pugi::xml_node node = document_.first_child(); node; node = node.next_sibling()) {
        if (node == holder_) {
            continue;
        }
        node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
        out.bytes += kCrLf;
    }
    return out.bytes;
}

void SaveXmlOutline(const XmlOutline& outline, const std::string& path) {
    // The export is its run's last file: it and everything the run wrote before it are on disk when it appears.
    if (!dovo::win::WriteFileAtomicSyncingBatch(path, outline.Serialize())) {
        dovo::win::ThrowWriteError(dovo::win::LastWriteError(), path);
    }
}

}  // namespace dovo::exportkit
