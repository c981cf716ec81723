/*
 * Plays the client for the server tests: a request goes out on a fresh loopback connection, and
 * what comes back is collected until the server closes. Logging in takes two such exchanges. The
 * first sends the partner token and yields a token, user id and login time; the second trades
 * these and club 5001 for the session key that later requests carry.
 */
#include "StandInClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "net/records/LoginRecords.h"

namespace standin_test {

Bytes exchange(int port, const Bytes& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A silent server ends the read after ten seconds instead of hanging the test.
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    Bytes reply;
    // Without a connection the reply stays empty.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        unsigned char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.insert(reply.end(), buffer, buffer + n);
    }
    ::close(fd);
    return reply;
}

std::string loginSeeded(StandInServer& server) {
    const Bytes clubs = exchange(server.gamePort(), FrameBuilder(62021).text16("partner-token-1").text16("player-1")
                                                         .text16("d").text16("c").frame());
    auto list = decoded<MSG_LOGINCLUBLIST>(clubs, 62021);
    if (!list) return "";
    auto session = decoded<MSG_VALTOKEN>(
        exchange(server.gamePort(), FrameBuilder(10000).fixed(list->sToken).u32(list->iUserId)
                                        .u32(list->iLoginTime).u8(1).u32(5001).text16("d").frame()),
        10000);
    return session ? session->sKey : "";
}

Bytes keyed(int id, const std::string& key) {
    return FrameBuilder(uint16_t(id)).fixed(key).frame();
}

}  // namespace standin_test
