#include "engine/LocalPushPlugin.h"

namespace engine {

LocalPushPlugin& LocalPushPlugin::Instance() {
    static LocalPushPlugin plugin;
    return plugin;
}

} // namespace engine
