/*
 * Turns a snapshot of the mediation object into report lines, one text or an overlay panel.
 */
#include "mediation/MediationReport.h"

#include "mediation/AdWeave.h"
#include "platform/ui/ScreenOverlays.h"

namespace quillon::adweave {

std::vector<std::string> MediationReportLines() {
    return AdWeave::Instance()->Snapshot().Lines();
}

// The last line ends with a newline too.
std::string MediationReportText() {
    std::string text;
    for (const std::string& line : MediationReportLines()) {
        text += line + '\n';
    }
    return text;
}

void AddMediationOverlay() {
    engine::ScreenOverlays::Add(
        "Mediation",
        [] {
            // Built inside the callback, so each run takes a new snapshot.
            return std::vector<engine::OverlayPanel>{
                engine::OverlayPanel{"Mediation", MediationReportLines(), {}, false}};
        },
        "F3");
}

}  // namespace quillon::adweave
