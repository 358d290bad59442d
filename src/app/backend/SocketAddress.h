#pragma once

#include <sys/socket.h>

#include <optional>
#include <string>

namespace lasso::backend {

// A socket's address as the back end names it.
struct SocketAddress {
    std::string ip;  // IPv4-mapped IPv6 addresses as IPv4; "unknown" for another family
    int port = 0;
};

SocketAddress AddressOf(const sockaddr_storage& address);

// The address `socket` is bound to; nullopt when the system does not say.
std::optional<SocketAddress> LocalAddressOf(int socket);

}  // namespace lasso::backend
