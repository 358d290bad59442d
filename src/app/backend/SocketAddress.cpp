/*
 * Converts the system's binary socket addresses into text and a host-order port, either from an
 * address the caller has or from a socket it asks the system about.
 */
#include "app/backend/SocketAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string_view>

namespace lasso::backend {

SocketAddress AddressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return {text, ntohs(v4.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        std::string_view shown = text;
        // A mapped address is shown with its IPv4 part in dotted form, so both tests must hold
        // before the 7 characters of the prefix are cut; an address without a dot keeps its full
        // text.
        if (shown.starts_with("::ffff:") && shown.find('.') != std::string_view::npos) {
            shown.remove_prefix(7);
        }
        return {std::string(shown), ntohs(v6.sin6_port)};
    }
    return {"unknown", 0};
}

std::optional<SocketAddress> LocalAddressOf(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return std::nullopt;
    }
    return AddressOf(address);
}

}  // namespace lasso::backend
