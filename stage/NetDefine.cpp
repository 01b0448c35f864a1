/*
 * Builds the remote and local package roots, reading the origin afresh at each call so that a
 * changed override takes effect at once.
 */
#include "stage/NetDefine.h"

#include "engine/assets/PackageFolders.h"
#include "stage/NetAppUtil.h"

std::string NetDefine::ABSERVER_SUC() {
    const std::string origin = NetAppUtil::server();
    return origin.empty() ? std::string() : origin + kAssetPath;
}

std::string NetDefine::ABSERVER_LOCAL() { return engine::PackageFolders::DefaultPackedFolder() + "/"; }

bool NetDefine::HasServer() { return !NetAppUtil::server().empty(); }
