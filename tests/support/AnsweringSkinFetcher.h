#pragma once
// The skin fetcher as a caller sees it: each request is answered at the next update, working
// or with the error m_fail_with holds, and recorded; nothing is fetched.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/RemoteSkinSaveControl.h"

class AnsweringSkinFetcher : public RemoteSkinSaveControl {
public:
    void Update() override {
        V = this;
        if (m_queue.empty()) return;
        Request r = std::move(m_queue.front());
        m_queue.pop_front();
        m_asked.emplace_back(r.mode, r.skin);
        m_err = m_fail_with.value_or("");
        m_tex = nullptr;
        r.cb();
    }
    std::optional<std::string> m_fail_with;
    std::vector<std::pair<REQMODE, std::string>> m_asked;
};
