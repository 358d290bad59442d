#pragma once

#include <functional>
#include <memory>

#include "mediation/AdWeaveServices.h"
#include "mediation/IAdNetwork.h"
#include "shared/ProjectEnums.h"

namespace quillon::adweave {

// What the mediation object creates its adapters and services from; the game registers them at
// start-up, per process.
class AdWeaveFactories {
public:
    using NetworkFactory = std::function<std::unique_ptr<IAdNetwork>()>;
    template <class Service>
    using ServiceFactory = std::function<std::unique_ptr<Service>()>;

    // ADMOB, LEVELPLAY_PRIMARY or LEVELPLAY_SECONDARY; AUTO is never created.
    static void RegisterNetwork(shared::Networks network, NetworkFactory factory);
    // The network's adapter; a stand-in that fails to start while none is registered; nullptr
    // for a value that no adapter serves (AUTO).
    static std::unique_ptr<IAdNetwork> CreateNetwork(shared::Networks network);

    template <class Service>
    static void Register(ServiceFactory<Service> factory) {
        Slot<Service>().factory = std::move(factory);
    }
    // nullptr while none is registered.
    template <class Service>
    static std::unique_ptr<Service> Create() {
        const auto& factory = Slot<Service>().factory;
        return factory ? factory() : nullptr;
    }

private:
    template <class Service>
    struct ServiceSlot {
        ServiceFactory<Service> factory;
    };
    template <class Service>
    static ServiceSlot<Service>& Slot();
};

}  // namespace quillon::adweave

#include "platform/engine/Process.h"

namespace quillon::adweave {

template <class Service>
AdWeaveFactories::ServiceSlot<Service>& AdWeaveFactories::Slot() {
    return engine::Process::Current().State<ServiceSlot<Service>>();
}

}  // namespace quillon::adweave
