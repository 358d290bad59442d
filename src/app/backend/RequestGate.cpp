/*
 * Gathers requests in memory on one poll() thread and hands only complete ones to a pool of
 * workers, so a slow sender does not hold a worker while it sends. A connection has one owner at a
 * time: it moves from the loop's list through the queue to a worker and back through the returned
 * list. Only the loop counts and closes connections, so its state needs no lock; the mutex covers
 * the hand-over between threads, and an eventfd wakes the loop. Listen() must succeed before
 * Run(), which blocks until Stop() and the end of requests already begun.
 */
#include "app/backend/RequestGate.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/backend/Connection.h"
#include "app/backend/GateClock.h"
#include "app/backend/GateStream.h"
#include "app/backend/SocketAddress.h"

namespace lasso::backend {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
constexpr std::size_t kDrainLimit = 1024 * 1024;  // bytes read and dropped after a refusal
constexpr auto kDrainTime = std::chrono::milliseconds(1000);   // at most, and within the deadline
constexpr auto kAcceptPause = std::chrono::milliseconds(100);  // after running out of descriptors
// Bounds one round of accepting so that a burst of new connections cannot hold up the others. The
// rest stay in the backlog, and poll() reports the socket again.
constexpr int kAcceptsPerWake = 64;

GateClock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<GateClock::duration>(std::chrono::duration<double>(seconds));
}

void Log(const std::string& line) {
    std::fprintf(stderr, "lasso-backend: %s\n", line.c_str());
}

}  // namespace

struct RequestGate::Impl {
    Impl(GateSettings s, ServeRequest handler, SSL_CTX* context)
        : settings(std::move(s)), serve(std::move(handler)), tls(context) {
        // Non-blocking, so that reading or writing it cannot stall a thread. If it could not be
        // created, Run() returns false.
        wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    ~Impl() {
        if (listening >= 0) {
            ::close(listening);
        }
        if (wake >= 0) {
            ::close(wake);
        }
    }

    // The loop's own state (its thread only).
    void Loop();
    void TakeReturned();
    void Recycle(ConnectionPtr connection);
    void BeginShutdown();
    void ExpireDue(GateClock::time_point now);
    void AcceptAll(GateClock::time_point now);
    void OnReady(ConnectionPtr& connection, short events);
    void ReadAvailable(ConnectionPtr& connection);
    void Evaluate(ConnectionPtr& connection);
    void Dispatch(ConnectionPtr& connection, std::size_t requestBytes);
    void Refuse(ConnectionPtr& connection, int status, std::string_view reason);
    void Drain(ConnectionPtr& connection);
    void Close(ConnectionPtr& connection);
    void NoteRefusedConnection(GateClock::time_point now);
    // Room for the largest admissible request plus one read. A smaller cap could stop reading
    // before a request at both limits was whole. A 32 KiB head and a 1 MiB body give 32 + 1024 +
    // 16 = 1072 KiB.
    std::size_t MaxBuffered() const {
        return settings.head.maxHeadBytes + settings.maxBodyBytes + kReadChunk;
    }

    // The workers'.
    void Work();
    void ServeOne(Connection& connection);
    void Wake() {
        // Wakes add up in the counter, so several before the next poll() cost one pass. A write
        // fails for lack of room only when the counter is already non-zero, and then the loop
        // wakes anyway.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    }

    const GateSettings settings;
    const ServeRequest serve;
    SSL_CTX* const tls;
    int listening = -1;
    int wake = -1;
    // Set by whichever thread calls Stop() and read by the loop and the workers, hence atomic.
    std::atomic<bool> stopRequested{false};

    // Closing or dispatching empties the slot and does not erase it, so indexes keep matching the
    // poll entries during a pass.
    std::vector<ConnectionPtr> connections;           // in the loop; null once moved or closed
    std::unordered_map<std::string, int> perAddress;  // open connections, loop or worker
    int open = 0;
    // Raised in Dispatch() and lowered in TakeReturned(), both on the loop's thread. Shutdown
    // waits for it to reach 0.
    int inFlight = 0;  // with a worker
    bool shuttingDown = false;
    GateClock::time_point acceptPausedUntil;
    std::size_t refusedUnlogged = 0;
    GateClock::time_point lastRefusalLog;

    std::mutex mutex;  // guards the three below
    std::condition_variable work;
    std::deque<ConnectionPtr> queue;      // to the workers
    std::vector<ConnectionPtr> returned;  // back to the loop
    bool workersStop = false;
};

RequestGate::RequestGate(GateSettings settings, ServeRequest serve, SSL_CTX* tls)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(serve), tls)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
RequestGate::~RequestGate() = default;

int RequestGate::ListeningSocket() const {
    return impl_->listening;
}

// Takes the first resolved address that can be bound and listened on. Returns the port actually
// bound, so port 0 yields the one the system picked, or -1 with *error set when nothing worked.
int RequestGate::Listen(const std::string& host, int port, std::string* error) {
    const auto fail = [&](const std::string& what) {
        if (error != nullptr) {
            *error = what;
        }
        return -1;
    };
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses qualify. With a null host, AI_PASSIVE makes the result the
    // wildcard address.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) !=
        0) {
        return fail(fmt::format("cannot resolve {0}", host));
    }
    int socket = -1;
    for (const addrinfo* candidate = found; candidate != nullptr && socket < 0;
         candidate = candidate->ai_next) {
        socket =
            ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                     candidate->ai_protocol);
        if (socket < 0) {
            continue;
        }
        // Not SO_REUSEPORT: a second back end must not share the port.
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(socket, candidate->ai_addr, candidate->ai_addrlen) != 0 ||
            ::listen(socket, SOMAXCONN) != 0) {
            ::close(socket);
            // Back to -1 so that the loop goes on to the next candidate.
            socket = -1;
        }
    }
    ::freeaddrinfo(found);
    if (socket < 0) {
        return fail(fmt::format("cannot listen on {0} port {1}", host, port));
    }
    impl_->listening = socket;
    const std::optional<SocketAddress> local = LocalAddressOf(socket);
    return local ? local->port : 0;
}

void RequestGate::Stop() {
    // The flag is set before the wake, so a loop woken by it finds the request to stop.
    impl_->stopRequested = true;
    impl_->Wake();
}

bool RequestGate::Run() {
    Impl& impl = *impl_;
    // Stop() may come before Run(); then no thread is started and this counts as a normal end.
    if (impl.stopRequested) {
        return true;
    }
    if (impl.listening < 0 || impl.wake < 0) {
        return false;
    }
    std::vector<std::thread> workers;
    for (int i = 0; i < std::max(1, impl.settings.workers); ++i) {
        workers.emplace_back(&Impl::Work, &impl);
    }
    impl.Loop();
    {
        // Set under the mutex, so a worker between testing its condition and going to sleep cannot
        // miss the notification. The loop has ended by now, so no request is queued or being
        // served.
        std::lock_guard lock(impl.mutex);
        impl.workersStop = true;
    }
    impl.work.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return true;
}

// A pass first settles what needs no socket event (returned connections, shutdown, deadlines),
// then polls and handles what is ready. Handlers may change deadlines, which the next pass picks
// up.
void RequestGate::Impl::Loop() {
    std::vector<pollfd> entries;
    for (;;) {
        TakeReturned();
        if (stopRequested && !shuttingDown) {
            BeginShutdown();
        }
        const GateClock::time_point now = GateClock::now();
        ExpireDue(now);
        // Empty slots are removed only here, before the poll entries are built; doing it later
        // would pair entries with the wrong connections.
        std::erase(connections, nullptr);
        // Connections with a worker are not in the list, so both conditions are needed before the
        // loop may end.
        if (shuttingDown && connections.empty() && inFlight == 0) {
            return;
        }

        entries.clear();
        entries.push_back({wake, POLLIN, 0});
        // While accepting is paused the listening socket is left out: its backlog would keep it
        // readable and poll() would return at once, over and over.
        const bool accepting = listening >= 0 && now >= acceptPausedUntil;
        if (accepting) {
            entries.push_back({listening, POLLIN, 0});
        }
        const std::size_t first = entries.size();
        GateClock::time_point next = now + std::chrono::seconds(1);
        if (!accepting && listening >= 0) {
            next = std::min(next, acceptPausedUntil);
        }
        for (const ConnectionPtr& connection : connections) {
            entries.push_back({connection->transport.Socket(),
                               static_cast<short>(connection->wantWrite ? POLLOUT : POLLIN), 0});
            // The earliest deadline limits the sleep, so expiry needs no timer of its own.
            next = std::min(next, connection->deadline);
        }
        // AcceptAll() appends connections that have no poll entry yet; the loop below must stop at
        // those that were polled.
        const std::size_t polled = connections.size();
        const int ready =
            ::poll(entries.data(), entries.size(), MillisecondsUntil(next, now, 1000));
        // A timeout or an interrupted call: the next pass handles deadlines and polls again.
        if (ready <= 0) {
            continue;
        }
        if (entries[0].revents != 0) {
            // One read resets the counter to 0, however many wakes it holds.
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(wake, &count, sizeof count);
        }
        if (accepting && entries[1].revents != 0) {
            AcceptAll(GateClock::now());
        }
        for (std::size_t i = 0; i < polled; ++i) {
            if (entries[first + i].revents != 0 && connections[i]) {
                OnReady(connections[i], entries[first + i].revents);
            }
        }
    }
}

void RequestGate::Impl::TakeReturned() {
    std::vector<ConnectionPtr> back;
    {
        // The lock is held just for the swap, so workers are not kept waiting while connections
        // are closed or evaluated.
        std::lock_guard lock(mutex);
        back.swap(returned);
    }
    for (ConnectionPtr& connection : back) {
        --inFlight;
        if (!connection->keep || shuttingDown || stopRequested) {
            Close(connection);
        } else {
            Recycle(std::move(connection));
        }
    }
}

// A connection whose request was answered waits for its next one.
void RequestGate::Impl::Recycle(ConnectionPtr connection) {
    // The reference stays valid through the move below: the pointer changes hands, the object does
    // not move.
    Connection& c = *connection;
    // Only the answered request goes. With 500 bytes buffered and a request of 300, the next one
    // starts with the remaining 200.
    c.buffer.erase(0, c.requestBytes);
    c.requestBytes = 0;
    c.head.Reset();
    c.continueSent = false;
    // From now on a request's deadline runs from its first byte, not from acceptance.
    c.fresh = false;
    c.phase = Connection::Phase::Waiting;
    c.deadline = GateClock::now() + Seconds(settings.keepAliveTimeout);
    connections.push_back(std::move(connection));
    ConnectionPtr& back = connections.back();
    // These bytes have already left the socket, so poll() would not report them; they must be
    // looked at now.
    if (!c.buffer.empty()) {  // the next request came with the last one
        c.phase = Connection::Phase::Reading;
        c.requestDeadline = c.deadline = GateClock::now() + Seconds(settings.requestDeadline);
        Evaluate(back);
    } else if (c.transport.HasPending()) {
        // The same holds for bytes held inside the transport.
        ReadAvailable(back);
    }
}

void RequestGate::Impl::BeginShutdown() {
    shuttingDown = true;
    if (listening >= 0) {
        ::close(listening);
        listening = -1;
    }
    for (ConnectionPtr& connection : connections) {
        // A request that has begun to arrive may still complete or time out. Idle connections,
        // handshakes and drains are cut off, and those with a worker are closed when they return.
        if (connection && connection->phase != Connection::Phase::Reading) {
            Close(connection);
        }
    }
}

void RequestGate::Impl::ExpireDue(GateClock::time_point now) {
    for (ConnectionPtr& connection : connections) {
        if (!connection || connection->deadline > now) {
            continue;
        }
        // Only a client that has sent part of a request gets an answer. Refuse() sets a new
        // deadline for the drain, whose own expiry then closes the connection.
        if (connection->phase == Connection::Phase::Reading) {
            Refuse(connection, 408, "Request Timeout");
        } else {
            Close(connection);
        }
    }
}

void RequestGate::Impl::AcceptAll(GateClock::time_point now) {
    for (int i = 0; i < kAcceptsPerWake; ++i) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int socket = ::accept4(listening, reinterpret_cast<sockaddr*>(&address), &length,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            // The connection stays in the backlog when descriptors or memory run out, so accepting
            // pauses to let others close.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                acceptPausedUntil = now + kAcceptPause;
                NoteRefusedConnection(now);
            }
            return;
        }
        SocketAddress peer = AddressOf(address);
        // The entry is made before the limits are tested, so that one lookup serves the test and
        // the count.
        const auto [entry, added] = perAddress.try_emplace(peer.ip, 0);
        if (entry->second >= settings.connectionsPerAddress || open >= settings.maxConnections) {
            // Removes the entry just made for a refused address; otherwise refusals at the total
            // limit would make the map grow.
            if (entry->second == 0) {
                perAddress.erase(entry);
            }
            ::close(socket);
            NoteRefusedConnection(now);
            continue;
        }
        // Counted only once admitted; Close() is the counterpart that takes both counts back.
        ++entry->second;
        ++open;
        // Small answers go out at once and do not wait for earlier data to be acknowledged.
        const int yes = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto connection = std::make_unique<Connection>(socket, tls, std::move(peer), settings.head);
        connection->phase =
            tls != nullptr ? Connection::Phase::Handshake : Connection::Phase::Waiting;
        // The handshake and the first request share this one deadline: with 10 seconds, a
        // handshake of 4 leaves 6 for the request and its answer.
        connection->requestDeadline = connection->deadline =
            now + Seconds(settings.requestDeadline);
        connections.push_back(std::move(connection));
    }
}

void RequestGate::Impl::NoteRefusedConnection(GateClock::time_point now) {
    ++refusedUnlogged;
    // A refusal within a second of the last line only adds to the count. After 40 of those, the
    // next one past that second logs 41.
    if (!settings.quiet && now - lastRefusalLog >= std::chrono::seconds(1)) {
        Log(fmt::format("refused {0} connection(s): over the limit per address or in all",
                        refusedUnlogged));
        refusedUnlogged = 0;
        lastRefusalLog = now;
    }
}

void RequestGate::Impl::OnReady(ConnectionPtr& connection, short events) {
    // The descriptor is not an open one, so reading is pointless. Hang-ups and errors go on to the
    // read, which reports them.
    if ((events & POLLNVAL) != 0) {
        Close(connection);
        return;
    }
    switch (connection->phase) {
        case Connection::Phase::Handshake: {
            const IoResult step = connection->transport.Handshake();
            if (step.status == IoStatus::Done) {
                connection->phase = Connection::Phase::Waiting;
                ReadAvailable(connection);  // the first request may have come with the handshake
            } else if (step.status == IoStatus::WantRead || step.status == IoStatus::WantWrite) {
                // A TLS step may need either direction, and the loop polls for one at a time.
                connection->wantWrite = step.status == IoStatus::WantWrite;
            } else {
                Close(connection);
            }
            return;
        }
        case Connection::Phase::Draining:
            Drain(connection);
            return;
        case Connection::Phase::Waiting:
        case Connection::Phase::Reading:
            ReadAvailable(connection);
            return;
    }
}

// Reads until the transport has no more for now, the peer closes or the buffer is full, then
// evaluates what has arrived. The connection may be closed, refused or with a worker afterwards,
// leaving the caller's pointer empty or the phase changed.
void RequestGate::Impl::ReadAvailable(ConnectionPtr& connection) {
    Connection& c = *connection;
    char chunk[kReadChunk];
    for (;;) {
        const std::size_t room = MaxBuffered() - std::min(MaxBuffered(), c.buffer.size());
        if (room == 0) {
            break;
        }
        const IoResult got = c.transport.Read(chunk, std::min(sizeof chunk, room));
        if (got.status == IoStatus::Done) {
            // The first byte fixes the deadline and later ones do not extend it, so sending a byte
            // now and then gains no time.
            if (c.phase == Connection::Phase::Waiting) {
                c.phase = Connection::Phase::Reading;
                if (!c.fresh) {
                    c.requestDeadline = GateClock::now() + Seconds(settings.requestDeadline);
                }
                c.deadline = c.requestDeadline;
            }
            c.buffer.append(chunk, got.bytes);
            continue;
        }
        if (got.status == IoStatus::WantRead || got.status == IoStatus::WantWrite) {
            c.wantWrite = got.status == IoStatus::WantWrite;
            break;
        }
        // What is buffered is still evaluated: a client may close its sending side after a whole
        // request and wait for the answer.
        if (got.status == IoStatus::Closed) {
            c.peerClosed = true;
            break;
        }
        Close(connection);
        return;
    }
    Evaluate(connection);
}

void RequestGate::Impl::Evaluate(ConnectionPtr& connection) {
    Connection& c = *connection;
    if (c.buffer.empty()) {
        if (c.peerClosed) {
            Close(connection);
        }
        return;
    }
    const HeadScan scan = c.head.Scan(c.buffer);
    // An unfinished head waits for more bytes, which cannot come once the peer has closed.
    if (scan.verdict == HeadScan::Verdict::Incomplete) {
        if (c.peerClosed) {
            Close(connection);
        }
        return;
    }
    if (scan.verdict != HeadScan::Verdict::Complete) {
        const auto [status, reason] = RefusalOf(scan.verdict);
        Refuse(connection, status, reason);
        return;
    }
    // Decided on the declared length, before the body has arrived. It also bounds the sum below.
    if (scan.contentLength > settings.maxBodyBytes) {
        Refuse(connection, 413, "Payload Too Large");
        return;
    }
    // A head of 200 and a body of 50 make 250 bytes; with 400 buffered, the request goes out and
    // 150 bytes stay for the next.
    const std::size_t requestBytes = scan.headBytes + scan.contentLength;
    if (c.buffer.size() >= requestBytes) {
        Dispatch(connection, requestBytes);
        return;
    }
    if (c.peerClosed) {
        Close(connection);
        return;
    }
    // Sent once per request, and only while part of the body is still missing.
    if (scan.expectContinue && !c.continueSent) {
        c.continueSent = true;
        constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        c.transport.Write(kContinue.data(), kContinue.size());  // fits in any socket buffer
    }
}

void RequestGate::Impl::Dispatch(ConnectionPtr& connection, std::size_t requestBytes) {
    Connection& c = *connection;
    const std::string& prefix = settings.handledHeaderPrefix;
    if (!prefix.empty()) {
        const std::vector<std::size_t>& offsets = c.head.HandledHeaderOffsets();
        // Inserted from the back so that earlier offsets stay valid. With offsets 20 and 60 and a
        // prefix of 2 bytes, going forwards would shift the second to 62. The request grows by 4
        // bytes, which the length must include or its end would be cut off.
        for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset) {
            c.buffer.insert(*offset, prefix);
        }
        requestBytes += prefix.size() * offsets.size();
    }
    c.requestBytes = requestBytes;
    c.wantWrite = false;
    ++inFlight;
    {
        std::lock_guard lock(mutex);
        // The worker owns the connection from here on: the loop's slot is empty and `c` must not
        // be used any more.
        queue.push_back(std::move(connection));
    }
    work.notify_one();
}

// Answers `status` itself, then reads and drops what the client still sends for a moment, so
// that the client reads the answer rather than a reset.
void RequestGate::Impl::Refuse(ConnectionPtr& connection, int status, std::string_view reason) {
    Connection& c = *connection;
    if (!settings.quiet) {
        Log(fmt::format("refused a request from {0}: {1} {2}", c.peer.ip, status, reason));
    }
    // Doubled braces stand for single ones. For "Request Timeout" the body is {"detail": "Request
    // Timeout"}, 29 bytes. The reason is not escaped, so it must hold no quotes or backslashes.
    const std::string body = fmt::format(R"({{"detail": "{0}"}})", reason);
    const std::string answer = fmt::format(
        "HTTP/1.1 {0} {1}\r\nContent-Type: application/json\r\nContent-Length: {2}\r\n"
        "Connection: close\r\n\r\n{3}",
        status, reason, body.size(), body);
    std::size_t done = 0;
    while (done < answer.size()) {
        // Runs on the loop's thread, so a write that cannot proceed ends the attempt; waiting
        // would hold up the other connections.
        const IoResult put = c.transport.Write(answer.data() + done, answer.size() - done);
        if (put.status != IoStatus::Done) {
            break;  // best effort: the client is not reading
        }
        done += put.bytes;
    }
    // Ends the sending side only, so the client sees the end of the answer while its own bytes can
    // still be read.
    c.transport.ShutdownWrite();
    // No drain during shutdown, as it would delay the end of the loop.
    if (shuttingDown) {
        Close(connection);
        return;
    }
    c.phase = Connection::Phase::Draining;
    // Assigned and not cleared, so the memory is released while the connection drains.
    c.buffer = std::string();
    c.wantWrite = false;
    c.drained = 0;
    // The shorter of the two: 1 second with a request deadline of 10, but 0.25 with one of 0.25.
    c.deadline = GateClock::now() +
                 std::min<GateClock::duration>(kDrainTime, Seconds(settings.requestDeadline));
}

void RequestGate::Impl::Drain(ConnectionPtr& connection) {
    Connection& c = *connection;
    char chunk[kReadChunk];
    for (;;) {
        const IoResult got = c.transport.Read(chunk, sizeof chunk);
        if (got.status == IoStatus::WantRead || got.status == IoStatus::WantWrite) {
            c.wantWrite = got.status == IoStatus::WantWrite;
            return;
        }
        // Bytes are counted only after a successful read. The end of input, an error or passing
        // the limit closes the connection; a client that just stays silent is closed by the
        // deadline.
        if (got.status != IoStatus::Done || (c.drained += got.bytes) > kDrainLimit) {
            Close(connection);
            return;
        }
    }
}

// Takes the pointer by reference to empty the caller's slot, which makes a second call harmless
// and keeps the counts right.
void RequestGate::Impl::Close(ConnectionPtr& connection) {
    if (!connection) {
        return;
    }
    // The address is read from the connection, so this must come before reset().
    if (const auto entry = perAddress.find(connection->peer.ip); entry != perAddress.end()) {
        if (--entry->second <= 0) {
            perAddress.erase(entry);
        }
    }
    --open;
    connection.reset();
}

void RequestGate::Impl::Work() {
    for (;;) {
        ConnectionPtr connection;
        {
            std::unique_lock lock(mutex);
            work.wait(lock, [this] { return workersStop || !queue.empty(); });
            // A stop alone does not end a worker: requests still queued are served first.
            if (queue.empty()) {
                return;
            }
            connection = std::move(queue.front());
            queue.pop_front();
        }
        // Served without the lock, so workers answer in parallel and the loop can keep queueing.
        ServeOne(*connection);
        {
            std::lock_guard lock(mutex);
            // Returned before the wake, so that the woken loop finds it. The connection goes back
            // even when serving failed, as only the loop may close it.
            returned.push_back(std::move(connection));
        }
        Wake();
    }
}

void RequestGate::Impl::ServeOne(Connection& connection) {
    // With a limit of 100 requests, the one that finds `served` at 99 is the last. Settled before
    // serving, so the handler is told that the connection will end.
    const bool closeConnection = stopRequested || connection.peerClosed ||
                                 connection.served + 1 >= settings.maxRequestsPerConnection;
    // The deadline dates from the request's arrival, so time spent in the queue counts against it.
    GateStream stream(connection, connection.requestDeadline);
    bool connectionClosed = false;
    bool ok = false;
    // An exception leaving a thread would end the process. Here `ok` stays false and the
    // connection is closed.
    try {
        ok = serve(stream, closeConnection, connectionClosed);
    } catch (const std::exception& error) {
        Log(fmt::format("serving a request failed: {0}", error.what()));
    } catch (...) {
        Log("serving a request failed");
    }
    ++connection.served;
    // Kept only if nothing speaks against it; after a failed write the client could not tell where
    // the next answer begins.
    connection.keep = ok && !closeConnection && !connectionClosed && !stream.Failed();
}

}  // namespace lasso::backend
