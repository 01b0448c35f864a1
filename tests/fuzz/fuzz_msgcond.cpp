// The message-line conditions file from outside. The reader documents no error: a file it cannot
// use gives one error line and no records. The records it keeps then go through the init run, a
// check pass, both stroking passes and every notification, none of which may fail.
#include <memory>
#include <stdexcept>
#include <string>

#include "behaviour/FureaiDetectControl.h"
#include "behaviour/FureaiFingerControl.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/MessageCheckControl.h"
#include "session/MessageControl.h"
#include "tests/fuzz/FuzzWorld.h"
#include "util/EnumUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::World();
    // The first byte sets the values the conditions compare.
    G::pp()->set_toiletnum(data[0] % 8);
    G::pp()->set_hunger(static_cast<float>(data[0] % 11));
    G::pp()->set_closenessLevel(data[0] % 5);
    G::request_statemsg_skipping_inters = (data[0] & 0x80) != 0;
    const std::string text = fuzz::Text(data + 1, size - 1);
    fuzz::WithResource(MessageControl::CONDITION_FILE, text, [&] {
        MessageControl line;
        FureaiFingerControl finger;
        FureaiFingerControl::V = &finger;
        finger.m_fdc = std::make_unique<FureaiDetectControl>(&finger);
        finger.m_fdc->m_count = data[0] % 4;
        line.read_ini();
        line.m_mcc = std::make_unique<MessageCheckControl>(&line);
        line.m_mcc->m_mode = MessageCheckControl::Mode::init;
        line.m_mcc->Run();
        if (line.m_mcc->m_workdata.size() != line.m_msgconditions.size()) fuzz::Finding("a record without its state");
        line.GameStart();
        line.Check();
        for (MsgCheckTiming tm : EnumUtil::GetValues<MsgCheckTiming>()) line.SetMsg(tm);
        for (MsgType type : line.m_msg_pri_list)
            if (type == MsgType::none || type == MsgType::MAX) fuzz::Finding("a priority item that is no category");
        for (int i = 0; i < 3; ++i) line.try_setmsg();
        FureaiFingerControl::V = nullptr;
    });
    return 0;
}
