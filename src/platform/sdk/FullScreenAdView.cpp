/*
 * Builds the full-screen ad as a tree of UI objects and pauses the game while it is up. Open
 * creates the root, the backdrop and two buttons, and returns a reference to the view. The close
 * button leads to Close, which destroys the root and then tells the owner; OnDestroy resumes the
 * game.
 */
#include "platform/sdk/FullScreenAdView.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::sdk {

namespace {

Button& AddButton(GameObject& parent, std::string name, std::string label) {
    GameObject& object = parent.CreateChild(std::move(name));
    object.AddComponent<RectTransform>();
    object.AddComponent<Text>().text = std::move(label);
    return object.AddComponent<Button>();
}

}  // namespace

Ref<FullScreenAdView> FullScreenAdView::Open(const std::string& label,
                                             std::function<void()> onClick,
                                             std::function<void()> onClose) {
    GameObject& root = GameObject::Create("SandboxAd");
    DontDestroyOnLoad(root);
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    root.AddComponent<CanvasGroup>();
    GameObject& backdrop = root.CreateChild("Backdrop");
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<Image>().color = Color::Black();

    auto& view = root.AddComponent<FullScreenAdView>();
    // Paired with ResumeGame in OnDestroy, so the game resumes even if the object is destroyed
    // without Close.
    Process::Current().SuspendGame();
    view.onClick_ = std::move(onClick);
    view.onClose_ = std::move(onClose);

    Button& adButton = AddButton(root, "Label", label);
    auto& adRect = *adButton.GetGameObject().GetComponent<RectTransform>();
    // The anchors are fractions of the parent: the ad spans 80% of its width and 40% of its
    // height.
    adRect.anchorMin = {0.1f, 0.3f};
    adRect.anchorMax = {0.9f, 0.7f};
    // Both click handlers capture the view by reference, so they must not run after it is gone.
    adButton.onClick.Subscribe(&view, [&view] {
        if (view.onClick_) {
            view.onClick_();
        }
    });
    Button& close = AddButton(root, "CloseButton", "X");
    auto& closeRect = *close.GetGameObject().GetComponent<RectTransform>();
    // Both anchors meet in one point, so sizeDelta is the button's full size.
    closeRect.anchorMin = closeRect.anchorMax = {0.95f, 0.95f};
    closeRect.sizeDelta = {96, 96};
    close.onClick.Subscribe(&view, [&view] { view.Close(); });
    return Ref<FullScreenAdView>(view);
}

void FullScreenAdView::OnDestroy() {
    Process::Current().ResumeGame();
}

void FullScreenAdView::Close() {
    if (GetGameObject().IsDestroying()) {
        return;
    }
    Destroy(GetGameObject());
    // Taking the handler out first means it cannot run twice, even if it calls Close itself.
    if (auto onClose = std::exchange(onClose_, {})) {
        onClose();
    }
}

}  // namespace engine::sdk
