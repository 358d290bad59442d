#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace engine {

class GameObject;

// Two colliders that touch, by their ids (first < second), and their objects.
struct TouchingPair {
    uint64_t first;
    uint64_t second;
    GameObject* firstObject;
    GameObject* secondObject;
};

// The trigger contacts of the last fixed step and the calls they cause. Each call goes to both
// objects, the lower id's first; a step's calls run in order of the pairs' ids. A handler may
// disable colliders or destroy objects: a contact that ends before its enter was delivered is
// dropped silently, one that was announced gets its exit after the calls already under way.
class TriggerContacts {
public:
    // This step's touching pairs, in any order: new ones enter, kept ones stay, missing ones exit.
    void Step(std::vector<TouchingPair> touching);
    // Ends every contact of a collider now, with an exit to both objects.
    void EndAll(uint64_t colliderId);
    size_t Count() const { return live_.size(); }

private:
    struct Contact {
        uint64_t first;
        uint64_t second;
        Ref<GameObject> firstObject;
        Ref<GameObject> secondObject;
        bool announced;  // its enter has been delivered
    };
    struct Call {
        TriggerPhase phase;
        uint64_t first;
        uint64_t second;
        Ref<GameObject> firstObject;
        Ref<GameObject> secondObject;
    };

    void Queue(TriggerPhase phase, const Contact& contact);
    void Deliver();
    Contact* Find(uint64_t first, uint64_t second);

    std::vector<Contact> live_;  // sorted by (first, second)
    std::vector<Call> calls_;
    bool delivering_ = false;
};

}  // namespace engine
