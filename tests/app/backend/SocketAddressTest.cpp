/*
 * Checks that socket addresses, whether built by hand or read from a bound socket, come out as IP
 * text and port number.
 */
#include "app/backend/SocketAddress.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using lasso::backend::AddressOf;
using lasso::backend::LocalAddressOf;

sockaddr_storage Address(int family, const char* text, int port) {
    sockaddr_storage address{};
    address.ss_family = static_cast<sa_family_t>(family);
    // Any other family leaves the rest zero, which is all the AF_UNIX case needs.
    if (family == AF_INET) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        // Ports are stored in network byte order, so 8470 is swapped on a little-endian machine
        // and has to be swapped back to show as 8470.
        v4.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, text, &v4.sin_addr);
    } else if (family == AF_INET6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, text, &v6.sin6_addr);
    }
    return address;
}

TEST(SocketAddress, NamesTheAddressAndPortOfEachFamily) {
    struct Case {
        const char* name;
        int family;
        const char* text;
        int port;
        std::string ip;
        int shownPort;
    };
    const std::vector<Case> cases{
        {"IPv4", AF_INET, "192.0.2.7", 8470, "192.0.2.7", 8470},
        {"IPv6", AF_INET6, "2001:db8::1", 443, "2001:db8::1", 443},
        {"IPv4-mapped IPv6 as IPv4", AF_INET6, "::ffff:192.0.2.7", 80, "192.0.2.7", 80},
        {"another family", AF_UNIX, "", 0, "unknown", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto address = AddressOf(Address(c.family, c.text, c.port));
        EXPECT_EQ(address.ip, c.ip);
        EXPECT_EQ(address.port, c.shownPort);
    }
}

TEST(SocketAddress, TheLocalAddressIsWhereTheSocketIsBound) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    // A fixed port could already be in use and make the bind fail.
    sockaddr_storage any = Address(AF_INET, "127.0.0.1", 0);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&any), sizeof(sockaddr_in)), 0);
    // Asked while the socket is still open; it is closed before the assertions below so that a
    // failing one leaves no descriptor behind.
    const auto local = LocalAddressOf(socket);
    ::close(socket);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->ip, "127.0.0.1");
    EXPECT_GT(local->port, 0);  // the one the system chose for port 0

    // -1 is never a valid descriptor, so there is no address to give.
    EXPECT_FALSE(LocalAddressOf(-1).has_value());
}

}  // namespace
