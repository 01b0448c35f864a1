#pragma once
// Text downloads over HTTP(S), stepped from the frame loop: the transfer never blocks a frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

class WebRequestUtil {
public:
    // The error text of the last failed request; cleared when a request starts.
    static inline std::optional<std::string> m_error;

    // Limits of every transfer, in seconds of wall time. The connect time-out covers name lookup
    // and connection; the total one the whole transfer.
    static inline double m_connectTimeoutSec = 10.0;
    static inline double m_timeoutSec = 30.0;
    // A text file larger than this fails instead of filling memory.
    static inline size_t m_maxResponseBytes = size_t{16} * 1024 * 1024;

    // Clears m_error and starts a routine on the host that sends a GET with the headers
    // Accept "*/*", User-Agent "runscope/0.1" and Accept-Encoding "*" (certificate and host name
    // checked for https; only http and https) and polls it once per frame. Up to ten redirects
    // are followed where MayFollow allows; a refused one fails the request.
    // On success cb gets the body as UTF-8 text (invalid sequences as U+FFFD); on a network
    // error, an HTTP error status or a time-out m_error gets the error text and cb is not called.
    // The transfer is abandoned when the host is deactivated or destroyed.
    static engine::RoutineHandle GetTextFile(const std::string& url, std::function<void(const std::string&)> cb,
                                             engine::Component* host);

    // Whether a redirect may lead to the URL: https anywhere, plain http only to this machine
    // (localhost, 127.0.0.0/8, [::1]), so an answer cannot move a request off TLS.
    static bool MayFollow(const std::string& url);

    // Called once when a byte transfer ends: the error text and no bytes on failure, else none
    // and the body as it came (decoded from its content encoding, otherwise untouched).
    using BytesDone = std::function<void(const std::optional<std::string>& error, std::vector<unsigned char> body)>;
    // The same GET for a binary body (a package download), with the same headers, checks and
    // limits as GetTextFile; done runs on failure too (m_error is set as well). Stopping the
    // routine, or losing its host, abandons the transfer without calling done.
    static engine::RoutineHandle GetBytes(const std::string& url, BytesDone done, engine::Component* host);
};
