#pragma once
// Lets the service layer set a machine's field by its name (UIUtil::SetField), as the main flow
// does to end the home screen. A machine lists the fields it lets others set.
#include <any>
#include <string>

class StateManagerFieldInterface {
public:
    virtual ~StateManagerFieldInterface() = default;
    // Sets the named field to the value; false when the machine has no such settable field or
    // the value is of another type.
    virtual bool SetField(const std::string& field_name, const std::any& val) = 0;
};
