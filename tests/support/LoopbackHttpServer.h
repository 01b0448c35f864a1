#pragma once
// The one HTTP server of the tests of online steps, on 127.0.0.1 and a free port. It answers
// every request with a fixed response (Answer), keeps the answer until Release() (Hold), or reads
// what comes and never answers (Silent). It records each request (request line, headers), counts
// them and notices when a client hangs up. In HTTPS mode it speaks TLS with a self-signed
// certificate made when it starts, so a client that checks certificates refuses it. It stops when
// destroyed, and by itself after ten seconds at the latest.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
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
    enum class Mode { Answer, Hold, Silent, Https };

    // Silent when the response is empty, else Answer.
    explicit LoopbackHttpServer(const std::string& response = "")
        : LoopbackHttpServer(response.empty() ? Mode::Silent : Mode::Answer, response) {}

    LoopbackHttpServer(Mode mode, std::string response) : m_mode(mode), m_response(std::move(response)) {
        if (m_mode == Mode::Https && !MakeTlsContext()) return;
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0) return;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(m_listen, 8) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~LoopbackHttpServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (const Conn& c : m_conns) Close(c);
        if (m_listen >= 0) ::close(m_listen);
        if (m_tls) SSL_CTX_free(m_tls);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // An HTTP/1.1 response with the status line's text after "HTTP/1.1 ", extra header lines
    // (each ending in CR LF) and the body.
    static std::string Response(const std::string& status, const std::string& body, const std::string& extra = "") {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    bool ok() const { return m_thread.joinable(); }
    // The server's origin, followed by the path.
    std::string url(const std::string& path = "") const {
        return std::string(m_mode == Mode::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }
    bool accepted() const { return m_accepted; }
    // Held answers go out now, and every later request is answered at once.
    void Release() { m_released = true; }
    // True once a client closed a connection the server still held.
    bool peerClosed() const { return m_peerClosed; }

    // The requests seen so far (request line and headers), in order.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    int requestCount() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_requests.size());
    }
    // The latest request, or "" before any.
    std::string request() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests.empty() ? std::string() : m_requests.back();
    }
    // The path of the latest request's request line, or "".
    std::string lastPath() const {
        const std::string r = request();
        const size_t a = r.find(' ');
        const size_t b = a == std::string::npos ? a : r.find(' ', a + 1);
        return b == std::string::npos ? std::string() : r.substr(a + 1, b - a - 1);
    }

private:
    struct Conn {
        int fd;
        std::string got;
        bool answered = false;
        bool captured = false;
    };

    // A fresh P-256 key and a certificate for 127.0.0.1 signed with it.
    bool MakeTlsContext() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        bool made = key && cert;
        if (made) {
            ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
            X509_gmtime_adj(X509_getm_notBefore(cert), 0);
            X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
            X509_set_pubkey(cert, key);
            X509_NAME* name = X509_get_subject_name(cert);
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                       -1, -1, 0);
            X509_set_issuer_name(cert, name);
            made = X509_sign(cert, key, EVP_sha256()) > 0;
        }
        if (made) {
            m_tls = SSL_CTX_new(TLS_server_method());
            made = m_tls && SSL_CTX_use_certificate(m_tls, cert) == 1 && SSL_CTX_use_PrivateKey(m_tls, key) == 1;
        }
        X509_free(cert);
        EVP_PKEY_free(key);
        return made;
    }

    void Close(const Conn& c) { ::close(c.fd); }

    // TLS: one blocking handshake per connection; a client that refuses the certificate ends it.
    void ServeTls(int fd) {
        timeval tv{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
        SSL* ssl = SSL_new(m_tls);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            char buf[4096];
            std::string got;
            while (got.find("\r\n\r\n") == std::string::npos) {
                const int n = SSL_read(ssl, buf, sizeof(buf));
                if (n <= 0) break;
                got.append(buf, static_cast<size_t>(n));
            }
            Capture(got);
            if (!m_response.empty()) SSL_write(ssl, m_response.data(), static_cast<int>(m_response.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(fd);
    }

    void Capture(const std::string& got) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(got.substr(0, got.find("\r\n\r\n") + 2));
    }

    void Send(Conn& c) {
        size_t sent = 0;
        while (sent < m_response.size()) {
            const ssize_t n = ::send(c.fd, m_response.data() + sent, m_response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        c.answered = true;
    }

    bool Answers() const { return m_mode == Mode::Answer || (m_mode == Mode::Hold && m_released); }

    void Run() {
        const auto started = std::chrono::steady_clock::now();
        char buf[4096];
        while (!m_stop && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (const Conn& c : m_conns) fds.push_back({c.fd, POLLIN, 0});
            const int ready = ::poll(fds.data(), fds.size(), 20);
            if (ready > 0 && (fds[0].revents & POLLIN)) {
                const int fd = ::accept(m_listen, nullptr, nullptr);
                if (fd >= 0) {
                    m_accepted = true;
                    if (m_mode == Mode::Https)
                        ServeTls(fd);
                    else
                        m_conns.push_back({fd, {}});
                }
            }
            for (size_t i = 1; ready > 0 && i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Conn& c = m_conns[i - 1];
                const ssize_t n = ::recv(c.fd, buf, sizeof(buf), 0);
                if (n <= 0) {
                    if (!c.answered) m_peerClosed = true;
                    c.answered = true;
                    ::close(c.fd);
                    c.fd = -1;
                    continue;
                }
                c.got.append(buf, static_cast<size_t>(n));
                if (!c.captured && c.got.find("\r\n\r\n") != std::string::npos) {
                    Capture(c.got);
                    c.captured = true;
                }
            }
            std::erase_if(m_conns, [](const Conn& c) { return c.fd < 0; });
            for (Conn& c : m_conns)
                if (c.captured && !c.answered && Answers()) Send(c);
        }
    }

    Mode m_mode;
    std::string m_response;
    SSL_CTX* m_tls = nullptr;
    int m_listen = -1;
    int m_port = 0;
    std::vector<Conn> m_conns;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_accepted{false};
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_peerClosed{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
