#pragma once

namespace quillon::adweave {

// Registers the adapters and services over the sandbox SDKs with the mediation core, for the
// current process.
void RegisterSandboxNetworks();

}  // namespace quillon::adweave
