/*
 * Works through a queue of texture requests in one loop: take the front item, ask the skin fetcher
 * for its file, put the answer on the targets, remove the item and look again. An item stays
 * queued while it is being fetched, so an empty queue, which ReqDone reports, also means nothing
 * is in flight, unless a tear-down has emptied it.
 */
#include "stage/LateTextureControl.h"

#include <algorithm>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "model/G.h"
#include "stage/RemoteSkinSaveControl.h"

namespace {

bool EmptiesQueue(DestroyMode m) {
    return m == DestroyMode::destroy_hamobj || m == DestroyMode::destroy_allobjs ||
           m == DestroyMode::destroy_and_clearcache;
}

}  // namespace

LateTextureControl::~LateTextureControl() {
    if (V == this) V = nullptr;
}

void LateTextureControl::Start() { m_nextfunc = ST(S_START); }

void LateTextureControl::Update() {
    // A tear-down that removes the hamster objects drops the waiting requests; a download under
    // way still runs to its end, since m_cur keeps its item alive.
    if (EmptiesQueue(G::sig_destroy)) m_reqItemList.clear();
    Step();
}

void LateTextureControl::ReqAdd(const std::string& file, const std::vector<engine::Node*>& targets) {
    auto item = std::make_shared<ReqItem>();
    item->file = file;
    for (engine::Node* n : targets) item->targets.emplace_back(n);
    m_reqItemList.push_front(std::move(item));
}

void LateTextureControl::ApplyTo(engine::Node* target, const std::shared_ptr<engine::Texture>& tex) {
    if (!target || !tex) return;
    auto* r = target->GetComponentInChildren<engine::Renderer>(true);
    if (!r) return;
    const auto mat = r->material();
    if (!mat) return;
    const auto main = mat->mainTexture();
    // With a material texture named mink, a fetched hd_mink contains that name and passes, while
    // hd_gold does not.
    if (!main || tex->name.find(main->name) == std::string::npos) return;
    mat->SetMainTexture(tex);
}

void LateTextureControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void LateTextureControl::S_INIT(bool) {
    V = this;
    m_reqItemList.clear();
    GoNextFrame(ST(S_CHECK_QUE));
}

void LateTextureControl::S_CHECK_QUE(bool) {
    if (m_reqItemList.empty()) return;
    GoNow(ST(S_GET_REQ));
}

void LateTextureControl::S_GET_REQ(bool) {
    m_cur = m_reqItemList.front();
    GoNow(ST(S_DOWNLOAD));
}

void LateTextureControl::S_DOWNLOAD(bool bFirst) {
    if (bFirst) {
        // Cleared before the request goes out, so an answer given at once is kept and nothing is
        // left over from the previous item.
        m_done = false;
        m_tex.reset();
        m_err.reset();
        RemoteSkinSaveControl* fetch = RemoteSkinSaveControl::V;
        if (!fetch) {
            m_err = "no skin fetcher";
            m_done = true;
        } else {
            fetch->m_reqmode = RemoteSkinSaveControl::REQMODE::get_once;
            fetch->m_skin = m_cur->file;
            // The fetcher may answer after this control is gone.
            engine::Ref<LateTextureControl> self(this);
            fetch->m_reqcb = [self] {
                if (!self) return;
                const RemoteSkinSaveControl* f = RemoteSkinSaveControl::V;
                if (f && f->m_err.empty())
                    self->m_tex = f->m_tex;
                else
                    self->m_err = f ? f->m_err : std::string("no skin fetcher");
                self->m_done = true;
            };
        }
    }
    if (!m_done) return;
    GoNow(!m_err && m_tex ? ST(S_SET_TEXTURE) : ST(S_REMOVE_REQ));
}

void LateTextureControl::S_SET_TEXTURE(bool) {
    for (const auto& t : m_cur->targets) ApplyTo(t.get(), m_tex);
    GoNow(ST(S_REMOVE_REQ));
}

void LateTextureControl::S_REMOVE_REQ(bool) {
    // Searched for instead of popped from the front: ReqAdd may have put newer items before it
    // during the download, and a tear-down may have removed it already.
    const auto it = std::find(m_reqItemList.begin(), m_reqItemList.end(), m_cur);
    if (it != m_reqItemList.end()) m_reqItemList.erase(it);
    m_cur.reset();
    GoNextFrame(ST(S_BACKTO_CHECK_QUE));
}

void LateTextureControl::S_BACKTO_CHECK_QUE(bool) { GoNextFrame(ST(S_CHECK_QUE)); }
