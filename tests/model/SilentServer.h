/*
 * Gives a client a peer that connects but leaves its request waiting. The constructor opens the
 * socket and starts a thread that polls it; a test checks ok() before using url(), and accepted()
 * tells it that a client got through. The two atomic flags carry signals between the threads,
 * while the connection list belongs to the polling thread until the destructor has joined it.
 */
#pragma once
// A TCP server on 127.0.0.1 and a free port that accepts connections, reads what comes and never
// answers. It stops when destroyed, and by itself after ten seconds at the latest.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

class SilentServer {
public:
    SilentServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0) return;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        // Port 0 lets the system pick a free port, so the real number must be read back after the
        // bind. Any failure returns before the thread starts, which ok() reports as false.
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(m_listen, 4) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~SilentServer() {
        m_stop = true;
        // Joining comes before closing, since the thread still uses these sockets.
        if (m_thread.joinable()) m_thread.join();
        for (int c : m_conns) ::close(c);
        if (m_listen >= 0) ::close(m_listen);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool ok() const { return m_thread.joinable(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    bool accepted() const { return m_accepted; }

private:
    void Run() {
        const auto started = std::chrono::steady_clock::now();
        char buf[4096];
        while (!m_stop && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (int c : m_conns) fds.push_back({c, POLLIN, 0});
            // The 20 ms limit lets the loop notice m_stop even when nothing arrives.
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int c = ::accept(m_listen, nullptr, nullptr);
                if (c >= 0) {
                    m_conns.push_back(c);
                    m_accepted = true;
                }
            }
            // Slot 0 is the listener; a connection accepted just now is read in the next round.
            for (size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) (void)::recv(fds[i].fd, buf, sizeof(buf), 0);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::vector<int> m_conns;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_accepted{false};
    std::thread m_thread;
};
