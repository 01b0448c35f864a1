#pragma once
// Integer helpers.
class IntUtil {
public:
    // The number of characters of the decimal text of num, a minus sign included.
    static int Digit(int num);
};
