/*
 * Checks which HTTP requests MakeProjectRequest and MakeReviewRequest build from a
 * BackendIdentity. RawRecorder captures the unparsed bytes where order and exact spelling matter;
 * the other tests use LoopbackServer, which records parsed requests and can speak TLS. In each
 * test the fixture's Identity supplies the fixed values, Finish sends the request and waits, and
 * the recorded side is read afterwards.
 */
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "shared/BackendRequests.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificates.h"
#include "support/TestProcess.h"

using engine::WebRequestResult;
using quillon::shared::BackendIdentity;
using quillon::shared::MakeProjectRequest;
using quillon::shared::MakeReviewRequest;
using quillon::shared::Platforms;

namespace {

constexpr const char* kSignature = "lr-sample-signature-0123456789abcdefghij";

// Accepts one connection on a free loopback port and keeps the request's bytes exactly as they
// arrived, up to the end of the headers; answers 200 with an empty JSON object.
class RawRecorder {
public:
    // Listens before the port is handed out, so a client can connect even if the thread has not
    // reached accept yet: the kernel queues the connection. The zeroed address leaves the port at
    // 0, which lets the kernel choose one.
    RawRecorder() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because Serve uses the listener at once.
        thread_ = std::thread([this] { Serve(); });
    }
    // Waits for Serve, which blocks in accept until a client connects, so every recorder needs one
    // connection. The listener is closed only after the thread has stopped using it.
    ~RawRecorder() {
        thread_.join();
        ::close(listener_);
    }

    int Port() const { return port_; }
    // Valid once the request was answered (after the web request is done).
    const std::string& Bytes() const { return bytes_; }

private:
    void Serve() {
        int connection = ::accept(listener_, nullptr, nullptr);
        char buffer[4096];
        // Searches all bytes received so far and not just the latest piece, since the blank line
        // that ends the headers may be split across two reads.
        while (bytes_.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            // 0 means that the client closed the connection, a negative value that the read
            // failed; either way no more bytes will come.
            if (got <= 0) {
                break;
            }
            bytes_.append(buffer, static_cast<size_t>(got));
        }
        // Content-Length matches the two bytes of the JSON object, so the client knows where the
        // answer ends without waiting for the connection to close.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}";
        ::send(connection, answer.data(), answer.size(), 0);
        ::close(connection);
    }

    int listener_ = -1;
    int port_ = 0;
    std::string bytes_;
    std::thread thread_;
};

class BackendRequestsTest : public testing_support::TestProcess {
protected:
    // Everything but the address is fixed, so the tests can spell out the expected query. A test
    // that needs other values changes its own copy.
    BackendIdentity Identity(const std::string& baseUrl) const {
        return BackendIdentity{baseUrl, 4127, Platforms::Google, "0.1.0", kSignature};
    }

    // Returns void because ASSERT_TRUE requires it. A failed assertion leaves just this function,
    // not the calling test, which goes on with its own checks.
    static void Finish(const std::shared_ptr<engine::WebRequest>& request) {
        request->Send();
        ASSERT_TRUE(request->Wait(30));
    }
};

TEST_F(BackendRequestsTest, ProjectRequestIsExactlyTheContractsBytes) {
    RawRecorder recorder;
    auto request =
        MakeProjectRequest(Identity("http://127.0.0.1:" + std::to_string(recorder.Port())));
    Finish(request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    // Compares the complete text, so an additional header, a changed order or different letter
    // case fails the test. The port is inserted because it differs from run to run.
    EXPECT_EQ(recorder.Bytes(),
              "GET /lum/project?pid=4127&platform=Google&version=0.1.0 HTTP/1.1\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(recorder.Port()) +
                  "\r\n"
                  "User-Agent: LassoRanch/0.1.0\r\n"
                  "Accept: */*\r\n"
                  "signature: " +
                  kSignature +
                  "\r\n"
                  "\r\n");
}

TEST_F(BackendRequestsTest, QueryValuesAreEscaped) {
    testing_support::LoopbackServer server;
    server.Http().Get("/lum/project", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    server.Start();
    BackendIdentity identity = Identity(server.BaseURL());
    identity.platform = Platforms::UDP;
    // Unescaped, this value would end at the ampersand and add a second pid to the query. Escaped,
    // it stays a single value.
    identity.version = "1.0 beta&pid=1";
    Finish(MakeProjectRequest(identity));
    EXPECT_EQ(server.LastRequest().target,
              "/lum/project?pid=4127&platform=UDP&version=1.0%20beta%26pid%3D1");
}

TEST_F(BackendRequestsTest, ProjectRequestOverHttpsTrustsOnlyTheGivenAuthority) {
    testing_support::TempFolder folder;
    testing_support::TestCertificates certificates(folder.Path());
    testing_support::LoopbackServer server(certificates.certFile, certificates.keyFile);
    server.Http().Get("/lum/project", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"ProjectConfig\":{}}", "application/json");
    });
    server.Start();

    auto trusted = MakeProjectRequest(Identity(server.BaseURL()));
    trusted->SetCaBundle(certificates.caFile);
    Finish(trusted);
    // Asserts rather than expects, because the recorded request read below exists only if this one
    // got through.
    ASSERT_EQ(trusted->Result(), WebRequestResult::Success) << trusted->Error();
    EXPECT_EQ(trusted->Text(), "{\"ProjectConfig\":{}}");
    const testing_support::RecordedRequest recorded = server.LastRequest();
    EXPECT_EQ(recorded.method, "GET");
    EXPECT_EQ(recorded.target, "/lum/project?pid=4127&platform=Google&version=0.1.0");
    EXPECT_EQ(recorded.Header("signature"), kSignature);
    EXPECT_TRUE(recorded.body.empty());

    // Same server and same identity, but with a bundle that holds an unrelated authority, so the
    // certificate check alone makes the difference.
    auto untrusted = MakeProjectRequest(Identity(server.BaseURL()));
    untrusted->SetCaBundle(certificates.otherCaFile);
    Finish(untrusted);
    EXPECT_EQ(untrusted->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(server.Requests().size(), 1u);  // the second never got past the handshake
}

TEST_F(BackendRequestsTest, ReviewRequestCarriesUserAndFormInOrder) {
    testing_support::LoopbackServer server;
    server.Http().Post("/review/add", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"message\":\"Review added\"}", "application/json");
    });
    server.Start();
    const std::string userId = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";
    // The values travel in three places: project, platform and version in the query, user and
    // signature in headers, rating and review in the form body. The ampersand in the text has to
    // be escaped, or it would start a new field.
    Finish(MakeReviewRequest(Identity(server.BaseURL()), userId, 4, "Great game & fun!"));
    const testing_support::RecordedRequest recorded = server.LastRequest();
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.target, "/review/add?pid=4127&platform=Google&version=0.1.0");
    EXPECT_EQ(recorded.Header("signature"), kSignature);
    EXPECT_EQ(recorded.Header("userid"), userId);
    EXPECT_EQ(recorded.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(recorded.body, "rating=4&review=Great%20game%20%26%20fun%21");
}

}  // namespace
