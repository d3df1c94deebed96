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

}  // namespace dovo::gk
