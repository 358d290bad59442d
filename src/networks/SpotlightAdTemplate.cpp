/*
 * Builds the spotlight screen in code and registers that builder under a resource path for each
 * orientation. BuildSpotlightAd creates the root and its children first, then attaches the
 * AW_SpotlightAd component that works with them. Registration and lookup agree only while both
 * take the path from SpotlightAdTemplatePath.
 */
#include "networks/SpotlightAdTemplate.h"

#include <fmt/format.h>

#include "networks/AW_SpotlightAd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/sdk/VideoPlayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace quillon::adweave {

namespace {

// Lays the object out by anchors alone, as fractions of its parent. With a zero sizeDelta, anchors
// from {0.35, 0.05} to {0.65, 0.18} cover 30% of the width and 13% of the height.
engine::RectTransform& Place(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = {0, 0};
    return rect;
}

}  // namespace

std::string SpotlightAdTemplatePath(shared::Orientation orientation) {
    return fmt::format("QuillonGames/AdWeave/QuillonAds/Prefabs/SpotlightAd ({0})",
                       engine::ToString(orientation));
}

engine::GameObject& BuildSpotlightAd() {
    engine::GameObject& root = engine::GameObject::Create("SpotlightAd");
    root.AddComponent<engine::RectTransform>().Stretch();
    root.AddComponent<engine::Canvas>().sortingOrder = engine::sdk::FullScreenAdView::kSortingOrder;
    root.AddComponent<engine::CanvasGroup>();

    engine::GameObject& video = root.CreateChild("Video");
    video.AddComponent<engine::RectTransform>().Stretch();
    video.AddComponent<engine::Image>().color = engine::Color::Black();

    engine::GameObject& glare = root.CreateChild("Glare");
    Place(glare, {0.0f, 0.8f}, {1.0f, 1.0f});
    // The glare fills the top fifth of the screen, so it must not take pointer hits meant for what
    // it overlaps.
    glare.AddComponent<engine::Image>().raycastTarget = false;

    engine::GameObject& title = root.CreateChild("Title");
    Place(title, {0.1f, 0.8f}, {0.9f, 0.95f});
    auto& titleText = title.AddComponent<engine::Text>();
    titleText.raycastTarget = false;

    engine::GameObject& play = root.CreateChild("PlayButton");
    Place(play, {0.35f, 0.05f}, {0.65f, 0.18f});
    play.AddComponent<engine::Text>().text = "Play";
    auto& playButton = play.AddComponent<engine::Button>();

    root.AddComponent<engine::sdk::VideoPlayer>();
    // Comes after the children because SpotlightParts is filled from the title text, button and
    // glare made above.
    root.AddComponent<AW_SpotlightAd>(SpotlightParts{titleText, playButton, glare});
    return root;
}

void RegisterSpotlightAdTemplates() {
    for (const shared::Orientation orientation :
         {shared::Orientation::Landscape, shared::Orientation::Portrait}) {
        // One builder serves both paths, since the anchors scale with the screen's shape.
        engine::Resources::RegisterTemplate(SpotlightAdTemplatePath(orientation), BuildSpotlightAd);
    }
}

}  // namespace quillon::adweave
