/*
 * Turns each step's touching pairs into enter, stay and exit calls by comparing them with the live
 * contacts. Step and EndAll update the live list first and deliver the queued calls afterwards, so
 * a handler that removes a collider meets a finished list. The list stays sorted by id pair, which
 * both the merge in Step and the binary search in Find rely on.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"

namespace engine {

namespace {

template <class A, class B>
bool KeyLess(const A& a, const B& b) {
    return std::tie(a.first, a.second) < std::tie(b.first, b.second);
}

}  // namespace

void TriggerContacts::Step(std::vector<TouchingPair> touching) {
    std::sort(touching.begin(), touching.end(), KeyLess<TouchingPair, TouchingPair>);
    std::vector<Contact> next;
    next.reserve(touching.size());
    auto old = live_.begin();
    // Merges two sorted lists. With (1, 2) and (3, 4) live and (1, 2) and (2, 5) touching, (1, 2)
    // stays, (2, 5) enters and (3, 4) exits in the loop after this one.
    for (const TouchingPair& pair : touching) {
        for (; old != live_.end() && KeyLess(*old, pair); ++old) {
            Queue(TriggerPhase::Exit, *old);
        }
        if (old != live_.end() && !KeyLess(pair, *old)) {
            next.push_back(*old++);
            Queue(TriggerPhase::Stay, next.back());
        } else {
            next.push_back({pair.first, pair.second, pair.firstObject, pair.secondObject, false});
            Queue(TriggerPhase::Enter, next.back());
        }
    }
    for (; old != live_.end(); ++old) {
        Queue(TriggerPhase::Exit, *old);
    }
    live_ = std::move(next);
    Deliver();
}

void TriggerContacts::EndAll(uint64_t colliderId) {
    std::erase_if(live_, [&](const Contact& contact) {
        bool involved = contact.first == colliderId || contact.second == colliderId;
        // A contact removed before its enter was delivered ends without an exit; Deliver then
        // drops the queued enter because Find no longer sees the contact.
        if (involved && contact.announced) {
            Queue(TriggerPhase::Exit, contact);
        }
        return involved;
    });
    Deliver();
}

void TriggerContacts::Queue(TriggerPhase phase, const Contact& contact) {
    calls_.push_back(
        {phase, contact.first, contact.second, contact.firstObject, contact.secondObject});
}

TriggerContacts::Contact* TriggerContacts::Find(uint64_t first, uint64_t second) {
    TouchingPair key{first, second, nullptr, nullptr};
    auto found = std::lower_bound(live_.begin(), live_.end(), key, KeyLess<Contact, TouchingPair>);
    return found != live_.end() && found->first == first && found->second == second ? &*found
                                                                                    : nullptr;
}

void TriggerContacts::Deliver() {
    if (delivering_) {
        return;  // the loop under way takes the new calls
    }
    delivering_ = true;
    World& world = Process::Current().GetWorld();
    // By index and by copy: handlers append calls.
    for (size_t i = 0; i < calls_.size(); ++i) {
        Call call = calls_[i];
        // An exit is sent without a lookup, since its contact has already left live_.
        if (call.phase != TriggerPhase::Exit) {
            Contact* contact = Find(call.first, call.second);
            if (contact == nullptr) {
                continue;  // ended by a handler earlier in this run
            }
            contact->announced = true;
        }
        if (GameObject* a = call.firstObject.Get(); a != nullptr && call.secondObject) {
            world.SendTrigger(call.phase, *a, *call.secondObject);
        }
        // Both references are tested again because the handlers just called may have destroyed
        // either object.
        if (GameObject* b = call.secondObject.Get(); b != nullptr && call.firstObject) {
            world.SendTrigger(call.phase, *b, *call.firstObject);
        }
    }
    calls_.clear();
    delivering_ = false;
}

}  // namespace engine
