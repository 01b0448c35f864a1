#pragma once
// A TCP server on 127.0.0.1 and a free port for the tests of online steps: it answers every
// request with a fixed response, or in silent mode reads what comes and never answers. It stops
// when destroyed, and by itself after ten seconds at the latest.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    // Silent when the response is empty.
    explicit LoopbackHttpServer(std::string response = "") : m_response(std::move(response)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0) return;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(m_listen, 4) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~LoopbackHttpServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (const Conn& c : m_conns) ::close(c.fd);
        if (m_listen >= 0) ::close(m_listen);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // An HTTP/1.1 response with the status line's text after "HTTP/1.1 " and the body.
    static std::string Response(const std::string& status, const std::string& body) {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    bool ok() const { return m_thread.joinable(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    bool accepted() const { return m_accepted; }
    // The head (request line and headers) of every request received so far, in order.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    struct Conn {
        int fd;
        std::string got;
        bool answered = false;
        bool recorded = false;
    };

    void Run() {
        const auto started = std::chrono::steady_clock::now();
        char buf[4096];
        while (!m_stop && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (const Conn& c : m_conns) fds.push_back({c.fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept(m_listen, nullptr, nullptr);
                if (fd >= 0) {
                    m_conns.push_back({fd, {}});
                    m_accepted = true;
                }
            }
            for (size_t i = 1; i < fds.size() && i <= m_conns.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                Conn& c = m_conns[i - 1];
                const ssize_t n = ::recv(c.fd, buf, sizeof(buf), 0);
                if (n > 0) c.got.append(buf, static_cast<size_t>(n));
                const size_t headEnd = c.got.find("\r\n\r\n");
                if (headEnd != std::string::npos && !c.recorded) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(c.got.substr(0, headEnd));
                    c.recorded = true;
                }
                if (!m_response.empty() && !c.answered && headEnd != std::string::npos) {
                    (void)::send(c.fd, m_response.data(), m_response.size(), MSG_NOSIGNAL);
                    c.answered = true;
                }
            }
        }
    }

    std::string m_response;
    int m_listen = -1;
    int m_port = 0;
    std::vector<Conn> m_conns;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_accepted{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
