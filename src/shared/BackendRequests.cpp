/*
 * Builds the project and review requests and returns them for the caller to send. Both take their
 * address from BackendURL and their signature from the identity.
 */
#include "shared/BackendRequests.h"

#include "shared/SharedConstants.h"

namespace quillon::shared {

namespace {

// The query shared by both requests. The signature stays out of it and travels as a header. An
// identity left at its default project id is sent as pid=-1.
std::string BackendURL(const BackendIdentity& identity, std::string_view path) {
    return engine::BuildURL(identity.baseUrl, path,
                            {{"pid", std::to_string(identity.projectId)},
                             {"platform", std::string(engine::ToString(identity.platform))},
                             {"version", identity.version}});
}

}  // namespace

std::shared_ptr<engine::WebRequest> MakeProjectRequest(const BackendIdentity& identity) {
    auto request = engine::WebRequest::Get(BackendURL(identity, SharedConstants::GET_PROJECT));
    request->SetRequestHeader("signature", identity.signature);
    return request;
}

std::shared_ptr<engine::WebRequest> MakeReviewRequest(const BackendIdentity& identity,
                                                      const std::string& userId, int rating,
                                                      const std::string& review) {
    auto request =
        engine::WebRequest::PostForm(BackendURL(identity, SharedConstants::ADD_REVIEW),
                                     {{"rating", std::to_string(rating)}, {"review", review}});
    request->SetRequestHeader("signature", identity.signature);
    // Only the review names a user, and does so in a header, apart from the form fields.
    request->SetRequestHeader("userid", userId);
    return request;
}

}  // namespace quillon::shared
