#pragma once
// The cafe screen: shows the player's own exchange code as a QR picture or as text (copy,
// share), reads a partner's code by camera or paste, checks it and registers the partner in the
// friend list. The exchange code's writer, text form, reader, check and registration are its
// members; the album's photo share calls the writer on this object too.
//
// A window of the shared chain (UIWindowMachine) on the template "matchingUI" (or the
// ready-made "Panel_matchingUI"), made at start-up. Opened by m_mode then m_kickcb; closes with
// the panel hidden, m_kickcb called once with "" and m_mode back to none.
//
// Branches (file: chain of states):
//   UICafeControl.cpp      creation: S_START > S_INIT > S_CHECK_EXIST > (S_LOAD > S_COPY) >
//                          S_SETEVENT > S_0016 > S_CREATE_DONE > S_HIDE1 > S_WAIT_KICK
//                          opening: S_WAIT_KICK > S_LOCALIZE2 > S_SELECT_MODE > (mode) | S_OBS
//                          closing: S_HIDE_ROOT > S_KICKCB > S_WAIT_KICK
//   UICafeControlVisit.cpp CAFE_MODE, the visit (its index is the visit's block below)
//   UICafeControlShow.cpp  SHOW_CODE: S_SHOW_CODE > S_SHOW_ROOT1 > S_CHECK_HEALTH3 >
//                          S_CREATE_QRCODE1 > S_LOCALIZE_QRCODE1 > S_SHOW_CODEDLG2 > S_SHOWTIPS >
//                          S_WAIT_ACTION2 > {S_SHOW_CODEDLG3 > S_WAIT_ACTION3 > S_SHOW_CODEDLG2 |
//                          S_COPY_TO_CLIPBOARD1 > S_CLOSE1} | {S_SCREENSHOT_PREWORK > S_SCREENSHOT1 >
//                          S_SCREENSHOT_POSTWORK > S_WAIT_ACTION2} | S_CLOSE1 > S_HIDE_ROOT;
//                          failures: S_SHOWERROR7 > S_HIDE_ROOT
//   UICafeControlGet.cpp   GET_CODE: S_GET_CODE > S_SHOW_ROOT2 > S_SHOW_SELECT1 > {S_READ_QRCODE1 |
//                          S_SHOW_INPUTDATADLG6 > S_SHOW_INPUTDATADLG7 (> S_PSTE1) >
//                          S_SHOW_INPUTDATADLG9 > S_CHECK_QRCODE3} > S_CHECK_QRCODE2 > S_CHECK_SPACE >
//                          (S_FULL_WARNING) > S_ADD_LIST > S_SHOW_REGOK > S_HIDE_ROOT; failures:
//                          S_SHOWERROR10 > S_HIDE_ROOT
//                          TUTO_GET_CODE: S_GET_CODE1 > S_SHOW_ROOT4 > S_SHOW_SELECT2 > {S_READ_QRCODE2 |
//                          S_SHOW_INPUTDATADLG10 > S_SHOW_INPUTDATADLG8 (> S_PSTE2) >
//                          S_SHOW_INPUTDATADLG11 > S_CHECK_QRCODE5} > S_CHECK_QRCODE4 > S_SUCCESS |
//                          S_SHOWERROR11 > S_HIDE_ROOT
//   UICafeControlCode.cpp  the exchange code: qrstring, the text form, the paste reader,
//                          check_qrcode, add_friendlist, check_health
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "debug/DebugPrimary.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/ui/InputField.h"
#include "framework/UIWindowMachine.h"
#include "tutorial/TutoAdvMode.h"
#include "util/DateTime.h"

class UICafeControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UICafeControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    // The visit's birth draw gave a baby; read by the matching scene.
    static inline bool m_born_ok = false;

    enum class MODE { none = 0, SHOW_CODE = 1, GET_CODE = 2, CAFE_MODE = 3, TUTO_GET_CODE = 4 };
    // The compatibility of a meeting.
    enum class COMP { none = 0, VERYGOOD = 1, GOOD = 2, BAD = 3, VERYBAD = 4 };

    // ---- The visit's numbers and impossible sites.
    static constexpr int FEE = 500;
    static constexpr double LOADING_MIN_SECONDS = 5.0;
    static constexpr double BIRTH_PAUSE_SECONDS = 1.0;
    static constexpr const char* ERR_COMP = "{7FC7C0BE-148F-4FC9-B6B6-66D2BA5BC8F8}";
    static constexpr const char* ERR_FAIL_WITH_BABY = "{E5772CD3-64F4-4937-83C7-DD20CAA9DE14}";

    static constexpr const char* TEMPLATE_NAME = "matchingUI";
    static constexpr const char* SCAN_SCENE = "Ham/Scenes/200_qr_scan/QRScan";
    // The code's pass-phrase suffix: a setting of "SettingIni/crypt.ini", the default otherwise.
    static constexpr const char* SUFFIX_KEY = "qrcode_suffix";
    static constexpr const char* DEFAULT_SUFFIX = "hQ7mWz2";
    static constexpr const char* PREFIX_ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    static constexpr unsigned char VERSION = 4;
    // A pasted or scanned text longer than this is refused before it is deciphered.
    static constexpr size_t MAX_CODE_TEXT = 4096;
    // The expiry may lie this far ahead of the reader's clock (120 hours and a day of clock
    // difference); the wrapped hour field is read as the latest expiry not later than that.
    static constexpr int EXPIRY_LOOKAHEAD_HOURS = 144;
    static constexpr float QR_SIZE = 280.0f;
    static constexpr float QR_ALPHA = 0.0703125f;

    static constexpr const char* ERR_WRITE = "{4CFD6241-2E20-4E6E-ACB3-00D336082BF8}";
    static constexpr const char* ERR_READ = "{D002DB0C-B2D6-4130-AFE5-63D57C2976E3}";
    static constexpr const char* ERR_MODE = "{6A046C79-7675-4426-84EB-4A2DE10479F2}";
    static constexpr const char* MSG_OTHER_ANIMAL = "ハムスターの種類が異なります。";
    static constexpr const char* MSG_COPIED = "クリップボードにコピーしました。";
    static constexpr const char* LOG_IGNORE_TIMEOUT = "QRCODEのタイムアウトを無視します。";

    // The build switch, copied so a test can take the switch-on road.
    static inline bool s_ignore_qrcode_timeout = DebugPrimary::USE_IGNORE_QRCODE_TIMEOUT().m_use();
    // A test makes the writer fail with this set.
    static inline bool s_fail_qrstring = false;
    static void ResetStatics();

    // ---- Requests and results.
    MODE m_mode = MODE::none;
    // The guided first visit (the visit's own feature sets it; the friend list reads it).
    bool m_bTuto = false;
    // The player shared the code (SHOW_CODE); cleared at every opening.
    bool m_code_shared = false;
    // A code was accepted (and, for GET_CODE, registered).
    bool m_ok_getcode = false;
    // Kicks taken so far; a test holds the visit at its door with m_hold.
    bool m_hold = false;
    int m_kick_count = 0;

    // ---- Working fields of the exchange code.
    std::optional<std::string> m_qrtext;
    DateTime m_qrcode_limit;
    std::vector<unsigned char> m_decbytes;
    DateTime m_spouse_expired;
    bool m_spouse_timeout = false;
    bool m_spouse_animaltype_error = false;
    std::optional<std::string> m_spouse_err;
    std::string m_errmsg;
    std::shared_ptr<engine::Texture> m_qrtex;
    bool m_qrdone = false;

    // The partner record lives in the hub.
    static HAMSTERTYPE& m_spouse_type();
    static Sex& m_spouse_sex();
    static DateTime& m_spouse_date();
    static std::optional<std::string>& m_spouse_skin();
    static std::optional<std::string>& m_spouse_name();

    // The markers of the text form (the matching screen's statics) and the older ones.
    static const std::string& CODE_START();
    static const std::string& CODE_END();
    static const std::string& CODE_START_OBS();
    static const std::string& CODE_END_OBS();
    static std::string Suffix();

    // ---- The exchange code (UICafeControlCode.cpp).
    // A new code of the current hamster; sets m_qrcode_limit; none on failure.
    std::optional<std::string> qrstring();
    // The text form: start marker, lines of 30 characters, end marker.
    static std::string encode_qrtext_for_display_work(const std::string& code);
    // The code between markers in pasted text (new markers first, then the older), or none.
    static std::optional<std::string> decode_qrtext_for_inputfield(const std::string& text);
    // Reads m_qrtext into the working fields; true when the code may be used, and only then is
    // the partner record written.
    bool check_qrcode();
    // Registers the partner record; false with m_spouse_err when it may not.
    bool add_friendlist();
    // The closeness check of showing a code (and of the visit): false with m_errmsg.
    bool check_health();
    // Hides the three windows, then shows or hides the panel.
    void show_root(bool b);

    // ---- Creation and opening.
    void S_CHECK_EXIST(bool bFirst) override;
    void S_COPY(bool bFirst) override;
    void S_SETEVENT(bool bFirst) override;
    void S_0016(bool bFirst);
    void S_CREATE_DONE(bool bFirst) override;
    void S_WAIT_KICK(bool bFirst) override;
    void S_LOCALIZE2(bool bFirst);
    void S_SELECT_MODE(bool bFirst);
    void S_OBS(bool bFirst);
    void S_HIDE_ROOT(bool bFirst);
    void S_KICKCB(bool bFirst);

    // ---- CAFE_MODE, the visit (UICafeControlVisit.cpp). Chains:
    //   entry:   S_CHECK_TUTO > (S_TUTO >) (S_GO_FRIEND_LIST > S_SEND_ANLEVENT >) S_FADEOUT >
    //            S_SHOW_ROOT3 > S_CLR_INTERS_CNT > S_CHECK_HEALTH4 > S_CHECK_COM > S_FADEIN_ISSUE >
    //            {S_TIPS > S_ENTER_CAFE (> S_ENTER_CAFE1) > S_FADEOUT1 > S_CHECK_HAMCOIN > S_PAY_RESERVE >
    //            S_CLER_DONE_LIST | S_PAY_RESERVE1 > S_CLER_DONE_LIST1} > S_CHOOSE_OFFICIAL1 > S_SHOW_LIST
    //   meeting: S_SHOW_FRAME > S_LOAD_SKIN > S_TIMEOUT_SET > S_FADEOUT3 > S_SHOWLOADING >
    //            S_SETUP_OMIAI_START > S_SEUP_OMIAI_END > S_IF_REST_WAIT > S_FADEIN > S_HIDELOADING >
    //            S_DECIDE_COMP > S_PAY_COIN > S_Analytics > S_FIREST_ENCOUNT > S_ASK_TO_TRY >
    //            S_CHECK_KOHAM3 (> S_CHECK_KOHAM4) > S_DECIDE_BORN (> S_Bailout) > S_BIRTH_START1 >
    //            S_CALL_MATCHING_EVENT1
    //   birth:   S_RECORD1 > S_Analytics1 > S_HIDE3 > S_BIRTH_EVENT1 > S_WAIT8 > S_CK_ADEXP1 >
    //            {S_APP_NOTICE1 > S_FADEOUT7 > S_INTERSTATIAL2 | S_SKIPMSG1 > S_FADEOUT9} > S_0003 >
    //            S_BACK_TO_TITLE1 > S_FADEIN3 > S_BIRTH_END1 > S_ANALYTICS > S_TUTO_END
    //            (> S_TUTO2 > S_TUTO3 > S_SEND_TUTOEND) > S_HIDE_FRAME2 > S_SHOWHOME1 > S_HIDE_ROOT
    //   refused: S_CK_ADEXP > {S_APP_NOTICE | S_SKIPMSG} > S_FADEOUT8 > S_END_ENCOUNT4
    //            (> S_INTERSTATIAL4) > S_END_ENCOUNT2 > S_HIDE_FRAME1 > S_SHOW_LIST
    //   no baby: S_Analytics2 > S_FADEIN_IFNEED2 > S_FAIL > S_CK_ADEXP2 > {S_APP_NOTICE2 | S_SKIPMSG2} >
    //            S_FADEOUT5 > S_END_ENCOUNT (> S_INTERSTATIAL3) > S_END_ENCOUNT3 > S_FADEIN2 >
    //            S_HIDE_FRAME > S_SHOWHOME
    //   leaving: S_ERRO_TO_FADEIN > S_SHOWERROR8 (> S_TUTO1 > S_TUTO_CANCEL) > S_SHOWHOME >
    //            S_FADEINSMOOTH > S_HIDE_ROOT

    // The visit's fields.
    int m_pay_reserve = 0;
    std::vector<int> m_omiai_done_list;
    FriendList::Item m_official_hamster;
    int m_selected_index = 0;
    std::shared_ptr<engine::Texture> m_spouse_tex;
    COMP m_comp = COMP::none;
    int m_inters_cnt = 0;
    float m_vol = 1.0f;
    double m_to5 = 0.0;
    std::optional<bool> m_b_check_server;
    bool m_cafedlg_ok = false, m_ask_done = false, m_b_list_done = false, m_skinload_done = false,
         m_watchevent_done = false, m_matchevent_done = false, m_unsetup_done = false, m_birth_done = false,
         m_interst_done = false;
    std::optional<bool> m_1st_announce_done;
    bool m_b_2nd_announce_done = false;
    bool b_koham_warning_done = false, b_koham_warning_ret = false;

    // The official partner of the target sex (Algorithms of the visit); empty when there is none.
    static FriendList::Item ChooseOfficial(const std::vector<FriendList::Item>& officials, Sex playerSex);
    // The compatibility of a draw r (0..99).
    static COMP CompOf(int r);
    // Whether a birth draw r (0..99) gives a baby at the compatibility; throws ERR_COMP for none.
    static bool BornOf(COMP comp, int r);
    // The partner's coat name for the player's animal type: "hd_" + the breed's file name (and
    // "1_diffuse" for a djungarian player); none for a partner without a breed.
    static std::optional<std::string> SpouseSkinName(HAMSTERTYPE type, bool hamsterPlayer);
    // The payment of the reserved fee (no save of its own: the caller saves).
    void pay_coin();
    // Writes the baby of this meeting into the record and saves.
    void record_birth();

    void S_CHECK_TUTO(bool bFirst);
    void S_TUTO(bool bFirst);
    void S_GO_FRIEND_LIST(bool bFirst);
    void S_SEND_ANLEVENT(bool bFirst);
    void S_FADEOUT(bool bFirst);
    void S_SHOW_ROOT3(bool bFirst);
    void S_CLR_INTERS_CNT(bool bFirst);
    void S_CHECK_HEALTH4(bool bFirst);
    void S_CHECK_COM(bool bFirst);
    void S_FADEIN_ISSUE(bool bFirst);
    void S_TIPS(bool bFirst);
    void S_ENTER_CAFE(bool bFirst);
    void S_ENTER_CAFE1(bool bFirst);
    void S_FADEOUT1(bool bFirst);
    void S_FADEOUT2(bool bFirst);
    void S_CHECK_HAMCOIN(bool bFirst);
    void S_PAY_RESERVE(bool bFirst);
    void S_CLER_DONE_LIST(bool bFirst);
    void S_PAY_RESERVE1(bool bFirst);
    void S_CLER_DONE_LIST1(bool bFirst);
    void S_CHOOSE_OFFICIAL1(bool bFirst);
    void S_SHOW_LIST(bool bFirst);
    void S_SHOW_FRAME(bool bFirst);
    void S_LOAD_SKIN(bool bFirst);
    void S_TIMEOUT_SET(bool bFirst);
    void S_FADEOUT3(bool bFirst);
    void S_SHOWLOADING(bool bFirst);
    void S_SETUP_OMIAI_START(bool bFirst);
    void S_SEUP_OMIAI_END(bool bFirst);
    void S_IF_REST_WAIT(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_HIDELOADING(bool bFirst);
    void S_DECIDE_COMP(bool bFirst);
    void S_PAY_COIN(bool bFirst);
    void S_Analytics(bool bFirst);
    void S_FIREST_ENCOUNT(bool bFirst);
    void S_ASK_TO_TRY(bool bFirst);
    void S_CHECK_KOHAM3(bool bFirst);
    void S_CHECK_KOHAM4(bool bFirst);
    void S_DECIDE_BORN(bool bFirst);
    void S_Bailout(bool bFirst);
    void S_BIRTH_START1(bool bFirst);
    void S_CALL_MATCHING_EVENT1(bool bFirst);
    void S_RECORD1(bool bFirst);
    void S_Analytics1(bool bFirst);
    void S_HIDE3(bool bFirst);
    void S_BIRTH_EVENT1(bool bFirst);
    void S_WAIT8(bool bFirst);
    void S_CK_ADEXP1(bool bFirst);
    void S_APP_NOTICE1(bool bFirst);
    void S_SKIPMSG1(bool bFirst);
    void S_FADEOUT7(bool bFirst);
    void S_INTERSTATIAL2(bool bFirst);
    void S_FADEOUT9(bool bFirst);
    void S_0003(bool bFirst);
    void S_BACK_TO_TITLE1(bool bFirst);
    void S_FADEIN3(bool bFirst);
    void S_BIRTH_END1(bool bFirst);
    void S_ANALYTICS(bool bFirst);
    void S_TUTO_END(bool bFirst);
    void S_TUTO2(bool bFirst);
    void S_TUTO3(bool bFirst);
    void S_SEND_TUTOEND(bool bFirst);
    void S_HIDE_FRAME2(bool bFirst);
    void S_SHOWHOME1(bool bFirst);
    void S_CK_ADEXP(bool bFirst);
    void S_APP_NOTICE(bool bFirst);
    void S_SKIPMSG(bool bFirst);
    void S_FADEOUT8(bool bFirst);
    void S_END_ENCOUNT4(bool bFirst);
    void S_INTERSTATIAL4(bool bFirst);
    void S_END_ENCOUNT2(bool bFirst);
    void S_HIDE_FRAME1(bool bFirst);
    void S_Analytics2(bool bFirst);
    void S_FADEIN_IFNEED2(bool bFirst);
    void S_FAIL(bool bFirst);
    void S_CK_ADEXP2(bool bFirst);
    void S_APP_NOTICE2(bool bFirst);
    void S_SKIPMSG2(bool bFirst);
    void S_FADEOUT5(bool bFirst);
    void S_END_ENCOUNT(bool bFirst);
    void S_INTERSTATIAL3(bool bFirst);
    void S_END_ENCOUNT3(bool bFirst);
    void S_FADEIN2(bool bFirst);
    void S_HIDE_FRAME(bool bFirst);
    void S_ERRO_TO_FADEIN(bool bFirst);
    void S_SHOWERROR8(bool bFirst);
    void S_TUTO1(bool bFirst);
    void S_TUTO_CANCEL(bool bFirst);
    void S_SHOWHOME(bool bFirst);
    void S_FADEINSMOOTH(bool bFirst);

    // ---- SHOW_CODE.
    void S_SHOW_CODE(bool bFirst);
    void S_SHOW_ROOT1(bool bFirst);
    void S_CHECK_HEALTH3(bool bFirst);
    void S_CREATE_QRCODE1(bool bFirst);
    void S_LOCALIZE_QRCODE1(bool bFirst);
    void S_SHOW_CODEDLG2(bool bFirst);
    void S_SHOWTIPS(bool bFirst);
    void S_WAIT_ACTION2(bool bFirst);
    void S_SHOW_CODEDLG3(bool bFirst);
    void S_WAIT_ACTION3(bool bFirst);
    void S_COPY_TO_CLIPBOARD1(bool bFirst);
    void S_SCREENSHOT_PREWORK(bool bFirst);
    void S_SCREENSHOT1(bool bFirst);
    void S_SCREENSHOT_POSTWORK(bool bFirst);
    void S_CLOSE1(bool bFirst);
    void S_SHOWERROR7(bool bFirst);

    // ---- GET_CODE and TUTO_GET_CODE.
    void S_GET_CODE(bool bFirst);
    void S_SHOW_ROOT2(bool bFirst);
    void S_SHOW_SELECT1(bool bFirst);
    void S_READ_QRCODE1(bool bFirst);
    void S_SHOW_INPUTDATADLG6(bool bFirst);
    void S_SHOW_INPUTDATADLG7(bool bFirst);
    void S_PSTE1(bool bFirst);
    void S_SHOW_INPUTDATADLG9(bool bFirst);
    void S_CHECK_QRCODE3(bool bFirst);
    void S_CHECK_QRCODE2(bool bFirst);
    void S_CHECK_SPACE(bool bFirst);
    void S_FULL_WARNING(bool bFirst);
    void S_ADD_LIST(bool bFirst);
    void S_SHOW_REGOK(bool bFirst);
    void S_SHOWERROR10(bool bFirst);
    void S_GET_CODE1(bool bFirst);
    void S_SHOW_ROOT4(bool bFirst);
    void S_SHOW_SELECT2(bool bFirst);
    void S_READ_QRCODE2(bool bFirst);
    void S_SHOW_INPUTDATADLG10(bool bFirst);
    void S_SHOW_INPUTDATADLG8(bool bFirst);
    void S_PSTE2(bool bFirst);
    void S_SHOW_INPUTDATADLG11(bool bFirst);
    void S_CHECK_QRCODE5(bool bFirst);
    void S_CHECK_QRCODE4(bool bFirst);
    void S_SUCCESS(bool bFirst);
    void S_SHOWERROR11(bool bFirst);

    // The scan trip: keeps cb, clears G::QRScan_done, loads the scan scene and calls cb once
    // when the scene has handed a result back.
    void start_scan(std::function<void()> cb);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    State AfterKick() override { return ST(S_LOCALIZE2); }

private:
    // The panel's node of that name (anywhere below it), or null.
    engine::Node* Find(const std::string& name) const;
    engine::Node* FindIn(const std::string& window, const std::string& name) const;
    void Show(const std::string& name, bool b) const;
    void ShowIn(const std::string& window, const std::string& name, bool b) const;
    void SetTextIn(const std::string& window, const std::string& name, const std::string& text) const;
    // The text of the button's first text node.
    void SetButtonText(const std::string& button, const std::string& text) const;
    // The code window's own "Text_ExpirationDate" (a direct child).
    engine::Node* OwnExpiryLine() const;
    // The input field of the code window.
    engine::InputField* CodeField() const;
    // The expiry line of a written code: the date of m_qrcode_limit.
    std::string ExpiryText() const;
    // The code window's QR, text and paste views.
    void QrViewOn();
    void QrViewOff();
    void TextViewOn();
    void PasteViewOn();
    // Renews "QRteximg2" under the share frame's anchor as a copy of the QR image.
    void RenewShareCopy(engine::Node* qrimg);
    // The share text of the code shown.
    std::string ShareText() const;
    // Takes the event of this frame into m_evt; true when there was one.
    bool TakeButton();
    // The button's name, "" without an event.
    std::string EvtName() const;
    // The friend list's panel and its scroll view (null without the screen).
    engine::Node* FriendlistPanel() const;
    // ---- Parts of the visit.
    // The meeting frame on or off; the friendly or the cool text window with a text, or neither.
    void MatchingFrame(bool on);
    void TextWindow(bool friendly, const std::string& text);
    void CloseTextWindows();
    void MeetingButtons(bool cancel, bool matching, bool finish);
    // Moves the panel just under a sibling panel drawn below it.
    void KeepBelow(engine::Node* other);
    // The panel and its backing hidden, the home screen shown (the visit's way home).
    void BackHome();
    // A dialog of the guided tutorial in the mode; m_cafedlg_ok on its callback.
    void RequestTutoDialog(TutoAdvMode mode);
    // The fades every waiting state shares: true once done.
    static bool FadeOutDone(bool bFirst);
    static bool FadeInDone(bool bFirst);
    // The scene player's request of that kind; flag raised on its callback.
    void RequestScene(int mtype, bool UICafeControl::*flag);
    // The three steps of the advertisement rule and the interstitial step.
    void AdCheck(const State& notice, const State& skip);
    void AdNotice(bool bFirst, const State& next);
    void AdSkip(const State& next);
    void Interstitial(bool bFirst, const State& next);
    // The resumable routines of the visit.
    engine::Routine CheckComRoutine();
    engine::Routine LoadSkinRoutine();
    engine::Routine FirstMessageRoutine();
    engine::Routine FailMessageRoutine();
    engine::Component* RoutineHost();
    engine::Routine ScanRoutine();
    // The steps both reading roads share, each with the states it goes on to.
    void SelectRoad(bool bFirst, const State& scan, const State& paste);
    void ReadScanned(bool bFirst, const State& check);
    void WaitPasteOrNext(bool bFirst, const State& paste, const State& next);
    void PasteClipboard(const State& back);
    void HideCodeWindow(const State& next);
    void ReadPasted(const State& check);
    void ShowReadError(bool bFirst);
    // The read part of check_qrcode; throws on data that does not read.
    bool ReadCode(const std::string& code);

    // Flags the callbacks raise.
    bool m_tipsDone = false;
    bool m_msgDone = false;
    bool m_shareDone = false;
    bool m_scanDone = false;
    std::optional<bool> m_answerNo;
    std::function<void()> m_cb;
    // The closing button of the usage window: true for "Button_YES".
    std::optional<bool> m_use_yes;
};
