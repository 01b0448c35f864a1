#include "services/LocalPushApp.h"

#include "services/NotificationManager.h"
#include "util/EnumUtil.h"

void LocalPushApp::SetPush(bool) {
    // Every rescheduling starts from nothing; no notice is computed yet.
    CancelPush();
}

void LocalPushApp::CancelPush() {
    NotificationManager* bridge = NotificationManager::GetInstance();
    for (VALUE code : EnumUtil::GetValues<VALUE>()) bridge->CancelLocalPush(static_cast<int>(code));
}
