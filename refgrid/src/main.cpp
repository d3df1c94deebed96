// RefGrid: exports the suite's lookup data as one XML file. Windowless; the outcome goes to the exchange file and
// the log. Usage: RefGrid 'abc"/EXPORTFILE=/path/grid.xml' (or the same as two arguments).
#include "dovo/refgrid/refgrid.hpp"
#include "dovo/win/paths.hpp"

int main(int argc, char** argv)
{
    return dovo::refgrid::RefGridMain(dovo::win::CommandTextFromArgs(argc, argv));
}
