// The network priority text of a project document's platform block.
#include "ProjectTextOracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckNetworkPriority(fuzz::Text(data, size));
    return 0;
}
