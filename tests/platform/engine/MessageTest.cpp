/*
 * Checks delivery of named messages to components, on one object or up through its parents. A test
 * component registers handlers by name and writes what arrives to a list, and the return value of
 * a send is compared with the number of handlers that were called. Disabled components and
 * inactive objects are passed over, a missing receiver is no error, and a handler may throw or
 * replace itself without upsetting delivery.
 */
#include "platform/engine/Message.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "support/TestProcess.h"

namespace {

using MessageTest = testing_support::TestProcess;

// Keeps every message it handles, as "<object>:<name>=<argument>".
class Inbox : public engine::Component {
public:
    // The name is copied into the handler because the parameter may not outlive this call. The
    // list is captured by reference, so it must outlive later sends.
    void Accept(const std::string& name, std::vector<std::string>& into) {
        HandleMessage(name, [this, name, &into](const engine::MessageArg& arg) {
            into.push_back(Name() + ":" + name + "=" + Describe(arg));
        });
    }

    // Exposes the registry to the test.
    void Handle(const std::string& name, engine::MessageHandler handler) {
        HandleMessage(name, std::move(handler));
    }

private:
    static std::string Describe(const engine::MessageArg& arg) {
        if (const auto* number = std::get_if<float>(&arg)) {
            // Cut to an integer to keep expected strings short: 25.0f is noted as "25".
            return std::to_string(static_cast<int>(*number));
        }
        if (const auto* text = std::get_if<std::string>(&arg)) {
            return *text;
        }
        // A message sent without an argument arrives as monostate, noted as "none"; remaining
        // types are not told apart.
        return std::holds_alternative<std::monostate>(arg) ? "none" : "other";
    }
};

TEST_F(MessageTest, UpwardsReachesTheObjectAndEachParentWithTheArgument) {
    std::vector<std::string> received;
    auto& ranch = engine::GameObject::Create("Ranch");
    auto& horse = ranch.CreateChild("Horse");
    auto& mount = horse.CreateChild("Mount");
    auto& saddle = mount.CreateChild("Saddle");
    mount.AddComponent<Inbox>().Accept("getDamaged", received);
    ranch.AddComponent<Inbox>().Accept("getDamaged", received);
    // A second Inbox on the same object, disabled: it must add neither a line nor a count, so the
    // result stays 2, for Mount and Ranch.
    auto& disabled = ranch.AddComponent<Inbox>();
    disabled.Accept("getDamaged", received);
    disabled.SetEnabled(false);
    saddle.AddComponent<Inbox>().Accept("getDamaged", received);  // below: not reached

    EXPECT_EQ(engine::SendMessageUpwards(mount, "getDamaged", 25.0f), 2);
    EXPECT_EQ(received, (std::vector<std::string>{"Mount:getDamaged=25", "Ranch:getDamaged=25"}));

    received.clear();
    EXPECT_EQ(engine::SendMessage(mount, "getDamaged"), 1);  // the object only
    EXPECT_EQ(received, std::vector<std::string>{"Mount:getDamaged=none"});
}

TEST_F(MessageTest, NoReceiverIsFine) {
    auto& player = engine::GameObject::Create("Player");
    player.AddComponent<Inbox>();
    EXPECT_EQ(engine::SendMessage(player, "updateKills", std::string("3")), 0);
    EXPECT_EQ(engine::SendMessageUpwards(player.CreateChild("Hand"), "updateKills"), 0);
    // A message nobody handles leaves no log line, neither warning nor error.
    EXPECT_TRUE(Captured().Lines().empty());

    player.SetActive(false);  // an inactive object receives nothing
    std::vector<std::string> received;
    // There is a handler now, so the 0 below comes from the object being inactive and not from a
    // missing receiver.
    player.GetComponent<Inbox>()->Accept("updateKills", received);
    EXPECT_EQ(engine::SendMessage(player, "updateKills", std::string("4")), 0);
    EXPECT_TRUE(received.empty());
}

TEST_F(MessageTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> received;
    auto& player = engine::GameObject::Create("Player");
    player.AddComponent<Inbox>().Handle(
        "updateKills", [](const engine::MessageArg&) { throw std::runtime_error("no counter"); });
    player.AddComponent<Inbox>().Accept("updateKills", received);

    // The count includes the handler that threw. It was added first, so the second one's line
    // shows that delivery went on.
    EXPECT_EQ(engine::SendMessage(player, "updateKills", std::string("7")), 2);
    EXPECT_EQ(received, std::vector<std::string>{"Player:updateKills=7"});
    EXPECT_EQ(
        Captured().Count("Exception in updateKills of (anonymous namespace)::Inbox on Player: "
                         "no counter"),
        1u);
}

TEST_F(MessageTest, AHandlerMayReplaceItselfWhileItRuns) {
    std::vector<std::string> received;
    auto& player = engine::GameObject::Create("Player");
    auto& inbox = player.AddComponent<Inbox>();
    // Accept registers under the same name and so replaces the running handler, which still uses
    // its captures on the next line; it must be kept alive until it returns. The replacement is
    // first called by the second send, and the old handler is not called again.
    inbox.Handle("throwEnd", [&](const engine::MessageArg&) {
        inbox.Accept("throwEnd", received);
        received.push_back("first");
    });
    engine::SendMessage(player, "throwEnd");
    engine::SendMessage(player, "throwEnd");
    EXPECT_EQ(received, (std::vector<std::string>{"first", "Player:throwEnd=none"}));
}

}  // namespace
