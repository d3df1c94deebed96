#include "dovo/skidbook/browse.hpp"

#include <string>
#include <vector>

#include "dovo/exportkit/environment.hpp"
#include "dovo/exportkit/exporter_run.hpp"
#include "dovo/exportkit/xml_outline.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/skidbook/pictures.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::skidbook {

namespace {

namespace pal = dovo::pallet;
using dovo::exportkit::BuildXmlNode;
using dovo::exportkit::XmlOutline;
using dovo::win::SuiteError;
using dovo::win::Trim;

const char* const kSwitchStandard = "/EXPORTSTDPALLET";
const char* const kSwitchExportFile = "/EXPORTFILE=";
const char* const kSwitchThumbnails = "/ENABLETHUMBNAIL";

// One writer's sequence of outline steps. The names go by value into a variable, as the outline lower-cases them.
class CatalogueBuilder {
public:
    void Step(int16_t step, std::string name = {}, const std::string& value = {},
              dovo::exportkit::TextCoding coding = dovo::exportkit::TextCoding::Cp1252) {
        BuildXmlNode(outline_, step, name, value, coding);
    }
    const XmlOutline& Outline() const { return outline_; }

private:
    XmlOutline outline_;
};

std::string Decimal(long value) { return std::to_string(value); }

}  // namespace

std::string MeasureText(float value) {
    return dovo::win::SingleToText(value, dovo::win::CurrentLocale().Signs().decimal);
}

void ParseCommandLine(Exporter& exporter) {
    const dovo::exportkit::CommandTokens token(exporter.command_text);
    if (token[1].empty() && token[2].empty()) {
        exporter.kit.RecordError("Invalid Command Line specified.");
        return;
    }
    if (dovo::win::ToUpperAscii(Trim(token[1])) == kSwitchStandard) {
        exporter.StandardOnly = true;
    }
    const std::string& arg = token[2].empty() ? token[1] : token[2];
    const std::size_t s = dovo::win::ToUpperAscii(arg).find(kSwitchExportFile);
    if (s == std::string::npos) {
        exporter.kit.RecordError("No Export file argument specified.");
        return;
    }
    const std::size_t switch_length = std::string(kSwitchExportFile).size();
    if (arg.size() <= switch_length) {
        exporter.kit.RecordError("Invalid Export file and path specified. '" + arg + " '");
        return;
    }
    exporter.kit.ExportFile = arg.substr(s + switch_length);
    exporter.EnableThumbnails = dovo::win::ToUpperAscii(Trim(token[3])) == kSwitchThumbnails;
}

void ScanPalletFiles(Exporter& exporter) {
    // The folder is used exactly as dvsetup.ini stores it: the listing pattern is PalletFolder & "*.pa4", so a
    // folder text without its trailing separator lists the parent folder's files whose names start with its last
    // part.
    const std::string pattern = pal::Module().PalletFolder + "*.pa4";
    const std::string list_folder = dovo::win::FolderPart(pattern);
    const std::string prefix = dovo::win::FileNamePart(pattern).substr(0, dovo::win::FileNamePart(pattern).size() - 5);
    std::vector<std::string> names;
    for (const std::string& name : dovo::win::ListFiles(list_folder.empty() ? "." : list_folder, "pa4")) {
        if (dovo::win::ToUpperAscii(name.substr(0, prefix.size())) == dovo::win::ToUpperAscii(prefix)) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        exporter.kit.RecordError("No .pa4 files found in dovo pack installation");
        return;
    }

    pal::Module().PalletList.clear();
    pal::Module().PalletCount = 0;
    for (const std::string& disk_name : names) {
        // The list keeps the name's bytes as the folder gives them, so the picture step opens this same file again;
        // the name becomes text only where it is written out.
        const std::string path = pal::Module().PalletFolder + disk_name;
        dovo::pallet_file::PalletEntry read;
        read.Name = dovo::win::FileNamePart(path);
        dovo::pallet_file::ReadPA4Header(read, dovo::win::FolderPart(path));
        if (!(read.Kind == 2 || read.Kind == -2 || !exporter.StandardOnly)) {
            continue;
        }
        if (pal::Module().PalletCount == INT16_MAX) {
            throw SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
        }
        dovo::pallet_file::PalletEntry taken;
        taken.Name = disk_name;
        taken.Description = read.Description;
        taken.Units = read.Units;
        taken.Length = read.Length;
        taken.Width = read.Width;
        taken.Height = read.Height;
        taken.Weight = read.Weight;
        pal::Module().PalletList.push_back(taken);
        ++pal::Module().PalletCount;
    }
    if (pal::Module().PalletCount == 0) {
        exporter.kit.RecordError("There are no Standard Pallets found in dovo pack installation.");
    }
}

std::string CatalogueXml(const Exporter& exporter, bool with_pictures) {
    using namespace dovo::exportkit;
    CatalogueBuilder b;
    b.Step(kStepDeclaration);
    b.Step(kStepComment, {}, "Pallet Base Export");
    b.Step(kStepRoot, "pallet_export");
    b.Step(kStepRootAttribute, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    b.Step(kStepRootAttribute, "xsi:noNamespaceSchemaLocation", "skidbook.xsd");
    b.Step(kStepComment, {}, "Pallet base style units; M=mm/kg, E=in/lb");
    if (with_pictures) {
        b.Step(kStepComment, {}, "jpeg size units; 0=mm, 1=in");
    }
    b.Step(kStepAttachRoot);
    b.Step(kStepOpen2, "pallets");
    b.Step(kStepFragment2);
    b.Step(kStepLeaf4, "numpallets", Decimal(pal::Module().PalletCount));
    if (with_pictures) {
        b.Step(kStepLeaf4, "width", Decimal(exporter.JpegWidth));
        b.Step(kStepLeaf4, "height", Decimal(exporter.JpegHeight));
        b.Step(kStepLeaf4, "jpeg_units", Decimal(exporter.JpegUnits));
    }
    const std::vector<std::string> pictures =
        with_pictures ? PictureNames(dovo::win::FileNamePart(exporter.kit.ExportFile)) : std::vector<std::string>();
    // The user's decimal sign, looked up once for the catalogue's four measures of every pallet.
    const char decimal = dovo::win::CurrentLocale().Signs().decimal;
    auto measure = [decimal](float value) { return dovo::win::SingleToText(value, decimal); };
    for (int i = 0; i < pal::Module().PalletCount; ++i) {
        const dovo::pallet_file::PalletEntry& entry = pal::Module().PalletList.at(static_cast<std::size_t>(i));
        b.Step(kStepOpen3, "pallet");
        b.Step(kStepAttribute3, "id", Decimal(i + 1));
        b.Step(kStepFragment3);
        b.Step(kStepLeaf6, "pa4name", FileNameToText(entry.Name));
        b.Step(kStepLeaf6, "units", entry.Units);
        b.Step(kStepLeaf6, "description", entry.Description);
        b.Step(kStepLeaf6, "length", measure(entry.Length));
        b.Step(kStepLeaf6, "width", measure(entry.Width));
        b.Step(kStepLeaf6, "height", measure(entry.Height));
        b.Step(kStepLeaf6, "weight", measure(entry.Weight));
        if (with_pictures) {
            b.Step(kStepLeaf6, "jpeg", pictures.at(static_cast<std::size_t>(i)), TextCoding::Utf8);
        }
        b.Step(kStepClose3);
    }
    b.Step(kStepClose2);
    return b.Outline().Serialize();
}

namespace {

bool WriteCatalogue(const Exporter& exporter, const std::string& export_file, bool with_pictures) {
    // The writers have their own handler: any failure ends the build with false and no message.
    try {
        const std::string xml = CatalogueXml(exporter, with_pictures);
        // The catalogue is the last file of the run's sync batch: it takes its name only once it and every picture
        // it names are on disk.
        return dovo::win::WriteFileAtomicSyncingBatch(export_file, xml);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool ExportPalletsXML(Exporter& exporter, const std::string& export_file) {
    return WriteCatalogue(exporter, export_file, false);
}

bool ExportPalletsXMLWithJPEG(Exporter& exporter, const std::string& export_file) {
    return WriteCatalogue(exporter, export_file, true);
}

int Main(const std::string& command_text, const BrowserFormLoader& load_browser_form) {
    const dovo::exportkit::ExporterNames names{kUtilityName, kLogFileName, kReturnsSection};
    return dovo::exportkit::RunExporter(
        names, [&](dovo::exportkit::ExportKit& kit, const dovo::exportkit::ExporterStart& start) {
            Exporter exporter(kit);
            exporter.command_text = command_text;
            exporter.ExchangeFile = start.ExchangeFile;
            exporter.AppFolder = start.AppFolder;
            if (!kit.ErrorFlag) {
                pal::Module().PalletFolder = start.TutorPath;
            }

            pal::Module().ModuleScale = 1.0;
            pal::Module().KernelFile = dovo::gk::GkNewFile();
            pal::Module().KernelLoad = dovo::gk::GkFileNewLoad(pal::Module().KernelFile);

            if (!kit.ErrorFlag) {
                ParseCommandLine(exporter);
            }
            if (!kit.ErrorFlag) {
                ScanPalletFiles(exporter);
            }
            if (!kit.ErrorFlag) {
                kit.CheckExportFile();
            }
            if (!kit.ErrorFlag) {
                bool written = false;
                if (exporter.EnableThumbnails) {
                    if (!load_browser_form) {
                        throw SuiteError(dovo::win::kInvalidArgument, "The browser form is not available");
                    }
                    load_browser_form(exporter);
                    written = !kit.ErrorFlag && ExportPalletsXMLWithJPEG(exporter, kit.ExportFile);
                } else {
                    written = ExportPalletsXML(exporter, kit.ExportFile);
                }
                if (!written) {
                    kit.ErrorFlag = true;
                }
            }
        });
}

}  // namespace dovo::skidbook
