// Call-trace recorder for tests: while on, every Gk call is recorded in order as one line
// "Name(arg1, arg2, ...)" with texts in double quotes and doubles in shortest round-trip form.
#pragma once

#include <string>
#include <vector>

namespace dovo::gk {

void GkTraceStart();                     // clears the record and switches recording on
void GkTraceStop();                      // switches recording off, keeps the record
std::vector<std::string> GkTraceTake();  // the record so far; clears it
bool GkTraceIsOn();

// Records the calls of a scope (tests): recording starts when it is made; at its end recording stops and the record
// is dropped, whatever happened in between.
class ScopedTrace {
public:
    ScopedTrace();
    ~ScopedTrace();
    ScopedTrace(const ScopedTrace&) = delete;
    ScopedTrace& operator=(const ScopedTrace&) = delete;

    // Stops recording and gives the record so far.
    std::vector<std::string> Stop();
};

}  // namespace dovo::gk
