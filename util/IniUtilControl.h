#pragma once
// The INI writer: a machine created for one MakeOutput call and run to its end inside it. It
// copies the table, follows the key order list and removes each entry once written, then writes
// what is left: top-level entries first, then each category under its header line.
//
// It refuses (std::runtime_error naming the key) every entry whose text would read back with
// another entry changed: see CheckKey, CheckCategory and make_out.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "framework/StateManager.h"
#include "util/IniUtil.h"

class IniUtilControl : public StateManager {
    HAM_MACHINE(IniUtilControl)
public:
    // Steps before the writer gives up with "Unexpected.".
    static constexpr int kStepLimit = 100000;
    // Values longer than this many 16-bit characters are written as blocks.
    static constexpr size_t kOneLineMax = 40;

    IniUtilControl(const IniTable* table, IniUtil::OrderList order, std::string nl);

    // Starts the machine and steps it until S_END; throws std::runtime_error("Unexpected.") when
    // kStepLimit steps have not reached it.
    void Run();

    // The text of one entry, preceded by the category's header when it opens a new category.
    std::string make_out(const std::string& cat, const std::string& key, const std::string& val);
    void make_init() { make_savedcat.reset(); }

    std::optional<std::string> make_savedcat;  // category whose header was written last
    std::string NL;
    IniUtil::OrderList m_order_list;
    const IniTable* m_hash = nullptr;  // the caller's table, not owned; null when missing
    std::string m_s;
    std::string m_error;
    IniTable m_rest;  // working copy; entries leave it once written
    size_t m_oidx = 0;
    std::string m_curodr;
    std::optional<std::string> m_savecat;  // category of the element handled last
    std::string m_cat;
    std::string m_key;
    std::string m_val;

    void S_START(bool bFirst);
    void S_COPY(bool bFirst);
    void S_MAKE_INIT(bool bFirst);
    void S_OTHERS_INIT(bool bFirst);
    void S_CHECK_OIDX(bool bFirst);
    void S_GET_ORDER(bool bFirst);
    void S_ADD_LINESPACE(bool bFirst);
    void S_CHECK_FIRST(bool bFirst);
    void S_ADD_CMT(bool bFirst);
    void S_NO_CATEGORY_KEY(bool bFirst);
    void S_SPLIT(bool bFirst);
    void S_IS_SAME_CAT(bool bFirst);
    void S_CATEGORY_AND_KEY(bool bFirst);
    void S_SPLIT1(bool bFirst);
    void S_IS_SAME_CAT1(bool bFirst);
    void S_OUTPUT_REST_KEYS(bool bFirst);
    void S_EXIST_KEY(bool bFirst);
    void S_MAKEOUT(bool bFirst);
    void S_UPDATE_SAVECAT(bool bFirst);
    void S_NEXT(bool bFirst);
    void S_OUTPUT_RESTALL(bool bFirst);
    void S_ERROR2(bool bFirst);
    void S_END(bool bFirst);

private:
    IniTable CloneHash() const;
    // An order element as category and key: "=key" has no category; else exactly one '='.
    static bool Split(const std::string& element, std::string& cat, std::string& key);
    bool GetValIfKeyExistAndDel(const std::string& cat, const std::string& key);
    std::string make_rest(const std::optional<std::string>& cat);
    std::string make_restall();

    void CheckKey(const std::string& key, bool block) const;
    void CheckCategory(const std::string& cat, const std::string& key) const;
    // Records the key under which a written line reads back; refuses a second one in one table.
    void NoteReadBack(const std::string& scope, const std::string& readKey, const std::string& key);

    std::set<std::pair<std::string, std::string>> m_readBack;  // (category or "", key) already written
};
