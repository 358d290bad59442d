// Checks and operations of the authoring tools.
#include "framework/settings/LUMSettings.h"

#include <algorithm>

#include <fmt/format.h>

namespace quillon::lumen {
namespace {

using shared::Platforms;

// Both bounds are inclusive and count characters, not bytes: 35 and 55 pass, 34 and 56 fail.
constexpr std::size_t kShortestSignature = 35;
constexpr std::size_t kLongestSignature = 55;

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t CharacterCount(std::string_view text) {
    // Continuation bytes have the top bits 10, so masking with 0xC0 gives 0x80 for them. The two
    // bytes C3 A9 of "é" mask to C0 and 80, which counts as one character.
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// An absent text and a present but empty one are treated alike; blanks count as content.
bool IsEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// The name, version and build-code checks of the current platform's project info.
std::optional<std::string> ProjectInfoProblem(Platforms platform) {
    // A platform without project info yields an empty ProjectInfo here, so it is reported as a
    // missing name.
    const ProjectInfo info = LUMSettings::GetProjectInfoExplicit(platform);
    const std::string_view name = engine::ToString(platform);
    if (IsEmpty(info.ProjectName)) {
        return fmt::format(
            "Project name is empty. You must enter project name for {0} in LUM Settings.", name);
    }
    if (IsEmpty(info.Version)) {
        return fmt::format(
            "Project version is empty. You must enter project version for {0} in LUM Settings.",
            name);
    }
    if (info.BuildCode == 0) {
        return fmt::format(
            "Project build code is 0. You must enter a valid build code for {0} in LUM Settings.",
            name);
    }
    return std::nullopt;
}

// Reports the first problem only, so the author meets them one at a time. The Apple ID is required
// whatever the current platform is, and a placement counts even when its Use is off.
std::optional<std::string> ProductionProblem(const LUMSettings& settings) {
    if (settings.ProjectID == -1) {
        return "There is no Id associated with this project. You must create this project first "
               "from LUM Settings.";
    }
    if (auto problem = ProjectInfoProblem(settings.Platform)) {
        return problem;
    }
    if (IsEmpty(settings.AppleID)) {
        return "Project apple id is empty. You must enter a valid apple id in LUM Settings.";
    }
    if (settings.AdPlacement.empty()) {
        return "There are no Ad Placements defined. Please create ad placements first in LUM "
               "Settings.";
    }
    return std::nullopt;
}

}  // namespace

bool LUMSettings::ValidateSignature(const std::optional<std::string>& signature,
                                    std::string& errorMessage) {
    if (IsEmpty(signature)) {
        errorMessage = "Please provide your user signature !";
        return false;
    }
    const std::size_t length = CharacterCount(*signature);
    if (length < kShortestSignature || length > kLongestSignature) {
        errorMessage = "Please provide a valid user signature !";
        return false;
    }
    // Clearing on success lets a caller reuse one string without showing an earlier message.
    errorMessage.clear();
    return true;
}

void LUMSettings::CopyGoogleSettingstoOthers() {
    LUMSettings& settings = Instance();
    std::optional<ProjectInfo>* target = settings.ProjectInfoSlot(settings.Platform);
    // With Google current, source and target would be the same slot, and the copy below would wipe
    // its own version and build code.
    if (!settings.ProjectData_Google || settings.Platform == Platforms::Google ||
        target == nullptr) {
        return;
    }
    // Only the current platform's slot is written. The four-argument constructor leaves Version
    // absent and BuildCode 0, so the target loses its own values and BuildPrechecks refuses it
    // until they are entered again.
    const ProjectInfo& google = *settings.ProjectData_Google;
    *target =
        ProjectInfo(google.ProjectName, google.Brand, google.Category, google.BundleIdentifier);
}

void LUMSettings::ResetAllSettings() {
    LUMSettings& settings = Instance();
    // The slots end up holding a blank info rather than none, so CopyGoogleSettingstoOthers still
    // finds Google data to copy afterwards.
    const ProjectInfo blank("", shared::Brands{}, shared::ProjectCategory{}, "");
    // These four are enumerators, so ProjectInfoSlot gives no nullptr and needs no check. Settings
    // outside these slots and the Apple ID keep their values.
    for (const Platforms platform :
         {Platforms::Google, Platforms::Apple, Platforms::Amazon, Platforms::UDP}) {
        *settings.ProjectInfoSlot(platform) = blank;
    }
    settings.AppleID.reset();
}

std::pair<bool, std::string> LUMSettings::BuildPrechecks() {
    const LUMSettings& settings = Instance();
    std::optional<std::string> problem;
    switch (settings.ProjectStage) {
        case Stage::PRODUCTION:
            problem = ProductionProblem(settings);
            break;
        case Stage::TESTING:
            problem = ProjectInfoProblem(settings.Platform);
            break;
    }
    return problem ? std::pair(false, *problem) : std::pair(true, std::string());
}

}  // namespace quillon::lumen
