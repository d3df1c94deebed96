#pragma once
// The XML outline builder of the exporters: a flat sequence of numbered steps that grows an indented document, one
// element per line, lines ended by CR LF. The writers of both exporters drive it the same way:
//
//   declaration (3), comments (4), root (18) with attributes (23), attach the root (24);
//   a level-2 element: open (25), fragment (21), leaves (19) and level-3 elements, close (22);
//   a level-3 element: open (30), attributes (31), fragment (27), leaves (29) and level-4 elements, close (28);
//   a level-4 element: open (32), attributes (33), fragment (34), leaves (35), close (36).
//
// Names and values are Windows-1252 bytes, as the programs hold their texts; they are converted to UTF-8 here, the
// one edge where text leaves for XML. A value may be given as UTF-8 instead (a file name as the folder holds it).
// Every name is lower-cased first, attribute names included.
//
// Only characters XML 1.0 allows reach the file: every other one (control characters other than tab, line feed and
// carriage return, U+FFFE and U+FFFF, and bytes that are not valid UTF-8 in a UTF-8 value) is written as U+FFFD, the
// replacement character, so a reader sees where something was. A comment never holds "--" nor ends in "-".
//
// Saving writes each top-level node (declaration, comments, root) followed by CR LF, with no other whitespace than
// the text nodes the steps put in; an element without text is written as <name/>. Both exporters save through
// SaveXmlOutline, so their files share this one rule.
#include <array>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

namespace dovo::exportkit {

// Step codes; the numbers are the ones the writers pass.
enum XmlStep : int16_t {
    kStepDeclaration = 3,  // the XML declaration
    kStepComment = 4,      // a comment (the value) on the document
    kStepRoot = 18,        // slot 1 = new root element, not yet attached
    kStepLeaf4 = 19,       // leaf at indentation 4 into the level-2 fragment
    kStepLeaf2 = 20,       // leaf at indentation 2 into the root
    kStepFragment2 = 21,   // slot 2 = new fragment
    kStepClose2 = 22,      // close the level-2 element into the root
    kStepRootAttribute = 23,
    kStepAttachRoot = 24,  // append the root to the document
    kStepOpen2 = 25,       // slot 3 = new level-2 element
    kStepAttribute2 = 26,
    kStepFragment3 = 27,  // slot 4 = new fragment
    kStepClose3 = 28,     // close the level-3 element into the level-2 fragment
    kStepLeaf6 = 29,      // leaf at indentation 6 into the level-3 fragment
    kStepOpen3 = 30,      // slot 5 = new level-3 element
    kStepAttribute3 = 31,
    kStepOpen4 = 32,  // slot 7 = new level-4 element
    kStepAttribute4 = 33,
    kStepFragment4 = 34,  // slot 6 = new fragment
    kStepLeaf8 = 35,      // leaf at indentation 8 into the level-4 fragment
    kStepClose4 = 36,     // close the level-4 element into the level-3 fragment
};

// How a value's bytes are to be read.
enum class TextCoding { Cp1252, Utf8 };

// The UTF-8 text as XML 1.0 can hold it: malformed sequences and characters XML does not allow become U+FFFD.
std::string XmlSafeText(const std::string& utf8);

// The state of one XML build: the document and the seven working slots (1 root, 2/4/6 fragments collecting the
// children of the open elements 3/5/7). Elements and fragments that are not attached yet live in a hidden holder
// node of the same document, so attaching them is a move, never a copy; the holder is never saved.
class XmlOutline {
public:
    XmlOutline();
    XmlOutline(const XmlOutline&) = delete;
    XmlOutline& operator=(const XmlOutline&) = delete;

    // The document as saved (UTF-8 bytes, CR LF line ends).
    std::string Serialize() const;

private:
    friend int16_t BuildXmlNode(XmlOutline& outline, int16_t step, std::string& name, const std::string& value,
                                TextCoding coding);
    pugi::xml_document document_;
    pugi::xml_node holder_;               // detached elements and fragments
    std::array<pugi::xml_node, 8> slot_;  // slot 0 unused: the document itself
};

// One step. The name is lower-cased first and written back into the caller's variable. Always returns 0.
// Throws dovo::win::SuiteError when a step needs a slot that is empty (91, as an unset object reference) or when a
// name is not a valid XML name (5); the outline is then unusable and the writer gives up.
int16_t BuildXmlNode(XmlOutline& outline, int16_t step, std::string& name, const std::string& value,
                     TextCoding coding = TextCoding::Cp1252);

// Saves the outline to the file: a temporary file in the same folder, then renamed over the target, so a reader
// never sees half a document. Throws dovo::win::SuiteError (75) when the file cannot be written.
void SaveXmlOutline(const XmlOutline& outline, const std::string& path);

// Lower case of Windows-1252 text (ASCII letters and the accented capitals of the code page).
std::string LowerCp1252(std::string text);

}  // namespace dovo::exportkit
