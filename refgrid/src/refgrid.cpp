#include "dovo/refgrid/refgrid.hpp"

#include <exception>

#include "dovo/exportkit/environment.hpp"
#include "dovo/exportkit/exporter_run.hpp"
#include "dovo/exportkit/xml_outline.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::refgrid {

const char* const kPrimaryPackTypes[12] = {
    "Seal End (3,2,6)", "Eco Seal (3,2,4)",   "Cover Tray (6,3,2)", "Tray (4,2,1)",
    "DW Tray (8,4,1)",  "REV Tuck (3,2,4)",   "STR Tuck (3,2,4)",   "Auto Bottom (3,2,5)",
    "TAP SHAD (2,2,2)", "HOL Shadow (2,3,4)", "Surface (2,2,2)",    "Custom (xyz)",
};

const char* const kSecondaryPackTypes[11] = {
    "RSC/F0201 (2,2,4)", "FOL (2,2,6)",  "CSSC (2,2,4)", "SURFACE (2,2,2)", "SLEEVE (2,2,0)", "TRAY (4,2,1)",
    "END (2,2,4)",       "Custom (xyz)", "None",         "No Package",      "Shrink wrap",
};

namespace {

using dovo::win::Trim;
using exportkit::XmlOutline;

constexpr const char* kInvalidUser = "UserId is not Valid";
constexpr const char* kSwitch = "/EXPORTFILE=";
constexpr std::size_t kSwitchLength = 12;

bool HasSeparator(const std::string& text) { return text.find_first_of("\\/") != std::string::npos; }

// The program folder as the file names below are joined to it: without its trailing separator.
std::string ProgramFolderPath() { return dovo::win::StripBackslash(dovo::win::ProgramFolder()); }

std::string DefaultExportFile() { return ProgramFolderPath() + "/DVRefGrid.xml"; }

// Lets the writer pass names and values as they come.
class Writer {
public:
    explicit Writer(XmlOutline& outline) : outline_(outline) {}
    void operator()(int16_t step, std::string name = {}, const std::string& value = {}) {
        exportkit::BuildXmlNode(outline_, step, name, value);
    }

private:
    XmlOutline& outline_;
};

std::string Decimal(long long value) { return std::to_string(value); }

void WritePackTypes(Writer& step, const char* list, const char* item, const char* const* texts, int count) {
    step(exportkit::kStepOpen2, list);
    step(exportkit::kStepFragment2);
    for (int type = 1; type <= count; ++type) {
        step(exportkit::kStepOpen3, item);
        step(exportkit::kStepFragment3);
        step(exportkit::kStepLeaf6, "type", Decimal(type));
        step(exportkit::kStepLeaf6, "description", texts[type - 1]);
        step(exportkit::kStepClose3);
    }
    step(exportkit::kStepClose2);
}

}  // namespace

void ParseRefGridCommandLine(exportkit::ExportKit& kit, RefGridModule& module, const std::string& command_text) {
    const exportkit::CommandTokens token(command_text);
    if (token[1].empty() && token[2].empty()) {
        kit.RecordError("Invalid Command Line specified.");
        return;
    }
    // The id becomes part of a file name: besides its length, refuse anything that could lead out of the tutor
    // folder.
    if (token[1].size() != 3 || token[1].find_first_of("\\/.") != std::string::npos) {
        kit.RecordError(kInvalidUser);
        return;
    }
    module.UserId = Trim(token[1]);
    const std::string user_file = module.TutorPath + "dvo" + module.UserId + ".INI";
    if (!dovo::win::FileExists(user_file)) {
        kit.RecordError(kInvalidUser);
        return;
    }
    module.UserIniFile = user_file;

    const std::string& arg = token[2];
    const std::size_t s = dovo::win::ToUpperAscii(arg).find(kSwitch);
    if (s == std::string::npos) {
        kit.ExportFile = DefaultExportFile();
        return;
    }
    if (arg.size() <= kSwitchLength) {
        kit.RecordError("Invalid Export file and path specified. '" + arg + " '");
        return;
    }
    kit.ExportFile = arg.substr(s + kSwitchLength);
    if (!HasSeparator(kit.ExportFile)) {
        kit.ExportFile = ProgramFolderPath() + "/" + kit.ExportFile;
        if (kit.ExportFile.find('.') == std::string::npos) {
            kit.ExportFile = DefaultExportFile();
        }
        return;
    }
    std::string folder;
    std::string file;
    exportkit::SplitPath(kit.ExportFile, folder, file);
    if (file.empty() || file.find('.') == std::string::npos || Trim(file).size() < 5) {
        kit.ExportFile = DefaultExportFile();
    }
}

bool ExportRefGridXML(const RefGridModule& module, const std::string& path) {
    using namespace exportkit;
    try {
        const char decimal = dovo::win::CurrentLocale().Signs().decimal;
        XmlOutline outline;
        Writer step(outline);
        step(kStepDeclaration);
        step(kStepComment, "", "RefGrid");
        step(kStepRoot, "ref_grid");
        step(kStepRootAttribute, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
        step(kStepRootAttribute, "xsi:noNamespaceSchemaLocation", "RefGrid.xsd");
        step(kStepAttachRoot);

        step(kStepOpen2, "dsf");
        step(kStepFragment2);
        step(kStepLeaf4, "numofdsf", Decimal(module.ScriptTotal));
        long long id = 0;
        for (int group = 1; group <= 8; ++group) {
            for (const ShapeScriptEntry& entry : module.ScriptGroups[static_cast<std::size_t>(group - 1)]) {
                step(kStepOpen3, "script");
                step(kStepAttribute3, "id", Decimal(++id));
                step(kStepFragment3);
                step(kStepLeaf6, "type", Decimal(group));
                step(kStepLeaf6, "name", Trim(entry.name));
                if (group == 5 || group == 6) {
                    step(kStepLeaf6, "x_no_thk", Decimal(entry.thick_x));
                    step(kStepLeaf6, "y_no_thk", Decimal(entry.thick_y));
                    step(kStepLeaf6, "z_no_thk", Decimal(entry.thick_z));
                }
                step(kStepClose3);
            }
        }
        step(kStepClose2);

        step(kStepOpen2, "corrugated_materials");
        step(kStepFragment2);
        // Both counts are 16-bit, and so is their sum.
        const long long materials =
            static_cast<long long>(module.MetricCalipers.size() + module.EnglishCalipers.size());
        if (materials > 32767) {
            throw dovo::win::SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
        }
        step(kStepLeaf4, "materials", Decimal(materials));
        id = 0;
        for (int units = 0; units <= 1; ++units) {
            for (const CaliperEntry& entry : units == 0 ? module.MetricCalipers : module.EnglishCalipers) {
                step(kStepOpen3, "material");
                step(kStepAttribute3, "id", Decimal(++id));
                step(kStepFragment3);
                step(kStepLeaf6, "units_of_measure", Decimal(units));
                step(kStepLeaf6, "description", Trim(entry.description));
                step(kStepLeaf6, "materialthickness", dovo::win::SingleToText(entry.caliper, decimal));
                step(kStepLeaf6, "weight", dovo::win::SingleToText(entry.weight, decimal));
                step(kStepClose3);
            }
        }
        step(kStepClose2);

        WritePackTypes(step, "primary_pack_standard_types", "pp_type", kPrimaryPackTypes, 12);
        WritePackTypes(step, "secondary_pack_standard_types", "sp_type", kSecondaryPackTypes, 11);

        SaveXmlOutline(outline, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int RefGridMain(const std::string& command_text) {
    const exportkit::ExporterNames names{"RefGrid", "RefGrid.log", "RefGridUtilityReturns"};
    return exportkit::RunExporter(names, [&](exportkit::ExportKit& kit, const exportkit::ExporterStart& start) {
        RefGridModule module;
        module.AppFolder = start.AppFolder;
        module.TutorPath = start.TutorPath;
        if (!kit.ErrorFlag) {
            ParseRefGridCommandLine(kit, module, command_text);
        }
        if (!kit.ErrorFlag) {
            ReadShapeFolders(module);
        }
        if (!kit.ErrorFlag) {
            ReadShapeScripts(module);
        }
        if (!kit.ErrorFlag) {
            ReadCalipers(module);
        }
        if (!kit.ErrorFlag) {
            kit.CheckExportFile();
        }
        if (!kit.ErrorFlag && !ExportRefGridXML(module, kit.ExportFile)) {
            kit.ErrorFlag = true;
        }
    });
}

}  // namespace dovo::refgrid
