/*
 * Delivers a named message to the components of one object, or of that object and its ancestors,
 * and counts the handlers that ran.
 */
#include "platform/engine/Message.h"

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {

int SendMessage(GameObject& target, std::string_view name, const MessageArg& arg) {
    if (target.IsDestroying() || !target.ActiveInHierarchy()) {
        return 0;
    }
    // A handler may add or destroy components.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target.Components()) {
        receivers.emplace_back(component.get());
    }
    int called = 0;
    for (const Ref<Component>& receiver : receivers) {
        // Checked just before each call, since an earlier handler may have deleted, disabled or
        // destroyed this receiver.
        if (receiver && receiver->IsActiveAndEnabled() && !receiver->IsDestroying() &&
            receiver->CallHandler(name, arg)) {
            ++called;
        }
    }
    return called;
}

int SendMessageUpwards(GameObject& target, std::string_view name, const MessageArg& arg) {
    int called = 0;
    // The parent is read after the handlers ran, so a reparenting made by them changes the route.
    for (Ref<GameObject> object = &target; object; object = object->Parent()) {
        called += SendMessage(*object, name, arg);
    }
    return called;
}

}  // namespace engine
