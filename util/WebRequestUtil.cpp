#include "util/WebRequestUtil.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "util/Utf16.h"

namespace {

void EnsureCurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

long Milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;  // curl reads 0 as "no limit"
    const double ms = std::ceil(seconds * 1000.0);
    return ms > 2'000'000'000.0 ? 2'000'000'000L : static_cast<long>(ms);
}

// One GET on its own multi handle, so each frame can ask it for progress without waiting.
class Transfer {
public:
    // A GET of the URL that ends within timeoutSec seconds of wall time (0: no limit).
    Transfer(const std::string& url, double timeoutSec) {
        EnsureCurlReady();
        m_easy = curl_easy_init();
        m_multi = curl_multi_init();
        if (!m_easy || !m_multi) {
            Fail("curl could not be initialised");
            return;
        }
        m_headers = curl_slist_append(m_headers, "Accept: */*");
        m_errbuf[0] = '\0';
        const bool ok =
            curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_USERAGENT, "runscope/0.1") == CURLE_OK &&
            // Sends "Accept-Encoding: *" and decodes the encodings curl knows.
            curl_easy_setopt(m_easy, CURLOPT_ACCEPT_ENCODING, "*") == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            // Redirects are followed by the caller, which checks each target first (Follow).
            curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(WebRequestUtil::m_connectTimeoutSec)) ==
                CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, Milliseconds(timeoutSec)) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errbuf) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader) == CURLE_OK &&
            curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this) == CURLE_OK;
        if (!ok) {
            Fail("curl refused the request options");
            return;
        }
        if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
            Fail("curl could not start the request");
            return;
        }
        m_added = true;
    }

    ~Transfer() {
        if (m_added) curl_multi_remove_handle(m_multi, m_easy);
        if (m_easy) curl_easy_cleanup(m_easy);
        if (m_multi) curl_multi_cleanup(m_multi);
        curl_slist_free_all(m_headers);
    }

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Lets the transfer make whatever progress it can without waiting; true once it has ended.
    bool Poll() {
        if (m_done) return true;
        int running = 0;
        const CURLMcode mc = curl_multi_perform(m_multi, &running);
        if (mc != CURLM_OK) {
            Fail(curl_multi_strerror(mc));
            return true;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) Finish(msg->data.result);
        }
        return m_done;
    }

    bool failed() const { return m_error.has_value(); }
    const std::string& error() const { return *m_error; }
    const std::string& body() const { return m_body; }
    // Where a redirect answer points (an absolute URL); none for any other answer.
    const std::optional<std::string>& redirect() const { return m_redirect; }

    void Fail(std::string text) {
        m_done = true;
        if (!m_error) m_error = std::move(text);
    }

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->m_body.size() + n > WebRequestUtil::m_maxResponseBytes) {
            t->m_tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        t->m_body.append(data, n);
        return n;
    }

    // Keeps the status line of the last response (redirects and interim answers come before it).
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        std::string line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            t->m_statusLine = line;
        }
        return n;
    }

    void Finish(CURLcode result) {
        m_done = true;
        if (m_tooLarge) {
            Fail("The response is larger than " + std::to_string(WebRequestUtil::m_maxResponseBytes) + " bytes");
            return;
        }
        if (result != CURLE_OK) {
            Fail(m_errbuf[0] ? std::string(m_errbuf) : std::string(curl_easy_strerror(result)));
            return;
        }
        long status = 0;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400) Fail(m_statusLine.empty() ? "HTTP " + std::to_string(status) : m_statusLine);
        char* location = nullptr;
        if (status >= 300 && status < 400 && curl_easy_getinfo(m_easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
            location)
            m_redirect = location;
    }

    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_headers = nullptr;
    bool m_added = false;
    bool m_done = false;
    bool m_tooLarge = false;
    char m_errbuf[CURL_ERROR_SIZE];
    std::string m_body;
    std::string m_statusLine;
    std::optional<std::string> m_error;
    std::optional<std::string> m_redirect;
};

constexpr int kMaxRedirects = 10;

// The GET of the URL and of every redirect the client may follow, one after the other; `last`
// ends as the last transfer, failed when a redirect was refused or there were too many.
engine::Routine Follow(std::string url, std::shared_ptr<std::unique_ptr<Transfer>> last) {
    // The total time-out covers the redirects too: each one gets what is left of it.
    const auto start = std::chrono::steady_clock::now();
    const double limit = WebRequestUtil::m_timeoutSec;
    for (int redirects = 0;; ++redirects) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        *last = std::make_unique<Transfer>(url, limit > 0 ? std::max(limit - spent, 0.001) : 0.0);
        Transfer& transfer = **last;
        while (!transfer.Poll()) co_await engine::NextFrame{};
        if (transfer.failed() || !transfer.redirect()) co_return;
        if (redirects == kMaxRedirects) {
            transfer.Fail("More than " + std::to_string(kMaxRedirects) + " redirects");
            co_return;
        }
        if (!WebRequestUtil::MayFollow(*transfer.redirect())) {
            transfer.Fail("Redirect refused (https only, plain http only to this machine): " + *transfer.redirect());
            co_return;
        }
        url = *transfer.redirect();
    }
}

engine::Routine Fetch(std::string url, std::function<void(const std::string&)> cb) {
    auto last = std::make_shared<std::unique_ptr<Transfer>>();
    co_await Follow(std::move(url), last);
    const Transfer& transfer = **last;
    if (transfer.failed()) {
        WebRequestUtil::m_error = transfer.error();
        co_return;
    }
    const std::string text = Utf16::ToUtf8(Utf16::FromUtf8(transfer.body()));
    if (cb) cb(text);
}

engine::Routine FetchBytes(std::string url, WebRequestUtil::BytesDone done) {
    auto last = std::make_shared<std::unique_ptr<Transfer>>();
    co_await Follow(std::move(url), last);
    const Transfer& transfer = **last;
    if (transfer.failed()) {
        WebRequestUtil::m_error = transfer.error();
        if (done) done(transfer.error(), {});
        co_return;
    }
    const std::string& body = transfer.body();
    if (done) done(std::nullopt, std::vector<unsigned char>(body.begin(), body.end()));
}

bool IsLoopbackHost(std::string host) {
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

engine::RoutineHandle Start(engine::Routine r, engine::Component* host) {
    WebRequestUtil::m_error.reset();
    engine::RoutineHandle h = engine::Engine::Current().StartRoutine(host, std::move(r));
    // A host that cannot run routines would leave the request silent: report it as a failure.
    if (!h.IsRunning() && !h.IsDone() && !WebRequestUtil::m_error)
        WebRequestUtil::m_error = "The request has no active host to run on";
    return h;
}

}  // namespace

bool WebRequestUtil::MayFollow(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    char* scheme = nullptr;
    char* host = nullptr;
    bool allowed = false;
    // curl's own reading of the URL, so the host judged is the host it would connect to.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string s = scheme;
        allowed = s == "https" || (s == "http" && IsLoopbackHost(host));
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return allowed;
}

engine::RoutineHandle WebRequestUtil::GetTextFile(const std::string& url, std::function<void(const std::string&)> cb,
                                                  engine::Component* host) {
    return Start(Fetch(url, std::move(cb)), host);
}

engine::RoutineHandle WebRequestUtil::GetBytes(const std::string& url, BytesDone done, engine::Component* host) {
    return Start(FetchBytes(url, std::move(done)), host);
}
