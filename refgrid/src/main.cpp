// RefGrid: exports the suite's lookup data as one XML file. Windowless; the outcome goes to the exchange file and
// the log. Usage: RefGrid 'abc"/EXPORTFILE=/path/grid.xml' (or the same as two arguments).
#include "dovo/gk/gk.hpp"
#include "dovo/refgrid/refgrid.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/paths.hpp"

int main(int argc, char** argv) {
    // Nothing here asks a person anything; should a message box ever be raised, its text goes to the log.
    dovo::ui::LogHost host([](const std::string& text) { dovo::gk::GkLogError(text); });
    dovo::ui::SetHost(&host);
    const int code = dovo::refgrid::RefGridMain(dovo::win::CommandTextFromArgs(argc, argv));
    dovo::ui::SetHost(nullptr);
    return code;
}
