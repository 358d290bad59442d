#pragma once

namespace engine::services {

// The store's in-app review prompt. The store decides whether it appears and tells the app
// nothing, so a request is only counted.
class StoreReview {
public:
    static void Request();
    // Requests made in this process.
    static int Requests();
};

}  // namespace engine::services
