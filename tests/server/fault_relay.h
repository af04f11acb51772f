// A relay of ours between bots and the server that drops, delays and cuts the replies of the
// competition server ("/game/" requests), from a seeded generator: what a bad network does.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace quenlor::testing {

struct Faults {
    double drop = 0;  // the request reaches the server; its reply never comes back
    double cut = 0;   // half of the reply comes back, then the connection closes
    double delay = 0; // the reply comes back late
    std::chrono::milliseconds maxDelay{800};
    std::string scope = " /game/"; // requests whose first line holds this text get faults
};

class FaultRelay {
public:
    FaultRelay(Faults faults, unsigned seed);
    ~FaultRelay();
    FaultRelay(const FaultRelay&) = delete;
    FaultRelay& operator=(const FaultRelay&) = delete;

    // Where the bots connect (127.0.0.1); 0 when the relay could not listen.
    unsigned short Port() const { return port_; }
    // Where the server listens; requests before this are refused.
    void SetTarget(unsigned short serverPort) { target_ = serverPort; }

    struct Tally {
        int relayed = 0;
        int dropped = 0;
        int cut = 0;
        int delayed = 0;
    };
    Tally Counts() const;

private:
    struct Impl;
    void Accept();
    void Serve(int client);

    Faults faults_;
    std::unique_ptr<Impl> impl_;
    unsigned short port_ = 0;
    std::atomic<unsigned short> target_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::mt19937 rng_;
    Tally tally_;
    std::thread acceptor_;
    int active_ = 0; // connection threads still running, under mutex_
    std::condition_variable idle_;
};

} // namespace quenlor::testing
