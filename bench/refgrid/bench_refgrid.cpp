// RefGrid on a large installation: a whole export of 2,000 shape scripts and 200 calipers, against just reading the
// same inputs, so the ratio shows what the XML outline and the save add to the cost of the input. A third
// benchmark builds and serializes an outline of the same size without any file input.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "dovo/exportkit/xml_outline.hpp"
#include "dovo/refgrid/inputs.hpp"
#include "dovo/refgrid/refgrid.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kScripts = 2000;
constexpr int kCalipers = 100;  // per table

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One scratch installation for the whole program, with the environment pointing into it.
struct Installation {
    fs::path root;
    Installation() {
        std::string pattern = (fs::temp_directory_path() / "refgrid-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        const fs::path home = root / "install";
        Write(home / "dvsetup.ini", "[Paths]\r\nTutor=" + home.string() + "/Tutor/\r\n");
        const char* folders[] = {"Bag",          "Cylinder",    "RectBottle", "GableEnd",
                                 "VariableTray", "DisplayCase", "Oval",       "Blister"};
        for (int i = 0; i < kScripts; ++i) {
            const int type = i % 8 + 1;
            Write(home / folders[i % 8] / ("S" + std::to_string(i) + ".DSF"),
                  "[Object]\r\nType=" + std::to_string(type) + "\r\nName=Script " + std::to_string(i) +
                      "\r\nSections=2\r\nThickLength=2\r\nThickWidth=3.5\r\nThickHeight=1\r\n");
        }
        std::string user = "[Calipers-Metric]\r\nQuantity=" + std::to_string(kCalipers) + "\r\n";
        for (int i = 1; i <= kCalipers; ++i) {
            user += "Pack" + std::to_string(i) + "=Board " + std::to_string(i) + std::string(14, ' ') +
                    "     3.5   0.545\r\n";
        }
        user += "[Calipers-English]\r\nQuantity=" + std::to_string(kCalipers) + "\r\n";
        for (int i = 1; i <= kCalipers; ++i) {
            user += "Pack" + std::to_string(i) + "=Board " + std::to_string(i) + std::string(14, ' ') +
                    "     0.125 0.112\r\n";
        }
        Write(home / "Tutor" / "dvobch.INI", user);
        Write(root / "windows" / "dvExt.ini", "[general]\r\nActiveConnection=1\r\n");
        fs::create_directories(root / "out");
        setenv("DOVO_HOME", home.string().c_str(), 1);
        setenv("DOVO_WINDIR", (root / "windows").string().c_str(), 1);
        setenv("DOVO_REGISTRY", (root / "windows" / "registry.ini").string().c_str(), 1);
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Installation& Install() {
    static Installation install;
    return install;
}

void BM_RefGridExport(benchmark::State& state) {
    const std::string command = "bch\"/EXPORTFILE=" + (Install().root / "out" / "grid.xml").string();
    for (auto _ : state) {
        if (dovo::refgrid::RefGridMain(command) != 0) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_RefGridExport)->Unit(benchmark::kMillisecond);

void BM_ReadInputsOnly(benchmark::State& state) {
    dovo::refgrid::RefGridModule module;
    module.AppFolder = (Install().root / "install").string() + "/";
    module.UserIniFile = (Install().root / "install" / "Tutor" / "dvobch.INI").string();
    for (auto _ : state) {
        dovo::refgrid::ReadShapeFolders(module);
        dovo::refgrid::ReadShapeScripts(module);
        dovo::refgrid::ReadCalipers(module);
        benchmark::DoNotOptimize(module.ScriptTotal);
    }
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_ReadInputsOnly)->Unit(benchmark::kMillisecond);

// The outline alone: one level-3 element with five leaves per script.
void BM_XmlOutlineBuild(benchmark::State& state) {
    using namespace dovo::exportkit;
    for (auto _ : state) {
        XmlOutline outline;
        auto step = [&](int16_t code, std::string name = {}, const std::string& value = {}) {
            BuildXmlNode(outline, code, name, value);
        };
        step(kStepDeclaration);
        step(kStepRoot, "ref_grid");
        step(kStepAttachRoot);
        step(kStepOpen2, "dsf");
        step(kStepFragment2);
        for (int i = 1; i <= kScripts; ++i) {
            step(kStepOpen3, "script");
            step(kStepAttribute3, "id", std::to_string(i));
            step(kStepFragment3);
            for (const char* leaf : {"type", "name", "x_no_thk", "y_no_thk", "z_no_thk"}) {
                step(kStepLeaf6, leaf, "12");
            }
            step(kStepClose3);
        }
        step(kStepClose2);
        benchmark::DoNotOptimize(outline.Serialize());
    }
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_XmlOutlineBuild)->Unit(benchmark::kMillisecond);

}  // namespace
