#include "dovo/refgrid/inputs.hpp"

#include <limits>

#include "dovo/exportkit/environment.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"

namespace dovo::refgrid {

namespace {

using dovo::win::SuiteError;

struct ShapeKey {
    const char* key;
    const char* default_folder;
};

// In the order of ShapeFolder.
constexpr ShapeKey kShapeKeys[8] = {
    {"BottleShape", "Cylinder/"},    {"BagShape", "Bag/"},           {"GableShape", "GableEnd/"},
    {"RectBotShape", "RectBottle/"}, {"DCaseShape", "DisplayCase/"}, {"VTrayShape", "VariableTray/"},
    {"OvalShape", "Oval/"},          {"BlisterShape", "Blister/"},
};

// The order the folders are visited in; the groups are numbered the same way.
constexpr ShapeFolder kVisitOrder[8] = {kBag,          kBottle,      kRectBottle, kGable,
                                        kVariableTray, kDisplayCase, kOval,       kBlister};

// Group (1 to 8) of a script type; 0 skips it.
int GroupOfType(int type) {
    switch (type) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 2;
    case 5:
    case 6:
    case 7:
    case 8: return type;
    default: return 0;
    }
}

// An integer stored into a 16-bit field.
int16_t To16(long long value) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
        throw SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
    }
    return static_cast<int16_t>(value);
}

// A text read into a buffer of `size` blanks with the limit `size`: the text (at most size - 1 bytes), its
// terminating zero, then the blanks the call did not touch.
std::string FixedBuffer(const std::string& text, std::size_t size) {
    std::string buffer = text.substr(0, size - 1);
    buffer.push_back('\0');
    buffer.resize(size, ' ');
    return buffer;
}

int16_t ThicknessCount(const std::string& key, const std::string& file) {
    const std::string text = dovo::win::GetProfileString("object", key, "0", file, 20);
    if (text.empty()) {
        return 0;
    }
    return dovo::win::CInt(dovo::win::Val(text));
}

std::vector<CaliperEntry> ReadCaliperTable(const std::string& section_name, const std::string& file) {
    // One read of the settings file for the whole table, however many entries its quantity names.
    const dovo::win::ProfileSectionReader section(section_name, file);
    const int16_t count = To16(section.GetInt("Quantity", 0));
    if (count < 0) {
        // The table is dimensioned 0 to count.
        throw SuiteError(dovo::win::kSubscriptOutOfRange, dovo::win::ErrorDescription(dovo::win::kSubscriptOutOfRange));
    }
    std::vector<CaliperEntry> table;
    table.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        std::string line = section.GetString("Pack" + std::to_string(i), "", 200);
        line.resize(200, ' ');
        CaliperEntry entry;
        entry.description = line.substr(0, 20);
        entry.caliper = dovo::win::CSng(dovo::win::Val(line.substr(20, 10)));
        entry.weight = dovo::win::CSng(dovo::win::Val(line.substr(30, 10)));
        table.push_back(entry);
    }
    return table;
}

}  // namespace

void ReadShapeFolders(RefGridModule& module) {
    const std::string setup = module.AppFolder + "dvsetup.ini";
    for (int i = 0; i < 8; ++i) {
        const std::string folder =
            exportkit::AddBackslash(dovo::win::GetProfileString("Paths", kShapeKeys[i].key, "", setup, 255));
        if (folder.find_first_not_of(' ') == std::string::npos || !exportkit::FolderExists(folder)) {
            module.ShapeFolders[i] = module.AppFolder + kShapeKeys[i].default_folder;
        } else {
            module.ShapeFolders[i] = exportkit::GetShortPath(folder);
        }
    }
}

void ReadShapeScripts(RefGridModule& module) {
    for (auto& group : module.ScriptGroups) {
        group.clear();
    }
    module.ScriptTotal = 0;
    for (ShapeFolder visit : kVisitOrder) {
        const std::string& folder = module.ShapeFolders[visit];
        for (const std::string& file_name : dovo::win::ListFiles(folder, "DSF")) {
            const std::string file = folder + file_name;
            ShapeScriptEntry entry;
            entry.type = To16(dovo::win::GetProfileInt("Object", "Type", 0, file));
            entry.description = FixedBuffer(dovo::win::GetProfileString("Object", "Name", "<None>", file, 20), 20);
            entry.sections = To16(dovo::win::GetProfileInt("Object", "Sections", 0, file));
            const int16_t x = ThicknessCount("ThickLength", file);
            const int16_t y = ThicknessCount("ThickWidth", file);
            const int16_t z = ThicknessCount("ThickHeight", file);
            const int group = GroupOfType(entry.type);
            if (group == 0) {
                continue;
            }
            const std::string name = exportkit::FileNameToText(file_name);
            entry.name = name.substr(0, name.size() - 4);
            if (entry.type == 5 || entry.type == 6) {
                entry.thick_x = x;
                entry.thick_y = y;
                entry.thick_z = z;
            }
            auto& list = module.ScriptGroups[static_cast<std::size_t>(group - 1)];
            To16(static_cast<long long>(list.size()) + 1);  // the group's count is 16-bit
            list.push_back(std::move(entry));
        }
    }
    long long total = 0;
    for (const auto& group : module.ScriptGroups) {
        total += static_cast<long long>(group.size());
    }
    module.ScriptTotal = To16(total);
}

void ReadCalipers(RefGridModule& module) {
    module.MetricCalipers = ReadCaliperTable("Calipers-Metric", module.UserIniFile);
    module.EnglishCalipers = ReadCaliperTable("Calipers-English", module.UserIniFile);
}

}  // namespace dovo::refgrid
