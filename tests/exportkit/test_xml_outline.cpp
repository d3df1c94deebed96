// The XML outline builder: the document the numbered steps grow, byte for byte, and how a step fails.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dovo/exportkit/xml_outline.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/text.hpp"
#include "temp_install.hpp"
#include "xml_check.hpp"

namespace {

using namespace dovo::exportkit;

struct Step {
    int16_t code;
    std::string name;
    std::string value;
};

std::string Build(XmlOutline& outline, const std::vector<Step>& steps) {
    for (Step s : steps) {
        EXPECT_EQ(BuildXmlNode(outline, s.code, s.name, s.value), 0);
    }
    return outline.Serialize();
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line + "\r\n";
    }
    return out;
}

const char* const kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// Every level once: root leaf, level-2 element with an attribute, level-3 element, a level-4 element inside it, an
// empty value, and a Windows-1252 text that must come out as UTF-8.
const std::vector<Step> kAllLevels = {
    {3, "", ""},
    {4, "", "Test Export"},
    {18, "Catalog", ""},
    {23, "xmlns:xsi", kXsi},
    {23, "xsi:noNamespaceSchemaLocation", "Test.xsd"},
    {24, "", ""},
    {20, "Title", "Top"},
    {25, "Items", ""},
    {26, "Kind", "A"},
    {21, "", ""},
    {19, "Count", "1"},
    {30, "Item", ""},
    {31, "Id", "1"},
    {27, "", ""},
    {29, "Name", "Caf\xE9 & <co>"},
    {32, "Part", ""},
    {33, "No", "7"},
    {34, "", ""},
    {35, "Size", "1,5"},
    {36, "", ""},
    {29, "Empty", ""},
    {28, "", ""},
    {22, "", ""},
};

TEST(XmlOutline, AllLevelsGiveOneElementPerLineWithCrLf) {
    XmlOutline outline;
    EXPECT_EQ(Build(outline, kAllLevels),
              Lines({
                  "<?xml version='1.0' encoding='utf-8'?>",
                  "<!--Test Export-->",
                  std::string("<catalog xmlns:xsi=\"") + kXsi + "\" xsi:nonamespaceschemalocation=\"Test.xsd\">",
                  "  <title>Top</title>",
                  "  <items kind=\"A\">",
                  "    <count>1</count>",
                  "    <item id=\"1\">",
                  "      <name>Caf\xC3\xA9 &amp; &lt;co&gt;</name>",
                  "      <part no=\"7\">",
                  "        <size>1,5</size>",
                  "      </part>",
                  "      <empty/>",
                  "    </item>",
                  "  </items>",
                  "</catalog>",
              }));
}

TEST(XmlOutline, CommentsAfterTheRootIsMadeStillPrecedeIt) {
    // The writers add comments between creating the root and attaching it: document order follows the appends.
    XmlOutline outline;
    EXPECT_EQ(Build(outline, {{3, "", ""}, {18, "r", ""}, {4, "", "one"}, {4, "", "two"}, {24, "", ""}}),
              Lines({"<?xml version='1.0' encoding='utf-8'?>", "<!--one-->", "<!--two-->", "<r>", "</r>"}));
}

TEST(XmlOutline, ElementsClosedBeforeTheRootIsAttachedAreKept) {
    XmlOutline outline;
    EXPECT_EQ(Build(outline, {{18, "r", ""}, {25, "a", ""}, {21, "", ""}, {19, "b", "x"}, {22, "", ""}, {24, "", ""}}),
              "<r>  <a>\r\n    <b>x</b>\r\n  </a>\r\n\r\n</r>\r\n");
}

struct NameCase {
    int16_t step;
    std::string name;
    std::string lowered;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << "step" << c.step << "_" << dovo::test_support::SafeLabel(c.name);
}

class XmlOutlineNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(XmlOutlineNames, NameIsLowerCasedAndWrittenBack) {
    XmlOutline outline;
    std::string name = GetParam().name;
    std::string root = "root";
    BuildXmlNode(outline, kStepRoot, root, "");
    EXPECT_EQ(BuildXmlNode(outline, GetParam().step, name, "Value Kept"), 0);
    EXPECT_EQ(name, GetParam().lowered);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, XmlOutlineNames,
    ::testing::Values(NameCase{23, "xsi:noNamespaceSchemaLocation", "xsi:nonamespaceschemalocation"},
                      NameCase{18, "Pallet_Export", "pallet_export"},
                      NameCase{18, "\xC4RGER\x8A", "\xE4rger\x9A"},  // accented capitals of the code page
                      NameCase{5, "MIXED", "mixed"},                 // a step that does nothing still lowers
                      NameCase{17, "Abc", "abc"}, NameCase{2, "X", "x"}, NameCase{37, "Y", "y"},
                      NameCase{-1, "Z", "z"}));

TEST(XmlOutline, AttributeValuesKeepTheirCase) {
    XmlOutline outline;
    Build(outline, {{18, "r", ""}, {23, "xsi:noNamespaceSchemaLocation", "RefGrid.xsd"}, {24, "", ""}});
    EXPECT_NE(outline.Serialize().find("xsi:nonamespaceschemalocation=\"RefGrid.xsd\""), std::string::npos);
}

TEST(XmlOutline, UnlistedStepsChangeNothing) {
    XmlOutline outline;
    Build(outline, {{3, "", ""}, {18, "r", ""}, {24, "", ""}});
    const std::string before = outline.Serialize();
    Build(outline, {{5, "a", "b"}, {12, "a", "b"}, {17, "a", "b"}, {0, "a", "b"}, {37, "a", "b"}, {1000, "a", "b"}});
    EXPECT_EQ(outline.Serialize(), before);
}

// Only characters XML 1.0 allows reach the document; every other one becomes U+FFFD (written here as "#").
struct TextCase {
    const char* what;
    std::string value;
    TextCoding coding;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.what); }

class XmlOutlineTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(XmlOutlineTexts, OnlyCharactersXmlAllowsAreWritten) {
    const TextCase& c = GetParam();
    const std::string expected = dovo::test_support::ReplaceAll(c.expected, "#", "\xEF\xBF\xBD");
    XmlOutline outline;
    for (Step s : std::vector<Step>{{3, "", ""}, {18, "r", ""}, {24, "", ""}, {25, "l", ""}, {21, "", ""}}) {
        BuildXmlNode(outline, s.code, s.name, s.value);
    }
    std::string names[] = {"", "r", "leaf", "l"};
    BuildXmlNode(outline, kStepComment, names[0], c.value, c.coding);
    BuildXmlNode(outline, kStepRootAttribute, names[1], c.value, c.coding);
    BuildXmlNode(outline, kStepLeaf4, names[2], c.value, c.coding);
    BuildXmlNode(outline, kStepClose2, names[3], "");
    const std::string xml = outline.Serialize();

    pugi::xml_document document;
    ASSERT_TRUE(dovo::test_support::ParseStrictXml(xml, document)) << xml;
    EXPECT_EQ(document.child("r").attribute("r").value(), expected);
    EXPECT_EQ(document.child("r").child("l").child_value("leaf"), expected);
    EXPECT_EQ(XmlSafeText(c.coding == TextCoding::Utf8 ? c.value : dovo::win::Cp1252ToUtf8(c.value)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, XmlOutlineTexts,
    ::testing::Values(TextCase{"plain Windows-1252", "Caf\xE9 \x80", TextCoding::Cp1252, "Caf\xC3\xA9 \xE2\x82\xAC"},
                      TextCase{"control bytes",
                               "a\x01"
                               "b\x1F"
                               "c\x7F",
                               TextCoding::Cp1252, "a#b#c\x7F"},
                      TextCase{"NUL", std::string("a\0b", 3), TextCoding::Cp1252, "a#b"},
                      TextCase{"tab kept", "a\tb", TextCoding::Cp1252, "a\tb"},
                      TextCase{"byte Windows-1252 leaves undefined", "a\x81", TextCoding::Cp1252, "a#"},
                      TextCase{"UTF-8 kept whole", "\xE6\x9D\xB1 \xF0\x9F\x93\xA6", TextCoding::Utf8,
                               "\xE6\x9D\xB1 \xF0\x9F\x93\xA6"},
                      TextCase{"UTF-8 control byte", "a\x02", TextCoding::Utf8, "a#"},
                      TextCase{"malformed UTF-8",
                               "a\xFC"
                               "b\xC3",
                               TextCoding::Utf8, "a#b#"},
                      TextCase{"surrogate in UTF-8", "a\xED\xA0\x80", TextCoding::Utf8, "a###"},
                      TextCase{"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", TextCoding::Utf8, "##"}));

TEST(XmlOutline, CommentsNeverHoldADoubleHyphen) {
    XmlOutline outline;
    Build(outline, {{4, "", "a--b---c-"}, {4, "", "-"}, {18, "r", ""}, {24, "", ""}});
    const std::string xml = outline.Serialize();
    pugi::xml_document document;
    EXPECT_TRUE(dovo::test_support::ParseStrictXml(xml, document)) << xml;
    EXPECT_EQ(xml, "<!--a- -b- - -c- -->\r\n<!--- -->\r\n<r>\r\n</r>\r\n");
}

struct FailCase {
    const char* what;
    std::vector<Step> steps;
    int number;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.what); }

class XmlOutlineFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(XmlOutlineFailures, StepThrowsToTheWriter) {
    XmlOutline outline;
    const auto& steps = GetParam().steps;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        Step s = steps[i];
        BuildXmlNode(outline, s.code, s.name, s.value);
    }
    Step last = steps.back();
    try {
        BuildXmlNode(outline, last.code, last.name, last.value);
        FAIL() << GetParam().what << ": no failure";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, GetParam().number) << GetParam().what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlOutlineFailures,
    ::testing::Values(FailCase{"leaf before its fragment", {{18, "r", ""}, {19, "a", "1"}}, 91},
                      FailCase{"attach without a root", {{24, "", ""}}, 91},
                      FailCase{"close without an open element", {{18, "r", ""}, {21, "", ""}, {22, "", ""}}, 91},
                      FailCase{"root attribute without a root", {{23, "a", "1"}}, 91},
                      FailCase{"name with a blank", {{18, "bad name", ""}}, 5},
                      FailCase{"empty name", {{18, "r", ""}, {21, "", ""}, {19, "", "x"}}, 5},
                      FailCase{"name starting with a digit", {{18, "1r", ""}}, 5}));

TEST(XmlOutlineSave, ReplacesAnExistingFileWhole) {
    dovo::test_support::TempInstall install;
    const auto path = install.Root() / "out.xml";
    dovo::test_support::WriteAll(path, std::string(10000, 'x'));
    XmlOutline outline;
    const std::string text = Build(outline, kAllLevels);
    SaveXmlOutline(outline, path.string());
    EXPECT_EQ(dovo::test_support::ReadAll(path), text);
    // Nothing but the target is left in the folder (no temporary file).
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(install.Root())) {
        ++entries;
    }
    EXPECT_EQ(entries, 4);  // install, windows, user, out.xml
}

TEST(XmlOutlineSave, MissingFolderThrowsAndCreatesNothing) {
    dovo::test_support::TempInstall install;
    XmlOutline outline;
    Build(outline, kAllLevels);
    const auto path = install.Root() / "missing" / "out.xml";
    try {
        SaveXmlOutline(outline, path.string());
        FAIL() << "saved into a missing folder";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kPathFileAccess);
    }
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "missing"));
}

}  // namespace
