#include "mediation/AdWeaveFactories.h"

#include <map>

#include "mediation/MissingAdNetwork.h"

namespace quillon::adweave {

namespace {

struct NetworkFactories {
    std::map<shared::Networks, AdWeaveFactories::NetworkFactory> factories;
};

NetworkFactories& Table() {
    return engine::Process::Current().State<NetworkFactories>();
}

}  // namespace

void AdWeaveFactories::RegisterNetwork(shared::Networks network, NetworkFactory factory) {
    // Registering a network again replaces its earlier factory.
    Table().factories[network] = std::move(factory);
}

std::unique_ptr<IAdNetwork> AdWeaveFactories::CreateNetwork(shared::Networks network) {
    if (network == shared::Networks::AUTO) {
        return nullptr;
    }
    const auto found = Table().factories.find(network);
    // An empty function, or a factory that returns nullptr, is treated like no registration.
    if (found != Table().factories.end() && found->second) {
        if (auto adapter = found->second()) {
            return adapter;
        }
    }
    return std::make_unique<MissingAdNetwork>();
}

}  // namespace quillon::adweave
