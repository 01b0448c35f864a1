#pragma once
// The content server's addresses. The origin (scheme, host, optional port) is the packaged
// setting "content_server" of "SettingIni/net.ini" (NetAppUtil::server()); empty means no server:
// the remote root is then the local package root and a download reads the packaged file.
#include <string>

class NetDefine {
public:
    // The folder of the package set below both roots.
    static constexpr const char* ABSERVER_AB_PATH = "ab2022/";
    // The path of the asset packages below the origin.
    static constexpr const char* kAssetPath = "/appres/game_asset/";

    // The origin + "/appres/game_asset/"; "" when no origin is set.
    static std::string ABSERVER_SUC();
    // The packed folder followed by "/".
    static std::string ABSERVER_LOCAL();
    // Whether a content server is set.
    static bool HasServer();
};
