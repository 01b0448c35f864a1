#include "debug/DebugCommand.h"

void DebugCommand::issue_cmd_if_valid(const std::string& text) { s_issued.push_back(text); }
