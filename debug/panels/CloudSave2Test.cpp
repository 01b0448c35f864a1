/*
 * Draws one button per cloud save job and calls the chosen job on the shared CloudSave2Main. The
 * runner's m_done steers the panel: empty offers the jobs, false shows BUSY, and true is reset to
 * empty before drawing.
 */
#include "debug/panels/CloudSave2Test.h"

#include <functional>

#include "services/CloudSave2Main.h"

namespace {

struct JobButton {
    const char* caption;
    void (CloudSave2Main::*job)();
};
constexpr JobButton kJobs[] = {
    {"Load\n\n", &CloudSave2Main::Load},
    {"Save\n\n", &CloudSave2Main::Save},
    {"Delete(For debug)\n\n", &CloudSave2Main::Delete},
};

}  // namespace

CloudSave2Test::~CloudSave2Test() {
    // A newer panel may have taken V over; only the current holder clears it.
    if (V == this) V = nullptr;
}

void CloudSave2Test::Start() {
    V = this;
    m_bEnable = false;
}

void CloudSave2Test::DrawPanel() {
    if (!m_bEnable) return;
    CloudSave2Main* main = CloudSave2Main::V;
    if (!main) return;
    // A finished job is acknowledged by the next drawing.
    if (main->m_done == true) main->m_done.reset();
    if (gui().BeginArea("CloudSave2Test", WholeScreen())) {
        gui().Label("\n\n\n\n\n");
        if (main->m_done.has_value()) {
            gui().Button("BUSY\nBUSY\nBUSY");
        } else {
            for (const JobButton& b : kJobs)
                if (gui().Button(b.caption)) std::invoke(b.job, main);
            if (gui().Button("END\n\n")) m_bEnable = false;
            gui().Label("\n");
            // A button serves as a text box here, its press ignored.
            gui().Button("err=" + main->m_err);
        }
    }
    gui().EndArea();
}
