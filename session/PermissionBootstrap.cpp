#include "session/PermissionBootstrap.h"

#include "services/PemissionUtil.h"

void PermissionBootstrap::Start() {
    // The platform has no dialog to open; a refusal is met again by the camera views.
    if (!PemissionUtil::HasAndroidCameraPermission()) ++m_requests;
}
