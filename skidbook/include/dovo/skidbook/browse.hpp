#pragma once
// modBrowse: the pallet exporter's main procedure, its command-line parser, the scan of the tutor folder and the two
// catalogue writers. The program itself (main.cpp) only builds the command text and calls Main.
//
// The pallet list, the kernel handles, the pallet folder and the scale are the pallet library's module state
// (dovo/pallet/module_state.hpp); the names below are the exporter's own.
#include <cstdint>
#include <functional>
#include <string>

#include "dovo/exportkit/kit.hpp"

namespace dovo::skidbook {

// The exporter's own module globals.
struct Exporter {
    explicit Exporter(dovo::exportkit::ExportKit& kit_in) : kit(kit_in) {}

    dovo::exportkit::ExportKit& kit;  // ErrorList, ErrorFlag, ExportFile, LogPath
    std::string command_text;         // the raw command text the program was started with
    std::string ExchangeFile;         // full path of dvext.ini
    std::string AppFolder;            // program folder with a trailing separator; dvsetup.ini lies there
    bool StandardOnly = false;        // /EXPORTSTDPALLET
    bool EnableThumbnails = false;    // /ENABLETHUMBNAIL
    int16_t JpegUnits = 0;            // picture size settings and the size in pixels, set by the browser form
    int16_t JpegWidth = 0;
    int16_t JpegHeight = 0;
};

// Loads the hidden browser form, whose load handler draws and saves every picture. Failures are thrown.
using BrowserFormLoader = std::function<void(Exporter&)>;

// The names that tell skidbook apart in the exporters' shared frame.
const char* const kUtilityName = "skidbook";
const char* const kLogFileName = "skidbook.log";
const char* const kReturnsSection = "SkidbookUtilityReturns";
const char* const kSettingsSection = "SkidbookUtility";

// Sets StandardOnly, ExportFile and EnableThumbnails from the command text, or records a failure. More than ten
// tokens throw SuiteError 9, which only the failure handler catches.
void ParseCommandLine(Exporter& exporter);

// Fills the pallet library's PalletList and PalletCount from the .pa4 files of PalletFolder (sorted by name, case
// ignored), or records a failure. A file that cannot be read throws.
void ScanPalletFiles(Exporter& exporter);

// The catalogue without / with the picture elements. True when saved; any failure gives false and records nothing.
// The file is written to a temporary file beside it and renamed into place.
bool ExportPalletsXML(Exporter& exporter, const std::string& export_file);
bool ExportPalletsXMLWithJPEG(Exporter& exporter, const std::string& export_file);

// The catalogue document as the writers save it (UTF-8, CR LF). Throws on a failing step.
std::string CatalogueXml(const Exporter& exporter, bool with_pictures);

// The whole run. Returns the process exit code: 0 success, 1 a failure recorded in the log, 2 the failure handler
// ended the run. load_browser_form is called for /ENABLETHUMBNAIL; without one, a picture run fails in the handler.
int Main(const std::string& command_text, const BrowserFormLoader& load_browser_form);

// A single-precision measure as the catalogue writes it: at most 7 significant digits, the regional decimal sign.
std::string MeasureText(float value);

}  // namespace dovo::skidbook
