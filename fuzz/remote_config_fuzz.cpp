// The remote config text of a project document's platform block.
#include "ProjectTextOracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckRemoteConfig(fuzz::Text(data, size));
    return 0;
}
