#pragma once
// What RefGrid exports, read into memory: the eight shape folders of dvsetup.ini, the shape scripts (*.DSF) in them
// and the corrugated board caliper tables of the user's settings file. Missing data gives empty lists; nothing
// here records an error. A value that does not fit its 16-bit or single-precision field throws
// dovo::win::SuiteError 6 (overflow), a negative caliper quantity SuiteError 9, which end the run in the failure
// handler.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dovo::refgrid {

struct ShapeScriptEntry {
    std::string name;         // file name less its last four characters (Windows-1252)
    int16_t type = 0;         // [Object] Type
    std::string description;  // the 20-byte buffer [Object] Name was read into (not cut to the text read)
    int16_t sections = 0;     // [Object] Sections
    int16_t thick_x = 0;      // ThickLength, ThickWidth, ThickHeight: types 5 and 6 only, else 0
    int16_t thick_y = 0;
    int16_t thick_z = 0;
};

struct CaliperEntry {
    std::string description;  // 20 bytes
    float caliper = 0;
    float weight = 0;
};

// Folders in the order ShapeFolders holds them.
enum ShapeFolder { kBottle, kBag, kGable, kRectBottle, kDisplayCase, kVariableTray, kOval, kBlister };

// The module globals of the reference grid exporter.
struct RefGridModule {
    std::string AppFolder;                                      // the program folder with a trailing '/'
    std::string TutorPath;                                      // [Paths] Tutor as stored
    std::string UserId;                                         // from the command line, trimmed
    std::string UserIniFile;                                    // TutorPath & "dvo" & UserId & ".INI"
    std::array<std::string, 8> ShapeFolders;                    // indexed by ShapeFolder
    std::array<std::vector<ShapeScriptEntry>, 8> ScriptGroups;  // group k (1 to 8) at index k - 1
    int16_t ScriptTotal = 0;
    std::vector<CaliperEntry> MetricCalipers;  // entries 1 to count, stored from index 0
    std::vector<CaliperEntry> EnglishCalipers;
};

// [Paths] BottleShape ... BlisterShape of AppFolder & "dvsetup.ini"; a blank or missing folder gives AppFolder &
// the default sub-folder ("Cylinder/", "Bag/", ...), an existing one its short form.
void ReadShapeFolders(RefGridModule& module);

// Every *.DSF of the folders, visited bag, bottle, rectangular bottle, gable, variable tray, display case, oval,
// blister, each listed by name ignoring case; a script joins the group of its type (1->1, 2->3, 3->4, 4->2, 5 to 8
// as they are), other types are skipped.
void ReadShapeScripts(RefGridModule& module);

// [Calipers-Metric] and [Calipers-English] of UserIniFile: Quantity, then Pack1 ... PackN as fixed columns
// (description 1-20, caliper 21-30, weight 31-40).
void ReadCalipers(RefGridModule& module);

}  // namespace dovo::refgrid
