#pragma once
#include <string>

#include "engine/engine_context.h"

namespace corvelle {

// The verdict on currentLine: "OK" or "FAIL". Shows a message for a faulty COPY or DEL line.
std::string CheckLine(const RunState& run, MessageBoxes& boxes);

}  // namespace corvelle
