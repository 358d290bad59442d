#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class GameObject;

// The argument of a named message or animation event. An object pointer is valid for the call
// only.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, GameObject*>;
using MessageHandler = std::function<void(const MessageArg&)>;

// Calls the named handler of every active and enabled component of the object; returns how many
// were called. No receiver is fine.
int SendMessage(GameObject& target, std::string_view name, const MessageArg& arg = {});
// The same on the object, then on each of its parents up to the root.
int SendMessageUpwards(GameObject& target, std::string_view name, const MessageArg& arg = {});

}  // namespace engine
