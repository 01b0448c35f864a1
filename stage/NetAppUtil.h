#pragma once
// The reachability check of the content server, used before online steps.
#include <functional>
#include <optional>
#include <string>

class NetAppUtil {
public:
    // The version-information index that the check asks for, below the content server's origin,
    // and the same file among the packaged resources, read when no server is set.
    static constexpr const char* kIndexPath = "/appres/game_verinfo/index.txt";
    static constexpr const char* kLocalIndex = "appres/game_verinfo/index.txt";
    // Where the content server's address is packaged: key "content_server" of "SettingIni/net.ini".
    static constexpr const char* kSettingFile = "net.ini";
    static constexpr const char* kSettingKey = "content_server";

    // Sends a GET for the index on the shared routine host (G::mono) and calls act once: true when
    // the transfer ended without a network or HTTP error, false otherwise. The transfer's own
    // time-outs (WebRequestUtil) bound the wait, so a server that never answers still gets a
    // false. Without a routine host act(false) is called at once. With no server set the
    // answer comes at once: whether the packaged index exists, so the game runs offline.
    static void check_net_alive(std::function<void(bool)> act);

    // The content server's origin without a trailing slash: the override when set, else the
    // packaged setting (empty by default and when it is missing: no server).
    static std::string server();
    // A test points the check at its own server; none returns to the packaged setting.
    static inline std::optional<std::string> m_server_override;
};
