#pragma once
// The rules library: stateless operations over the pet records and the design tables.
#include <optional>
#include <string>

#include "data/FriendList.h"
#include "data/GAD.h"
#include "data/GADCloseness.h"

class LogicUtil {
public:
    // The closeness level of a closeness value: the level of the last row whose point is at most
    // the value; the first row's level below the first point, the highest level from the last
    // point on. Rows without a point are passed over.
    static int CalcClosenessLevel(int closeness);
    // The first row whose level, rounded half to even, equals the level; null when none.
    static const GAD::closeness* GetClosenessData(int level);
    // The point of the first row whose level equals the level exactly, truncated; 0 when none.
    static int GetClosenessPointByLevel(int level);
    // The closeness an action gives, rounded half to even; 0 when the action has no row or no value.
    static int GetClosenessByAct(GAD::EAct act);
    // The closeness of one stroking session in the relation group, truncated; 0 when none.
    static int GetFriendshipCloseness(GAD::RGroup group);
    // The coins an action gives, rounded half to even; the smallest int when the act has no row.
    static int GetConisByAct(GAD::EAct act);

    // The one-line record text of a friend: type, sex, birth and registration dates (64-bit
    // packed form), "1"/"0" for locked, skin and name ("none" for an empty one), joined by ",".
    static std::string Make_friend_info(const FriendList::Item& item);
    // A friend from its record text, or none for an empty text. Fields go by position; a number
    // that does not read ends the reading and the rest keeps its defaults. Never fails.
    static std::optional<FriendList::Item> Parse_friend_info(const std::string& text);
};
