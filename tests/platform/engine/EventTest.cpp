/*
 * Pins down the event contract: who is called, in what order, and what happens when handlers come
 * and go, even in the middle of a raise. Handlers are attached either with Subscribe, and removed
 * by owner, method or function address, or with Connect, whose returned subscription removes the
 * handler when it ends. Most checks compare a log of calls with the expected sequence. The tests
 * on EventOwnerTest also need a running process, for its captured log and for frames that carry
 * out destruction.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "support/TestProcess.h"

using testing::ElementsAre;

namespace {

// An owner whose handlers write its name and the raised value to a shared log, so "a" handling 1
// leaves "a1". The log is borrowed and must outlive the listener.
struct Listener : engine::Object {
    Listener(std::vector<std::string>* log_, std::string name_,
             engine::Event<int>* event_ = nullptr)
        : log(log_), name(std::move(name_)), event(event_) {}
    std::vector<std::string>* log;
    std::string name;
    // Used only by OnValueOnce, which dereferences it; a listener left with the null default must
    // not have that handler called.
    engine::Event<int>* event;
    void OnValue(int value) { log->push_back(name + std::to_string(value)); }
    void OnValueOnce(int value) {
        log->push_back(name + "once" + std::to_string(value));
        event->Unsubscribe(this, &Listener::OnValueOnce);
    }
};

class ListeningComponent : public engine::Component {
public:
    int received = 0;
    void OnValue(int) { ++received; }
};

// The removal during the first raise must neither skip b, which comes after a, nor let a run again
// on the second.
TEST(EventTest, HandlerMayUnsubscribeItselfWhileRaised) {
    std::vector<std::string> log;
    engine::Event<int> event;
    Listener a{&log, "a", &event};
    Listener b{&log, "b", &event};
    event.Subscribe(&a, &Listener::OnValueOnce);
    event.Subscribe(&b, &Listener::OnValue);
    event.Raise(1);
    event.Raise(2);
    EXPECT_THAT(log, ElementsAre("aonce1", "b1", "b2"));
}

TEST(EventTest, RaiseCallsSnapshotInSubscriptionOrder) {
    std::vector<std::string> log;
    engine::Event<int> event;
    Listener late{&log, "late"};
    Listener first{&log, "first"};
    // The first handler subscribes another one; it is not called until the next raise.
    event.Subscribe(&first, [&](int v) {
        log.push_back("first" + std::to_string(v));
        event.Subscribe(&late, &Listener::OnValue);
    });
    event.Raise(1);
    EXPECT_THAT(log, ElementsAre("first1"));
    // Removes the lambda by its owner alone. Left in place, it would log "first2" and subscribe
    // late a second time.
    event.Unsubscribe(&first);
    event.Raise(2);
    EXPECT_THAT(log, ElementsAre("first1", "late2"));
}

TEST(EventTest, UnsubscribeRemovesMostRecentEqualSubscription) {
    std::vector<std::string> log;
    engine::Event<int> event;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnValue);
    // Of a, b, a the last a goes, leaving a, b. Removing the first one instead would leave b, a,
    // and the log would read "b0", "a0".
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Raise(0);
    EXPECT_THAT(log, ElementsAre("a0", "b0"));

    event.Unsubscribe(&b, &Listener::OnValueOnce);  // not subscribed: nothing changes
    EXPECT_EQ(event.Count(), 2u);
}

// Its effect is irrelevant; the tests use only its address as an identity.
void CountCalls(int value) {
    static_cast<void>(value);
}

// Subscribing the same function twice makes two entries, and one Unsubscribe takes away just one
// of them.
TEST(EventTest, FreeFunctionsAreIdentifiedByAddress) {
    engine::Event<int> event;
    event.Subscribe(&CountCalls);
    event.Subscribe(&CountCalls);
    event.Unsubscribe(&CountCalls);
    EXPECT_EQ(event.Count(), 1u);
}

// The outer subscription is declared before the event so that it is still there when the event has
// been destroyed. The raises give 1 and 10 while both handlers live, then 20 from the kept one
// alone.
TEST(EventTest, AConnectionEndsWithItsSubscriptionAndOutlivesItsEvent) {
    std::vector<int> seen;
    engine::Subscription kept;
    {
        engine::Event<int> event;
        {
            engine::Subscription scoped = event.Connect([&](int v) { seen.push_back(v); });
            kept = event.Connect([&](int v) { seen.push_back(10 * v); });
            event.Raise(1);
        }
        event.Raise(2);  // the scoped handler is gone with its subscription
        EXPECT_EQ(event.Count(), 1u);
        EXPECT_TRUE(kept.Active());
    }
    EXPECT_FALSE(kept.Active());
    kept.Reset();  // the event is gone: nothing to remove, nothing touched
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

// The process-wide count goes back down however a handler leaves: unsubscribed, its
// subscription ended, its handler removed while raised, the event cleared or destroyed.
TEST(EventTest, TheLiveHandlerCountFollowsEveryWayAHandlerLeaves) {
    // The count covers the whole process, so the checks are relative to what was already there.
    const size_t before = engine::LiveHandlerCount();
    std::vector<std::string> log;
    Listener listener(&log, "a");
    {
        engine::Event<int> event;
        listener.event = &event;
        event.Subscribe(&listener, &Listener::OnValue);
        event.Subscribe(&listener, &Listener::OnValueOnce);
        event.Subscribe(&CountCalls);
        engine::Subscription connected = event.Connect([](int) {});
        EXPECT_EQ(engine::LiveHandlerCount(), before + 4);
        event.Raise(1);  // OnValueOnce removes itself
        EXPECT_EQ(engine::LiveHandlerCount(), before + 3);
        event.Unsubscribe(&CountCalls);
        event.Unsubscribe(&CountCalls);  // nothing left to remove
        // Of the four handlers, OnValueOnce left during the raise and CountCalls just above;
        // ending this subscription leaves only OnValue.
        connected.Reset();
        EXPECT_EQ(engine::LiveHandlerCount(), before + 1);
        event.Clear();
        EXPECT_EQ(engine::LiveHandlerCount(), before);
        event.Subscribe(&CountCalls);
        // Leaving the block destroys this subscription first and then the event, which still holds
        // CountCalls, so both ways of leaving are exercised.
        engine::Subscription kept = event.Connect([](int) {});
        EXPECT_EQ(engine::LiveHandlerCount(), before + 2);
    }
    EXPECT_EQ(engine::LiveHandlerCount(), before);
}

TEST(EventTest, AHandlerRemovedDuringARaiseIsNotCalled) {
    engine::Event<> event;
    // Declared ahead of the first handler, which captures it by reference and resets it. By then
    // the raise is already under way, so a handler has to be checked again just before its call.
    engine::Subscription second;
    int secondCalls = 0;
    engine::Subscription first = event.Connect([&] { second.Reset(); });
    second = event.Connect([&] { ++secondCalls; });
    event.Raise();
    EXPECT_EQ(secondCalls, 0);
}

class EventOwnerTest : public testing_support::TestProcess {};

TEST_F(EventOwnerTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    engine::Event<int> event;
    int after = 0;
    // Connected first, so the counting handler runs only if the raise carries on past the
    // exception.
    auto failing = event.Connect([](int) { throw std::runtime_error("listener broke"); });
    auto counting = event.Connect([&](int) { ++after; });
    event.Raise(1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(
        Captured().Contains(engine::LogLevel::Error, "Event handler failed: listener broke"));
}

TEST_F(EventOwnerTest, HandlersOfDestroyedOwnersAreSkipped) {
    engine::Event<int> event;
    auto& keep = engine::GameObject::Create("Keep").AddComponent<ListeningComponent>();
    auto& gone = engine::GameObject::Create("Gone").AddComponent<ListeningComponent>();
    event.Subscribe(&keep, &ListeningComponent::OnValue);
    event.Subscribe(&gone, &ListeningComponent::OnValue);
    engine::Destroy(gone.GetGameObject());
    // Destroy only marks the object; the end of this frame frees it. The handler is deliberately
    // left subscribed.
    RunFrames(1);
    event.Raise(5);  // would touch freed memory if the dead handler ran
    EXPECT_EQ(keep.received, 1);
}

}  // namespace
