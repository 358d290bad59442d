#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/web/WebRequest.h"
#include "shared/SharedTypes.h"

namespace quillon::shared {

// Who is asking: the identity every back-end request carries.
struct BackendIdentity {
    std::string baseUrl;
    int32_t projectId = -1;
    Platforms platform = Platforms::Google;
    std::string version;
    std::string signature;  // a secret: sent in a header, never logged
};

// GET base + "/lum/project" ?pid&platform&version, header `signature`. Not sent yet.
std::shared_ptr<engine::WebRequest> MakeProjectRequest(const BackendIdentity& identity);

// POST base + "/review/add" ?pid&platform&version, headers `signature` and `userid`,
// form fields `rating` then `review`. Not sent yet.
std::shared_ptr<engine::WebRequest> MakeReviewRequest(const BackendIdentity& identity,
                                                      const std::string& userId, int rating,
                                                      const std::string& review);

}  // namespace quillon::shared
