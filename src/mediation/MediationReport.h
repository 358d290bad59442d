#pragma once

#include <string>
#include <vector>

namespace quillon::adweave {

// The mediation debugger's text: the mediation object's snapshot, one line each.
std::vector<std::string> MediationReportLines();
std::string MediationReportText();

// Shows the report as a window overlay toggled by F3, for the current process.
void AddMediationOverlay();

}  // namespace quillon::adweave
