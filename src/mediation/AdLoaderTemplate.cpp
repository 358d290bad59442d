/*
 * Builds the loading overlay in code and registers the builder under one resource path per
 * orientation. AdWeave asks for the overlay through the same path function, so both sides agree on
 * the text; registration has to come before a lookup that is to find this builder.
 */
#include "mediation/AdLoaderTemplate.h"

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillon::adweave {

namespace {
constexpr int kAboveTheFader = 2000;
}  // namespace

std::string AdLoaderTemplatePath(shared::Orientation orientation) {
    // The two paths differ only in the orientation name between the brackets.
    return fmt::format("QuillonGames/AdWeave/Loader/Prefabs/Loader ({0})",
                       engine::ToString(orientation));
}

engine::GameObject& BuildAdLoader() {
    engine::GameObject& loader = engine::GameObject::Create("Loader");
    loader.AddComponent<engine::RectTransform>().Stretch();
    loader.AddComponent<engine::Canvas>().sortingOrder = kAboveTheFader;
    loader.AddComponent<engine::CanvasGroup>();
    engine::GameObject& background = loader.CreateChild("Background");
    background.AddComponent<engine::RectTransform>().Stretch();
    background.AddComponent<engine::Image>().color = engine::Color::Black();
    engine::GameObject& spinner = loader.CreateChild("Spinner");
    spinner.AddComponent<engine::RectTransform>();
    spinner.AddComponent<engine::Text>().text = "Loading...";
    return loader;
}

void RegisterAdWeaveTemplates() {
    for (const shared::Orientation orientation :
         {shared::Orientation::Landscape, shared::Orientation::Portrait}) {
        // One builder serves both orientations, since the root and the background stretch and do
        // not rely on a fixed screen shape.
        engine::Resources::RegisterTemplate(AdLoaderTemplatePath(orientation), BuildAdLoader);
    }
}

}  // namespace quillon::adweave
