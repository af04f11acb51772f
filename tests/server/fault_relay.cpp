// The fault relay: one thread per connection, each request forwarded whole, each reply read
// whole from the server before its fate is drawn.
#include "fault_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace quenlor::testing {
namespace {

// Every wait is bounded, so that no connection thread outlives the test for long.
void SetTimeouts(int fd) {
    // After ten seconds without progress a blocked recv or send returns an error, which ends the
    // connection's work.
    timeval tv{};
    tv.tv_sec = 10;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // send may write only part of the buffer, so the loop resends the rest; MSG_NOSIGNAL turns
        // writing to a closed peer into an error return instead of a signal.
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The request: its head and as much body as Content-Length says.
std::string ReadRequest(int fd) {
    // Bytes accumulate until the head and its body are complete; an empty result means the client
    // closed or timed out first.
    std::string data;
    char chunk[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                // headEnd becomes the index of the first body byte: for "GET / HTTP/1.0\r\n\r\n"
                // the blank line is found at 14, so headEnd is 18.
                headEnd += 4;
                std::string head = data.substr(0, headEnd);
                // A lowercased copy of the head lets the header name match in any letter case.
                for (char& c : head) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                const std::size_t length = head.find("content-length:");
                // 15 is the length of "content-length:"; stoul skips the spaces before the number
                // and stops after its digits.
                wanted = length == std::string::npos ? 0 : std::stoul(head.substr(length + 15));
            }
        }
        if (headEnd != std::string::npos && data.size() >= headEnd + wanted) {
            return data;
        }
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return {};
        }
        data.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace

struct FaultRelay::Impl {
    int listener = -1;
};

FaultRelay::FaultRelay(Faults faults, unsigned seed)
    : faults_(faults), impl_(std::make_unique<Impl>()), rng_(seed) {
    // The port is left at zero, so bind takes any free loopback port and getsockname then reads
    // which one.
    impl_->listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (impl_->listener < 0 || bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(impl_->listener, 128) != 0 ||
        getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // On any failure port_ stays 0 and no acceptor thread runs.
        return;
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

FaultRelay::~FaultRelay() {
    // Joining the acceptor first means no new connection thread can start while the wait below
    // runs.
    stopping_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    // Connection threads are detached (a test makes thousands); wait until the last is done.
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return active_ == 0; });
    if (impl_->listener >= 0) {
        close(impl_->listener);
    }
}

FaultRelay::Tally FaultRelay::Counts() const {
    std::lock_guard lock(mutex_);
    return tally_;
}

void FaultRelay::Accept() {
    while (!stopping_) {
        pollfd waiting{impl_->listener, POLLIN, 0};
        // The 100 ms poll bounds how long the loop takes to notice stopping_.
        if (poll(&waiting, 1, 100) <= 0) {
            continue;
        }
        const int client = accept(impl_->listener, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            // Counted before the thread starts, so the destructor cannot see zero while a thread
            // is still pending.
            ++active_;
        }
        std::thread([this, client] {
            Serve(client);
            std::lock_guard lock(mutex_);
            --active_;
            idle_.notify_all();
        }).detach();
    }
}

void FaultRelay::Serve(int client) {
    SetTimeouts(client);
    const std::string request = ReadRequest(client);
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(target_);
    std::string reply;
    // When the request is empty, no target is set or connect fails, the reply stays empty; a fate
    // is still drawn and counted.
    if (!request.empty() && server >= 0 && target_ != 0 &&
        connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        SetTimeouts(server);
        // The bots speak HTTP/1.0 without keeping the connection: the reply ends when it closes.
        if (SendAll(server, request)) {
            char chunk[4096];
            // The reply is read until the server closes, errs or times out, so the relay holds all
            // of it before deciding what to do.
            for (ssize_t n; (n = recv(server, chunk, sizeof chunk, 0)) > 0;) {
                reply.append(chunk, static_cast<std::size_t>(n));
            }
        }
    }
    if (server >= 0) {
        close(server);
    }
    enum class Fate { Relay, Drop, Cut, Delay } fate = Fate::Relay;
    std::chrono::milliseconds wait{0};
    {
        std::lock_guard lock(mutex_);
        // The scope is matched against the first line only, up to its first "\r": " /game/"
        // matches "GET /game/play.php HTTP/1.0".
        if (request.substr(0, request.find('\r')).find(faults_.scope) != std::string::npos) {
            // One draw under the lock falls into consecutive bands: with drop 0.1, cut 0.05 and
            // delay 0.1, draws below 0.1 drop, below 0.15 cut, below 0.25 delay and the rest
            // relay. Which connection gets which draw depends on the order threads reach the lock.
            const double draw = std::uniform_real_distribution<double>(0, 1)(rng_);
            if (draw < faults_.drop) {
                fate = Fate::Drop;
            } else if (draw < faults_.drop + faults_.cut) {
                fate = Fate::Cut;
            } else if (draw < faults_.drop + faults_.cut + faults_.delay) {
                fate = Fate::Delay;
                // The +1 makes maxDelay itself reachable: with 250 ms the wait is 0 to 250 ms.
                wait = std::chrono::milliseconds(rng_() % (faults_.maxDelay.count() + 1));
            }
        }
        // Each served connection is counted exactly once, in one field.
        switch (fate) {
        case Fate::Relay:
            ++tally_.relayed;
            break;
        case Fate::Drop:
            ++tally_.dropped;
            break;
        case Fate::Cut:
            ++tally_.cut;
            break;
        case Fate::Delay:
            ++tally_.delayed;
            break;
        }
    }
    if (fate == Fate::Delay) {
        // The sleep runs outside the lock, so other connections are not held up.
        std::this_thread::sleep_for(wait);
    }
    if (fate == Fate::Cut) {
        // The first half, rounded down: a 101-byte reply sends 50 bytes.
        SendAll(client, std::string_view(reply).substr(0, reply.size() / 2));
    } else if (fate != Fate::Drop) {
        SendAll(client, reply);
    }
    // Closed in every fate; a dropped reply reaches the client as a connection closed with no
    // bytes.
    close(client);
}

} // namespace quenlor::testing
